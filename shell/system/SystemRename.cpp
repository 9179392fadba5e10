// Renaming the open system with its files; see SystemRename.h.
#include "shell/system/SystemRename.h"

#include "shell/UndoSteps.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFile>

namespace {

QString systemFileName(const QString &systemName) { return systemName + QStringLiteral(".dbs"); }

// A plain rename: it refuses a target that exists, so nothing is replaced.
void renameFile(const QString &from, const QString &to)
{
    QFile file(from);
    if (!file.rename(to))
        throw db::Error(QStringLiteral("无法把“%1”改名为“%2”：%3").arg(from, to, file.errorString()));
}

// Renames the folder's system file of the old name, when it has one.
// Returns whether it had one.
bool renameSystemFile(const QString &folder, const QString &oldName, const QString &newName, UndoSteps &undo)
{
    const QString from = db::existingFileIgnoringCase(QDir(folder).filePath(systemFileName(oldName)));
    if (from.isEmpty())
        return false;
    const QString to = QDir(folder).filePath(systemFileName(newName));
    renameFile(from, to);
    undo.add([from, to] { renameFile(to, from); });
    return true;
}

} // namespace

void RenameOpenSystem(const QString &newName)
{
    const QString oldName = Unit_Initialize::CurSystemName;
    if (newName == oldName)
        return;
    const qint32 number = Unit_Initialize::CurSystemNumber;
    UndoSteps undo;
    try {
        if (!renameSystemFile(Unit_Initialize::CurSystemPath, oldName, newName, undo))
            throw db::Error(QStringLiteral("找不到系统文件“%1”。")
                                .arg(QDir(Unit_Initialize::CurSystemPath).filePath(systemFileName(oldName))));

        const db::Connection manager(Unit_Initialize::SysConnStr);
        const QString update = QStringLiteral("update [System] set SystemName = ? where SystemNumber = ?");
        if (manager.execute(update, {newName, number}) != 1)
            throw db::Error(QStringLiteral("系统列表中没有系统“%1”。").arg(oldName));
        undo.add([manager, update, oldName, number] { manager.execute(update, {oldName, number}); });

        // Without a history name the history store would be searched whole.
        if (!Unit_Initialize::CurPathName.isEmpty()) {
            const QString history =
                Unit_Initialize::AppPath + QStringLiteral("/History/") + Unit_Initialize::CurPathName;
            for (const QString &copy : TIM().ListSubfolders(history))
                renameSystemFile(QDir(history).filePath(copy), oldName, newName, undo);
        }
    } catch (const std::exception &error) {
        undo.rollBack(QStringLiteral("系统更名失败，已恢复原来的名称：\n"), error);
    }
    Unit_Initialize::CurSystemName = newName;
}
