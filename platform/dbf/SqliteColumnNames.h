// The names the free-table engine gives columns in its SQLite SQL.
//
// SQLite takes "rowid", "oid" and "_rowid_" for a table's row number
// wherever no column of that name hides it, and the engine's row numbers
// are record numbers. In the dialect those words are no names of their
// own: a column may be called so (RowID is the program's row key), and
// then the word means that column; otherwise it means nothing. So such a
// column name reaches SQLite with a mark that no column name of a file
// holds, alike in the declarations of the engine's tables and in every
// column name the dialect's SQL writes: SQLite finds the column where a
// table has it and reports "no such column" where none has, and
// recordNumber in the engine's own SQL always is the record number.
//
// Result column names, origins and SQLite's messages carry the mark; they
// reach the program through withoutNameMarks.
#pragma once

#include <QString>

namespace dbf {

// The record number of a table, as the engine's own SQL names it.
inline constexpr const char *recordNumber = "_rowid_";

// The name SQLite knows the column of that name by.
QString sqliteColumnName(const QString &name);

// A name or a message of SQLite with the marks taken out: the names as the
// files and the statements write them.
QString withoutNameMarks(const QString &text);

} // namespace dbf
