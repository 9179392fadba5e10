// The one statement the read-only file providers answer: every row of one
// table, as db::Table writes it ("select * from `name`").
//
// Providers over files that cannot be written (Access databases, workbooks,
// Paradox tables)
// run nothing else; anything else is refused with db::Error, so a caller
// that tries to filter, join or change rows learns it at once instead of
// getting rows that do not answer its statement.
#pragma once

#include <QString>

namespace db {

// How the statement may write the table's name: between backticks only (as
// db::Table writes it), or also between brackets or bare (as Jet reads it).
enum class TableNameForms { Backticks, AnyForm };

// The unquoted table name of "select * from `name`" (letters in any case,
// blanks around the words, an optional closing ";"); db::Error otherwise.
QString wholeTableName(const QString &sql, TableNameForms forms = TableNameForms::Backticks);

// Refuses a statement other than the whole-table one with db::Error.
[[noreturn]] void refuseStatement();

// The message of a write refused by a read-only provider; kind names the
// file kind in the message ("Excel").
[[noreturn]] void refuseWrite(const QString &kind);

} // namespace db
