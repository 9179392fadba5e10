// Changing the fields of an existing data table: fields added, dropped,
// renamed, retyped, resized, retitled and reordered in one step.
//
// What stays true: the table's file and its metadata rows match one to
// one afterwards (a TableField and a TableInput row per field column, their
// widths and decimals those of the column), every row of the file stays
// with its values wherever the new column can hold them (a value it cannot
// hold becomes empty), and the table keeps its name and number. A dropped
// field also loses its TableInput, TableInputCur and TableSort rows; a new
// field gets a FieldPosition no other field of the system has.
//
// The metadata rows are written first, in a transaction of the metadata
// store that commits only after the file is rewritten in a single
// replacement, which either happens whole or not at all. So a failure at
// any point (a number too wide for its narrowed column, a store that
// refuses a row) leaves the table exactly as it was.
#pragma once

#include <QString>

namespace tabledesign {

class TableDesign;

// The design must have passed CheckDesign. Returns what WriteDesign
// returns for a changed table; db::Error when the change is refused.
QString AlterDataTable(const TableDesign &design);

} // namespace tabledesign
