// Shared plumbing of the SQLite functions behind the free-table dialect
// (FoxFunctions.h lists them): reading arguments, giving results and
// registering, plus the registration entry of each group of functions.
// Internal to platform/dbf.
#pragma once

#include <QString>
#include <sqlcipher/sqlite3.h>

namespace dbf {

using FoxScalar = void (*)(sqlite3_context *, int, sqlite3_value **);

QString argumentText(sqlite3_value *value);
bool isNumber(sqlite3_value *value);
// True (and the result set to null) when any argument is null.
bool nullResult(sqlite3_context *context, int count, sqlite3_value **arguments);
void resultText(sqlite3_context *context, const QString &text);
void resultError(sqlite3_context *context, const QString &message);
// FoxPro's message for operands of the wrong kind.
void resultTypeMismatch(sqlite3_context *context);

// Throws db::Error when SQLite refuses.
void registerFoxScalar(sqlite3 *connection, const char *name, int argumentCount, FoxScalar function,
                       bool deterministic = true);

void registerFoxCollation(sqlite3 *connection);
void registerFoxTextFunctions(sqlite3 *connection);
void registerFoxNumberFunctions(sqlite3 *connection);
void registerFoxDateFunctions(sqlite3 *connection);

} // namespace dbf
