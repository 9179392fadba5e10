// Unit_Function: the routines behind the formula functions — text helpers
// used all over the program, the Chinese number texts, the lookups into
// other tables and field tables, and the builders of TableFor conditions.
//
// The lookups read the open system: free tables through
// Unit_Initialize::DbfConnStr, the metadata through DataConnStr and
// CurSystemNumber. Values that come from rows enter their statements as
// bound parameters or as quoted literals that no quote inside them can
// end; table and column names are checked and quoted; a condition is run
// only once the engine has read it as one expression over the columns of
// the table it filters (so no text, whatever function handed it on, adds a
// union or reads another table). A lookup that finds nothing gives the empty
// text (or 0); a store error, and a refused condition, propagate. While a
// calculation keeps a FormulaLookup::Run (LookupRun.h), the lookups keep
// what they prepared from row to row.
#pragma once

#include "store/Unit_FunctionText.h"

#include <QString>
#include <QStringList>

namespace Unit_Function {

// The character at the 1-based position replaced: position 0 or less
// changes nothing, a text shorter than 2 characters becomes the replacement,
// a position past the end appends the replacement.
QString ReplaceCharAt(const QString &text, const QString &replacement, int position);
// The text count times (empty for a count of 0 or less).
QString Replicate(const QString &text, int count);

// The amount in capital numerals as a voucher has it (text::capitalAmount:
// 100 gives 壹佰元整, 1000.05 壹仟元零伍分, -5 负伍元整); an amount that has no
// such form (1E16 and above) throws db::Error.
QString SmallToBigText(double value);
// The number with two decimals, digit by digit in capital numerals, with
// units only for the places left of the units digit (12.3 gives 壹拾贰叁零).
// Zeros are written out. A negative number throws the conversion error.
QString CNumberText(double value);

// --- lookups. `table` is "{表名}"; field arguments are "表名.字段名" (the part
// after the first "." is the field), sub-field ones "表名.字段名@子字段名".
// Conditions are texts of the free-table dialect over the filtered table's
// columns; an empty text or the empty literal "" is no condition, and a
// condition written as one literal in double quotes stands for its text.
// The field's value in the first row whose key field equals keyValue.
QString CellInTable(const QString &table, const QString &field, const QString &keyField, const QString &keyValue);
// The field's value in the first row that meets the condition; no
// condition, or one that is refused or that the engine refuses, gives the
// empty text.
QString CellInTable2(const QString &table, const QString &field, const QString &condition);
// In the field table of subFieldRef's field: among the field-table rows of
// the first row whose mainField equals mainValue, the first whose subField
// begins with subValue gives the sub-field of subFieldRef.
QString CellInFieldTable(const QString &table, const QString &subFieldRef, const QString &mainField,
                         const QString &mainValue, const QString &subField, const QString &subValue);
// The same with conditions: the first row meeting mainCondition, and among
// its field-table rows the first meeting subCondition.
QString CellInFieldTable2(const QString &table, const QString &subFieldRef, const QString &mainCondition,
                          const QString &subCondition);
// The sum (four decimals) of the sub-field over the field-table rows of one
// row: the first row meeting tableCondition, or the row being calculated
// (Unit_Initialize::CurRowID) when there is none; only field-table rows
// meeting fieldTableCondition when one is given.
double TotalForMemoTable(const QString &table, const QString &subFieldRef, const QString &tableCondition,
                         const QString &fieldTableCondition);

// --- conditions from TableFor and FieldTableFor lists: triples of field,
// comparator (in double quotes) and value, joined by " And ". A list that is
// not whole triples, or that has an empty item, gives the empty text. The
// field item must name a column of its table (the sub-field item one of its
// field table), written quoted; the comparator must be one of = == <> != #
// < > <= >=; else db::Error. Values of number fields stand as numbers,
// others as string literals: `单价`>10 And `名称`='苹果'.
QString BuildTableForCondition(const QStringList &items);
QString BuildFieldTableForCondition(const QStringList &items);

} // namespace Unit_Function
