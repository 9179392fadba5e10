// How the formula lookups reach the open system's tables: the free-table
// connection, the kinds of columns, the field table behind a field, and the
// safe forms in which values from rows enter statements.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QString>
#include <optional>

namespace FormulaLookup {

// The open system's folder of free tables.
db::Connection freeTables();

enum class ColumnKind { Missing, Number, Logical, Other };
ColumnKind columnKind(const db::Connection &tables, const QString &table, const QString &column);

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

// A condition as the lookups hand it to the engine: exactly two double
// quotes are no condition; strings in double quotes become strings in
// single quotes, except those holding a single quote, and strings in single
// quotes stay as they are (so no quote inside a string ever ends it).
QString conditionForEngine(const QString &condition);

// The RowID of the first row of the table that meets the condition, null
// when none does.
db::Value firstRowId(const db::Connection &tables, const QString &table, const QString &condition);

} // namespace FormulaLookup
