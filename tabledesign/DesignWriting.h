// Writing a design that has passed its checks.
//
// A new table is made by CreateDataTable, the one routine that makes data
// tables. A changed table is altered in place (TableAlteration.h). Either
// way the checks of DesignChecks.h run first, so a refused design writes
// nothing, and a failure while writing leaves the table as it was.
#pragma once

#include "store/TableCreation.h"

#include <QString>

namespace tabledesign {

class TableDesign;
struct DesignedField;

// The text the program receives when the names of a table's fields changed.
inline constexpr char modifiedFieldNames[] = "modifiedfieldname";

// The field as the table creation takes it.
TableFieldDefinition fieldDefinition(const DesignedField &field);

// Writes the design and returns the designer's answer: the new table's
// name, or for a changed table modifiedFieldNames when a field was renamed
// or dropped and the empty text otherwise. db::Error for a refusal.
QString WriteDesign(const TableDesign &design);

} // namespace tabledesign
