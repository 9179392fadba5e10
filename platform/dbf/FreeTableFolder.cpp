// Table files by name; see FreeTableFolder.h.
#include "platform/dbf/FreeTableFolder.h"

#include "platform/db/Error.h"
#include "platform/dbf/TableFiles.h"

#include <QDir>

namespace dbf {

QString existingTablePath(const QString &folder, const QString &name)
{
    const QString path = findTable(folder, name);
    if (path.isEmpty())
        throw db::Error(QStringLiteral("表“%1”不存在。").arg(name));
    return path;
}

QString newTablePath(const QString &folder, const QString &name)
{
    bool plain = !name.isEmpty() && !name.startsWith(u'.') && !name.front().isSpace() && !name.back().isSpace();
    for (const QChar c : name)
        plain = plain && c != u'/' && c != u'\\' && c.category() != QChar::Other_Control;
    if (!plain)
        throw db::Error(QStringLiteral("“%1”不能用作表名。").arg(name));
    return QDir(folder).filePath(name + QStringLiteral(".dbf"));
}

} // namespace dbf
