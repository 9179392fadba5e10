// What the delete and rename commands of field tables do to the files and
// rows, once the user has agreed.
//
// Promises:
// - Deleting removes the rows first (FieldTableRows.h, all together) and
//   then the files, so no row is ever left without its file; the files
//   (.dbf, .cdx, .tbk, .fpt, .bak) are reached only from a stored name that
//   passes the table-name check.
// - Renaming moves the files as a data table's are moved (TableRename.h)
//   and then the MemoTableName row; it never replaces a file, and a step
//   that fails takes back the steps before it and raises db::Error with why.
#pragma once

#include "store/FieldTableRows.h"

#include <QString>

namespace fieldtables {

void RemoveFieldTable(const FieldTableOwner &owner, const QString &name);

// Why the field table may not take the new name (the table-name checks,
// and a name free in the system but for its own), or an empty text.
QString FieldTableRenameProblem(const StoredFieldTable &table, const QString &newName);

void RenameFieldTable(const FieldTableOwner &owner, const StoredFieldTable &table, const QString &newName);

} // namespace fieldtables
