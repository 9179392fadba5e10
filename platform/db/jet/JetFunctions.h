// The functions of the dialect that SQLite lacks, and the store's own helpers.
//
// Registered on every connection of the metadata store:
//   LCASE(x)       x with the ASCII letters A-Z lowered (nothing else changes)
//   LEN(x)         the number of characters of x (UTF-16 units, as the
//                  program counts characters)
//   DATEVALUE(x)   the date of a date or date-time text, in the stored form
//   jet_counter(table, column)
//                  a random non-zero 32-bit number that the column does not
//                  hold yet (the counter triggers call it, JetSchema.h)
//   jet_logical(x), jet_moment(x)
//                  x in the stored logical or date form (JetStoredForm.h);
//                  a value of another kind fails the statement
// Null gives null throughout.
#pragma once

#include <sqlcipher/sqlite3.h>

namespace db::jet {

void registerFunctions(sqlite3 *connection);

} // namespace db::jet
