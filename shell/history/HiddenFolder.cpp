// Hidden work folders; see HiddenFolder.h.
#include "shell/history/HiddenFolder.h"

#include "platform/db/Error.h"

#include <QDir>

// Fills QTemporaryDir's XXXXXX pattern with a unique ending and returns the owning object, so the
// caller must keep it while the folder is needed.
QTemporaryDir HiddenFolderIn(const QString &folder, const QString &purpose)
{
    QTemporaryDir made(QDir(folder).filePath(u'.' + purpose + QStringLiteral("-XXXXXX")));
    if (!made.isValid())
        throw db::Error(QStringLiteral("无法在“%1”中建立目录：%2").arg(folder, made.errorString()));
    return made;
}
