// Creation of empty metadata stores (declared in Connection.h).
//
// The store is made under a temporary name beside the target and renamed
// into place only when complete, with a rename that refuses an existing
// target: a file already at the path is never touched, and no half-made store
// is ever seen under the real name. The new file carries a header page (the
// application id) so that it is keyed from the start: opening it with
// another key fails even before any table exists.
#include "platform/db/Connection.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace db {
namespace {

// "TBLN": marks the file as a store of this program for tools that look.
constexpr int applicationId = 0x54424C4E;

} // namespace

void createDatabase(const QString &path, const QString &password)
{
    const QString exists = QStringLiteral("数据库文件“%1”已存在。").arg(path);
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        throw Error(exists);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.tablinum-new-XXXXXX"));
    if (!temporary.open())
        throw Error(QStringLiteral("无法在“%1”中创建数据库文件。").arg(target.absolutePath()));
    temporary.close();
    {
        sqlite::Database database(temporary.fileName(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, password);
        database.run(QStringLiteral("PRAGMA application_id = %1").arg(applicationId));
    }
    // The temporary file is removed when `temporary` goes, unless renamed.
    if (!QFile::rename(temporary.fileName(), path))
        throw Error(QFileInfo::exists(path) ? exists
                                            : QStringLiteral("无法创建数据库文件“%1”。").arg(path));
}

} // namespace db
