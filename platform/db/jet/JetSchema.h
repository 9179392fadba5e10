// What the metadata store adds to every table it creates.
//
// After a create-table statement the provider installs triggers, in the same
// transaction, that keep the store's promises for the new table:
//   - a counter column that an insert leaves out or sets to null gets a
//     random, non-zero 32-bit number that the column does not hold yet, for
//     single-row inserts and insert-select alike (jet_counter draws again
//     until the number is unused);
//   - logical and date columns hold their stored forms (JetStoredForm.h)
//     whatever an insert or update wrote: "True", 1 or "yes" become -1, a
//     date text typed as "2024/1/5" becomes "2024-01-05"; a value that is no
//     logical value or date fails the statement;
//   - a value that the declared type cannot hold fails the insert or update
//     with a message naming the table and the column, as Jet refuses it: a
//     text longer than varchar(n), text(n) or char(n) allows (counted in
//     UTF-16 units, as LEN counts), and in a byte, short, integer or counter
//     column a number outside 0..255, -32768..32767 or the 32-bit range, or
//     a value that is no number at all. Null always passes; text without a
//     length and memo are long texts without a limit.
// Tables made before a promise was added keep the triggers they were made
// with: nothing here runs on an existing table.
// The triggers call functions that only this layer registers (JetFunctions.h),
// so other programs can read these files but not insert into such tables.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <QString>

namespace db::jet {

void installTriggers(sqlite3 *connection, const QString &table);

} // namespace db::jet
