// Reads the rows of a prepared select of the metadata store into a result.
//
// Field kinds come from the columns' declared types (JetColumnType.h), worked
// out once per column before the first row; a computed column has no
// declaration and takes its kind from the values it returned. Values arrive
// in the types of Value.h: logical columns as bool, integer columns as
// qint64, number columns as double, texts as QString, date columns as QDate,
// time columns as QTime, date-time columns as QDateTime. A stored value that
// does not fit its column's kind (a text in a number column) arrives as it is
// stored rather than being lost.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/Sqlite.h"

#include <QString>
#include <vector>

namespace db::jet {

struct FetchedRows {
    ResultSet result;             // without a resolver
    std::vector<QString> columns; // per field, its column in `table`; empty when computed or from elsewhere
};

// `table` is the table whose columns can be written back (empty for none).
// With `hasRowKey` the statement's last column is the row key: it goes to
// result.rowKeys and is not a field.
FetchedRows fetchRows(sqlite::Statement &statement, const QString &table, bool hasRowKey);

// The values of the statement's current row, each column read by its
// declared type as fetchRows() reads it: a row read back after a write
// matches the rows the select gave.
std::vector<Value> currentRow(sqlite3_stmt *statement);

} // namespace db::jet
