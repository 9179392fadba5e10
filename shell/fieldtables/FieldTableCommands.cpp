// Deleting and renaming field tables; see FieldTableCommands.h.
#include "shell/fieldtables/FieldTableCommands.h"

#include "shell/UndoSteps.h"
#include "shell/tables/TableDeletion.h"
#include "shell/tables/TableRename.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "store/UsableTableNames.h"

#include <QDir>

namespace fieldtables {
namespace {

// The folder is the data source named in the owner's dbf connection string.
QString folderOf(const FieldTableOwner &owner)
{
    return db::ConnectionString::parse(owner.dbfConnection).dataSource();
}

} // namespace

void RemoveFieldTable(const FieldTableOwner &owner, const QString &name)
{
    DeleteFieldTableRows(owner);
    // A stored name that fails the check leaves the files where they are, though the rows are
    // already gone by then.
    if (usablenames::ProblemOf(name).isEmpty())
        TableDeletion::DeleteTableFiles(folderOf(owner), name);
}

QString FieldTableRenameProblem(const StoredFieldTable &table, const QString &newName)
{
    // The stored name is checked before the new one because it is used to build the paths of the
    // files to be moved.
    if (const QString stored = usablenames::ProblemOf(table.name); !stored.isEmpty())
        return stored;
    return TableRenameProblem(table.name, newName);
}

void RenameFieldTable(const FieldTableOwner &owner, const StoredFieldTable &table, const QString &newName)
{
    // RenameTableFiles is given this list so that the file moves can be taken back if the row
    // update fails.
    UndoSteps undo;
    try {
        RenameTableFiles(QDir(folderOf(owner)), table.name, newName, undo);
        const db::Connection data(owner.dataConnection);
        const QString update = QStringLiteral("update [MemoTableName] set [MemoTableName] = ? where [SystemNumber] = ? "
                                              "and [MemoTableNumber] = ?");
        // A count other than one is treated as failure. With 0, for instance, no row carries the
        // table's number, and the throw makes the catch below restore the files' old names.
        if (data.execute(update, {newName, owner.systemNumber, table.number}) != 1)
            throw db::Error(QStringLiteral("系统中没有字段表“%1”。").arg(table.name));
    } catch (const std::exception &error) {
        undo.rollBack(QStringLiteral("字段表更名失败，已恢复原来的名称：\n"), error);
    }
}

} // namespace fieldtables
