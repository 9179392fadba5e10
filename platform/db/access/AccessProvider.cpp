// The Access provider; see AccessProvider.h.
#include "platform/db/access/AccessProvider.h"

#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace db::access {
namespace {

[[noreturn]] void unsupported()
{
    throw Error(QStringLiteral("Access 数据库只能整表读取，不支持这条语句。"));
}

} // namespace

AccessProvider::Identity AccessProvider::identify(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

AccessProvider::AccessProvider(const QString &file)
    : path(existingFileIgnoringCase(file)), database(file), identity(identify(path))
{
}

ResultSet AccessProvider::query(const QString &sql, const Parameters &parameters)
{
    static const QRegularExpression wholeTable(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+(?:`([^`]+)`|\[([^\]]+)\]|([^\s`\[\];]+))\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = wholeTable.match(sql);
    if (!match.hasMatch() || !parameters.isEmpty())
        unsupported();
    for (int group = 1; group <= 3; ++group) {
        if (match.hasCaptured(group))
            return database.rows(match.captured(group));
    }
    unsupported();
}

int AccessProvider::execute(const QString &, const Parameters &)
{
    throw Error(QStringLiteral("Access 数据库是只读的，不能修改。"));
}

QStringList AccessProvider::tables() { return database.tables(); }

std::vector<ColumnInfo> AccessProvider::columns(const QString &table) { return database.columns(table); }

bool AccessProvider::isStale() const { return identify(path) != identity; }

} // namespace db::access
