// Table files by name; see FreeTableFolder.h.
#include "platform/dbf/FreeTableFolder.h"

#include "platform/db/Error.h"
#include "platform/dbf/TableFiles.h"

#include <QDir>

namespace dbf {

QString existingTablePath(const QString &folder, const QString &name)
{
    const QString path = findTable(folder, name);
    // findTable answers a missing table with an empty path; callers here get an error instead.
    if (path.isEmpty())
        throw db::Error(QStringLiteral("表“%1”不存在。").arg(name));
    return path;
}

QString newTablePath(const QString &folder, const QString &name)
{
    // Checked before joining, because QDir::filePath returns an absolute name unchanged, outside
    // the folder.
    checkTableName(name);
    return QDir(folder).filePath(name + QStringLiteral(".dbf"));
}

} // namespace dbf
