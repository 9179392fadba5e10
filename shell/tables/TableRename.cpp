// Renaming a data table with its files; see TableRename.h.
#include "shell/tables/TableRename.h"

#include "shell/tables/OpenSystemFile.h"
#include "shell/UndoSteps.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/text/AsciiCase.h"
#include "store/TableNames.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A plain rename: it refuses a target that exists, so nothing is replaced.
void renameFile(const QString &from, const QString &to)
{
    QFile file(from);
    if (!file.rename(to))
        throw db::Error(QStringLiteral("无法把“%1”改名为“%2”：%3").arg(from, to, file.errorString()));
}

// Renames the folder's file of the old name with the extension (found
// without regard to letter case, which its new name keeps) when there is
// one; returns whether there was.
bool renameTableFile(const QDir &folder, const QString &oldName, const QString &newName, const QString &extension,
                     UndoSteps &undo)
{
    const QString from = db::existingFileIgnoringCase(folder.filePath(oldName + extension));
    if (from.isEmpty())
        return false;
    const QString to = folder.filePath(newName + QFileInfo(from).fileName().right(extension.size()));
    renameFile(from, to);
    undo.add([from, to] { renameFile(to, from); });
    return true;
}

} // namespace

void RenameTableFiles(const QDir &folder, const QString &oldName, const QString &newName, UndoSteps &undo)
{
    for (const QString &companion : {QStringLiteral(".FPT"), QStringLiteral(".TBK"), QStringLiteral(".CDX")})
        renameTableFile(folder, oldName, newName, companion, undo);
    if (!renameTableFile(folder, oldName, newName, QStringLiteral(".dbf"), undo))
        throw db::Error(QStringLiteral("找不到表文件“%1”。").arg(folder.filePath(oldName + QStringLiteral(".dbf"))));
}

QString TableRenameProblem(const QString &oldName, const QString &newName)
{
    using namespace Unit_Initialize;
    try {
        tablenames::CheckTableName(newName);
        if (!text::equalsIgnoringAsciiCase(oldName, newName))
            tablenames::CheckTableNameIsFree(DataConnStr, DbfConnStr, CurSystemNumber, newName);
    } catch (const db::Error &refusal) {
        return refusal.message();
    }
    return {};
}

void RenameDataTable(int tableNumber, const QString &oldName, const QString &newName, const QString &programVersion)
{
    using namespace Unit_Initialize;
    const QDir folder(CurSystemPath);
    UndoSteps undo;
    try {
        RenameTableFiles(folder, oldName, newName, undo);

        const db::Connection data(DataConnStr);
        const QString update =
            QStringLiteral("update [TableName] set [TableName] = ? where [SystemNumber] = ? and [TableNumber] = ?");
        if (data.execute(update, {newName, CurSystemNumber, tableNumber}) != 1)
            throw db::Error(QStringLiteral("系统中没有数据表“%1”。").arg(oldName));
        undo.add([data, update, oldName, tableNumber] {
            data.execute(update, {oldName, CurSystemNumber, tableNumber});
        });

        if (const qsizetype entry = TableList.indexOf(oldName); entry >= 0) {
            TableList[entry] = newName;
            undo.add([entry, oldName] { TableList[entry] = oldName; });
        }
        // Last: nothing fails after it, so the system file never names a
        // table that the undo steps took back.
        RewriteOpenSystemFile(programVersion);
    } catch (const std::exception &error) {
        undo.rollBack(QStringLiteral("数据表更名失败，已恢复原来的名称：\n"), error);
    }
}
