// The Access provider; see AccessProvider.h.
#include "platform/db/access/AccessProvider.h"

#include "platform/db/FileLookup.h"
#include "platform/db/WholeTableStatement.h"

#include <QFile>

#include <sys/stat.h>

namespace db::access {

// Passes catalogue questions and whole-table reads to an AccessDatabase and refuses the rest. A
// snapshot of the file's identity is taken at construction, and isStale() compares a new one with
// it. A failed stat gives an all-zero identity, which differs from that of an existing file, so a
// removed file counts as stale.
AccessProvider::Identity AccessProvider::identify(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// Members are initialised in the order the class declares them, so path is set before identify()
// uses it.
AccessProvider::AccessProvider(const QString &file)
    : path(existingFileIgnoringCase(file)), database(file), identity(identify(path))
{
}

ResultSet AccessProvider::query(const QString &sql, const Parameters &parameters)
{
    if (!parameters.isEmpty())
        refuseStatement();
    return database.rows(wholeTableName(sql, TableNameForms::AnyForm));
}

int AccessProvider::execute(const QString &, const Parameters &) { refuseWrite(QStringLiteral("Access")); }

QStringList AccessProvider::tables() { return database.tables(); }

std::vector<ColumnInfo> AccessProvider::columns(const QString &table) { return database.columns(table); }

bool AccessProvider::isStale() const { return identify(path) != identity; }

} // namespace db::access
