// The provider of an Access database file named by a Jet-form connection
// text (Provider=Microsoft.Jet.OLEDB.4.0; Data Source=<file>) whose file
// carries the Jet or ACE signature (AccessFile.h).
//
// Read-only: it answers the catalogue and the one statement a db::Table
// runs, "select * from <name>" (the name between backticks or brackets, or
// bare), with all rows of that table and no resolver. Every other statement,
// parameters, and every write raise db::Error.
//
// The connection text's password and user name are not checked: libmdb
// opens a Jet file without them (the database password only guards Access's
// own door, and workgroup logins live outside the file).
#pragma once

#include "platform/db/Provider.h"
#include "platform/db/access/AccessDatabase.h"

#include <QString>

#include <sys/types.h>

namespace db::access {

class AccessProvider final : public Provider {
public:
    explicit AccessProvider(const QString &path);

    ResultSet query(const QString &sql, const Parameters &parameters) override;
    int execute(const QString &sql, const Parameters &parameters) override;
    QStringList tables() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    // Stale once the file was replaced, removed or changed.
    bool isStale() const override;

private:
    QString path;
    AccessDatabase database;
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        qint64 modified = 0;
        bool operator==(const Identity &) const = default;
    } identity;
    static Identity identify(const QString &path);
};

} // namespace db::access
