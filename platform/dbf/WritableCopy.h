// Bringing a table file from another folder into a folder of this layer's
// tables as one it can alter and write: what a table import makes of a
// FoxPro or dBase table.
//
// Promises:
// - A Visual FoxPro table of the kind this layer writes is copied as its
//   file and memo file, at one moment of it (TableFileTransfer.h); the
//   copy's structural-index flag is cleared, since its index file stays
//   behind. Any other table file (dBase, FoxPro 2, a later Visual FoxPro
//   kind) is written anew as a Visual FoxPro table with the same columns,
//   widths and decimals and its live records.
// - The source is only read; an existing file at the target is never
//   replaced, and a copy that fails part-way leaves no file at the target.
#pragma once

#include "platform/dbf/DbfSchema.h"

#include <QString>
#include <vector>

namespace dbf {

// The columns the copy of the table file will have: its own, with the
// widths this layer gives the fixed-width types (a dBase memo field is 10
// bytes wide, a Visual FoxPro one 4). db::Error when the file cannot be
// read or a column is of a type this layer does not write.
std::vector<Column> writableColumns(const QString &tablePath);

// Copies the table at tablePath to targetTablePath (a path ending in ".dbf").
// db::Error naming the file or the column at fault.
void copyAsWritableTable(const QString &tablePath, const QString &targetTablePath);

} // namespace dbf
