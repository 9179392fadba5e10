// The calculation condition of a formula: the text the condition dialog
// builds in the builder's words, and the one reading of it that the
// formula language evaluates. The formula-list loader gives every formula
// this reading as its EvalCondition, and the condition dialog checks the
// same reading before it keeps a condition, so what was checked is what
// runs.
//
// Promises of the reading (outside double-quoted literals only; a literal
// stays exactly as written):
// - "_并且_" and "_或者_" become ") and (" and ") or (", and the whole is
//   put in brackets: the language binds and/or tighter than comparisons,
//   so each comparison between two connectors is bracketed on its own.
// - ".T." and ".F." (any letter case, standing alone) become "True" and
//   "False", the texts a logical field reads as.
// - dtoc(F,1) becomes DateToStr(F), the date as the text the builder's
//   date values are written in.
// - An empty condition stays empty: the formula has none.
// Widget-free; only the field kinds read a store.
#pragma once

#include "platform/db/FieldValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DataSet;
}

namespace condition {

// The text the formula language evaluates for a calculation condition.
QString evaluableCondition(const QString &condition);

// The comparisons a calculation condition offers for a field of the kind:
// the builder's operators, never its contains words (the language has no
// contains test for a literal).
QStringList calculationComparisonsFor(db::FieldCategory kind);

// The kind of a field the condition dialog offers as "table.field": a field
// of the current table (Unit_Initialize's) is the field of that name in the
// grid's rows, once the leading table name and "." are taken off; a field of
// another table has the kind of that table's column. Nothing when there is
// no such field.
std::optional<db::FieldCategory> conditionFieldKind(const QString &entry, const db::DataSet &gridRows);

} // namespace condition
