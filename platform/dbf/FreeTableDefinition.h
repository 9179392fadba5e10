// The table-definition statements of the free-table engine, carried out on
// the files of a folder: create table, the four forms of alter table, drop
// table and pack.
//
// Alter table rewrites the file (DbfRewrite.h): every record and its values
// stay, converted where a column changes type. A new column is empty (null
// where nullable). Adding a column that exists, or dropping, altering or
// renaming one that does not, is refused, and so is a rename onto another
// column's name. Drop table removes the .dbf with its .fpt and .cdx; a
// missing table is refused (FoxPro's "File does not exist").
#pragma once

#include "platform/dbf/FoxPlan.h"

namespace dbf {

// Carries out a definition plan (anything but QueryPlan and ChangePlan).
void runDefinition(const QString &folder, const FoxPlan &plan);

} // namespace dbf
