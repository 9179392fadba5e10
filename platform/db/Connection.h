// A connection to a store, named by a connection string.
//
// Connections are cheap: each thread keeps one open provider per connection
// string and hands it to every Connection made with that string, so the many
// short lookups do not pay for opening and keying the store each time. Only
// the open handle is shared, never a result: every query asks the store
// again. A pooled handle whose file was replaced or removed is opened anew.
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/Parameters.h"
#include "platform/db/Provider.h"
#include "platform/db/ResultSet.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Connection {
public:
    // Raises db::Error for a malformed string or a store that cannot be opened.
    explicit Connection(const QString &connectionString);

    ResultSet query(const QString &sql, const Parameters &parameters = {}) const;
    int execute(const QString &sql, const Parameters &parameters = {}) const;
    QStringList tables() const;
    std::vector<ColumnInfo> columns(const QString &table) const;

    // The pooled provider (the same object for the same string on one thread).
    Provider &provider() const { return *handle; }

private:
    std::shared_ptr<Provider> handle;
};

// Creates an empty metadata store at `path`, keyed with `password` (not keyed
// when it is empty). An existing file is never overwritten: the call then
// raises db::Error and the file stays as it was.
void createDatabase(const QString &path, const QString &password);

} // namespace db
