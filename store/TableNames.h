// The checks a table or field name passes before it becomes a file name or
// a column name.
//
// Names of the user's tables and fields stand as plain text in the browse
// statements, the stored conditions and the summaries, and a table name is
// also the name of its files in the system folder. A name is therefore kept
// to what the free-table dialect reads as one plain name and what every
// file system takes as a file name: Chinese characters and other letters,
// digits and "_", not first an ASCII digit, every character kept by GBK,
// and no keyword of the dialect. That alone rules out path separators,
// "..", blanks, quotes and control characters, so every name that passes
// CheckTableName is one the free-table engine resolves inside its folder
// (dbf::checkTableName refuses less): a name read from a stored file is safe
// once it has passed it.
//
// Every refusal raises db::Error with a Chinese message that names the
// offending name (and character, where one is to blame).
#pragma once

#include <QString>
#include <QStringList>

namespace tablenames {

// Longest table name: the width of the metadata column that stores it.
inline constexpr int maximumTableNameLength = 50;
// Longest column name of a free table, in GBK bytes.
inline constexpr int maximumFieldNameBytes = 10;

// A table name as text: also no device name that Windows refuses as a file
// name (con, prn, aux, nul, com1..com9, lpt1..lpt9).
void CheckTableName(const QString &name);

// The field names of one table: each a plain name of at most 10 GBK bytes,
// not "RowID" (the row key's column), and no two equal ignoring the case of
// Latin letters.
void CheckFieldNames(const QStringList &names);

// The name is free in the system: no data table, field table or collect
// table of the system has it, and no table file of the system folder,
// ignoring the case of Latin letters (their files share the folder, and
// the dialect finds tables without regard to case).
void CheckTableNameIsFree(const QString &dataConnection, const QString &dbfConnection, int systemNumber,
                          const QString &name);

} // namespace tablenames
