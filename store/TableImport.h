// Writing an import: the TableName rows of the chosen tables, each table's
// fields, input rows and data in the system folder, and its row keys.
//
// Promises:
// - Every table was checked first (ImportSources.h): its name is free, so
//   no table of the system is touched and no file replaced.
// - A table that fails part-way leaves nothing of itself: its metadata
//   rows, its file and the keys it registered go, and the error propagates.
// - Row keys are drawn from the open system's registry (RowKeys.h), unique
//   under the table's number, registered as they are written, and written
//   into the file in one unit of work under the table's lock.
//
// Names and values enter statements as bound parameters and quoted
// identifiers.
#pragma once

#include "store/ImportSources.h"

#include <QString>
#include <QStringList>

namespace SystemImport {

// One TableName row per name with a table position no other table of the
// system holds (the index of the users' rights on it), the other columns
// left empty. Each field gets a free field position the same way.
void AddTableNames(const QString &dataConnection, int systemNumber, const QStringList &names);
// The TableName rows of those names again.
void DeleteTableNames(const QString &dataConnection, int systemNumber, const QStringList &names);

// Imports the table, whose TableName row exists, from the source into the
// system folder of dbfConnection: TableField and TableInput rows, the data
// (a folder's table copied as a writable file, an Access table through the
// batch copier) and AddRowID.
void ImportTable(const Source &source, const QString &table, const QString &dataConnection,
                 const QString &dbfConnection, int systemNumber);

// Gives the table of the system folder a new RowID column filled with
// fresh keys. A column named rowid in any case is renamed first, in the
// file and in its TableField row, to "临时" and a number from 1 to 9999
// that names no column of the table.
void AddRowID(const QString &dataConnection, const QString &dbfConnection, int systemNumber, const QString &table,
              int tableNumber);

} // namespace SystemImport
