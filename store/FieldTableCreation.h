// Making a field table: the one routine that the field-table designer and
// the test fixtures call, so that every field table is made the same way.
//
// Promises:
// - Checked first, refused with db::Error and a Chinese message before
//   anything is made: the name passes the table-name checks and is free in
//   the system (TableNames.h); the field owns no field table yet; the
//   sub-fields' names pass the field-name checks and none is a key column
//   of field tables (FieldRowID, MRowID); every sub-field has a kind and
//   numbers its column can take.
// - What is made: the empty free table "<name>.dbf" in the system folder
//   with the integer columns FieldRowID and MRowID and then one nullable
//   column per sub-field in order (FreeTableColumn); the owner's
//   MemoTableName row; per sub-field one MemoTableField row (title = name,
//   MDisplayWidth = MFieldwidth = its width, MFieldOrder 1, 2, ...,
//   MFieldDigital its decimals) and one MemoTableInput row with the five key
//   numbers only. A sub-field of a kind without a width of its own records
//   the kind's fixed width (FieldTableKinds.h), whatever it was given.
// - The rows and the file are made together: a failure part-way leaves
//   neither.
#pragma once

#include "store/FieldTableRows.h"
#include "store/TableCreation.h"

#include <QString>
#include <vector>

namespace fieldtables {

struct CreatedFieldTable {
    int number = 0;                    // MemoTableNumber
    std::vector<int> subFieldNumbers; // MemoTableFieldNumber of each sub-field, in order
};

CreatedFieldTable CreateFieldTable(const FieldTableOwner &owner, const QString &name,
                                   const std::vector<TableFieldDefinition> &subFields);

// The refusal of sub-field names: the field-name checks, then the key
// columns FieldRowID and MRowID. db::Error names the first bad name.
void CheckSubFieldNames(const QStringList &names);

} // namespace fieldtables
