// Renaming a data table of the open system (the working state's): its
// files in the system folder, its TableName row, its entry in the table
// list and the system file take the new name together.
//
// Promises: no file is ever replaced (a file of the new name already there
// fails its step). When a step fails, every step made before it is taken
// back, newest first, and db::Error tells why; the table then keeps its old
// name everywhere. Nothing else names a table by its name, so nothing else
// is rewritten.
#pragma once

#include <QString>

class QDir;
class UndoSteps;

// The message that refuses the new name of the table, or an empty text
// when it may be used: it must pass the table-name checks and be free in
// the system, the table's own name aside, so that a change of letter case
// only is a rename like any other.
QString TableRenameProblem(const QString &oldName, const QString &newName);

// Renames the table of that number from oldName (the name it is listed and
// filed under) to newName, which passed TableRenameProblem. Every data set
// on the table's files is closed by the caller.
void RenameDataTable(int tableNumber, const QString &oldName, const QString &newName, const QString &programVersion);

// The file steps of a rename, which field tables share: the companions
// (.FPT, .TBK, .CDX) where there are any, then the .dbf, which must be
// there. Each file is found without regard to the case of its extension,
// which its new name keeps, and registers its undo step; a file of the new
// name fails its step.
void RenameTableFiles(const QDir &folder, const QString &oldName, const QString &newName, UndoSteps &undo);
