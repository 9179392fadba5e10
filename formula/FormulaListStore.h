// Writing a table's formula list into the metadata store, as the formula
// manager's 确定 does.
//
// Promises:
// - The stored rows of the table are replaced all at once: the deletion and
//   every insert run in one transaction, so a failure leaves the old rows.
// - Rows are written in list order with ExpressionID 0, 1, ... counting the
//   rows written: a formula whose target is gone (a field no longer in the
//   table, a sub-field no longer in its field table) is left out and leaves
//   no gap in the evaluation order.
// - Formulas and conditions are stored in number form as bound values; an
//   empty condition is stored as null.
// Widget-free; works on Unit_Initialize's store, system and table.
#pragma once

#include "store/Unit_DM.h"

namespace formulas {

// Replaces the current table's stored formulas by the list; the number of
// rows written.
int StoreFormulas(const Unit_DM::TablesExpression &list);

} // namespace formulas
