// What the catalog of a free-table folder tells: its tables and, per table,
// its columns in file order with ADO-style type codes (DbfSchema.h: C 129,
// N 131, I 3, B and F 5, Y 6, L 11, D and T 7, M 201, G 205).
//
// Precision and scale are a number column's width and decimals (N and F),
// 10 for I, 15 for B (with its decimals), 19 and 4 for Y, and the field's
// width for the other types, which is also every column's defined size.
#pragma once

#include "platform/db/Catalog.h"

#include <QStringList>
#include <vector>

namespace dbf {

// The names of the folder's .dbf files without their extension, in name order.
QStringList folderTables(const QString &folder);

// db::Error "表“X”不存在。" when the folder has no such table.
std::vector<db::ColumnInfo> tableColumns(const QString &folder, const QString &table);

} // namespace dbf
