// How the formula lookups reach the open system's tables: the kinds of
// columns, the field table behind a field, the conditions they filter by,
// and the safe forms in which values from rows enter statements.
//
// Nothing a row holds ever becomes SQL of its own: values are bound or
// written as string literals no quote inside can end, names are checked
// against the table's columns and quoted, and a condition is put into a
// statement only once the engine has read it as one expression over the
// filtered table's columns.
#pragma once

#include "formula/LookupRun.h"
#include "platform/db/Value.h"

#include <QString>
#include <optional>

namespace FormulaLookup {

enum class ColumnKind { Number, Logical, Other };

// The column of the table of that name (ASCII case ignored): its name as the
// table has it and its kind. db::Error naming the table and the column when
// the table has no such column, or naming the table when there is none.
struct TableColumn {
    QString name;
    ColumnKind kind = ColumnKind::Other;
};
TableColumn tableColumn(const QString &table, const QString &column);

// The value to bind for comparing a column with a text: a number for number
// columns, a Boolean for logical ones, the text itself otherwise; nullopt
// when the text cannot be such a value (no row can then match).
std::optional<db::Value> keyFor(ColumnKind kind, const QString &text);

// The name of the field table attached to the field of the data table
// (names of the open system); empty when there is none.
QString fieldTableOf(const QString &table, const QString &field);

// A string literal of the free-table dialect holding exactly the text,
// whatever quotes the text holds.
QString stringLiteral(const QString &text);

// Whether the text is one literal in double quotes with no double quote
// inside, as a formula writes a literal.
bool isOneDoubleQuotedLiteral(const QString &text);

// A lookup's condition as it was written: empty when there is none (an
// empty text, or two double quotes: the empty literal); a condition written
// as one literal stands for the literal's text.
QString writtenCondition(const QString &condition);
// Refuses (db::Error saying why) a written condition that is not one
// expression over the table's columns; only then may it go between the
// parentheses of a where clause.
void checkCondition(const QString &table, const QString &condition);

// The RowID of the first row of the table that meets the checked
// condition, null when none does.
db::Value firstRowId(const QString &table, const QString &condition);

} // namespace FormulaLookup
