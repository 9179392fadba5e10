// Values on their way between the data layer, the columns of free tables and
// the SQL of the free-table engine.
//
// Inside the engine's SQL values take the forms FoxPlan.h describes: texts
// are UTF-8, dates "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss", logicals
// 1/0. Bound parameters and stored values enter the SQL in those forms, and
// result values leave it as the types of Value.h that their field kind asks
// for. A value stored into a column is first converted to what the column
// holds, the way FoxPro converts (a text that reads as a number into a
// number column, an empty text into a date as the empty date); what cannot
// be converted is refused with the column's name.
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Parameters.h"
#include "platform/db/Value.h"
#include "platform/dbf/DbfSchema.h"
#include "platform/dbf/FoxPlan.h"

#include <sqlcipher/sqlite3.h>

namespace dbf {

void bindValue(sqlite3_stmt *statement, int index, const db::Value &value);

// Binds the plan's parameters (FoxPlan.h) from the values: db::Error when a
// "?" or ":name" has no value, or when more "?" values are given than the
// statement has marks.
void bindParameters(sqlite3_stmt *statement, const std::vector<ParameterRef> &references,
                    const db::Parameters &parameters);

// A value read from a table (as dbf::Cursor gives it) as the SQL sees it.
void setResult(sqlite3_context *context, const db::Value &value);

// The value of a field that is not null as the SQL sees it, straight from
// its stored bytes: what setResult(context, decodeField(...)) gives, without
// a db::Value. False, setting nothing, for a column that is not C (text), N,
// F, I, B, Y, L or D: those values take decodeField's way.
bool setFieldResult(sqlite3_context *context, const Column &column, const char *bytes);

// The value as SQLite holds it: null, qint64, double, QString or QByteArray.
db::Value engineValue(sqlite3_value *value);

// A result value for a field of that kind (a date field gets a QDate, a
// logical one a bool); a value that does not read as that kind stays as
// the engine holds it, an empty text in a number, date or logical field
// becomes null.
db::Value fieldValue(db::FieldKind kind, sqlite3_value *value);

// The value converted for storing into the column; throws db::Error when
// the column cannot hold a value of that kind.
db::Value columnValue(const Column &column, const db::Value &value);

// Writes the engine's value, converted for the column, into the column's
// field at bytes: the bytes encodeField(column, columnValue(column,
// engineValue(value))) writes, and its errors, without making a db::Value
// where the engine holds a value of the column's own kind. False for a value
// that converts to null. Not for memo columns.
bool encodeEngineValue(const Column &column, sqlite3_value *value, char *bytes);

// Throws db::Error when the converted value would not be written (a number
// too wide for its field, a date outside the years 1 to 9999), without
// writing anything.
void checkStorable(const Column &column, const db::Value &converted);

} // namespace dbf
