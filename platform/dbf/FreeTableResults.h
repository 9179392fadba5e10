// Reads the rows of a statement of the free-table engine into a result, and
// tells what column each result column would be in a table of its own.
//
// A result column that is a plain column of a table (for a union, of its
// first select) takes that column's field description and reads its values
// as that column's kind: a D column gives QDate values, an L column bools.
// Any other column is computed: its description is the one of the column
// that inferredColumn() makes of its values, and its values stay as the
// engine gives them (qint64, double, QString, QByteArray).
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/Sqlite.h"
#include "platform/dbf/DbfVirtualTable.h"

#include <vector>

namespace dbf {

struct ResultSource {
    const TableBinding *table = nullptr; // null for a computed column
    int column = -1;                     // index into table->columns
};

struct FetchedRows {
    db::ResultSet result;              // without a resolver
    std::vector<ResultSource> sources; // per field
};

// The statement's result columns and where each comes from, before a row is read.
std::vector<ResultSource> resultSources(sqlite3_stmt *statement, const VirtualTables &tables, int count);

// With lastIsRecordKey the statement's last column holds the record number:
// it goes to rowKeys and is no field.
FetchedRows fetchRows(db::sqlite::Statement &statement, VirtualTables &tables, bool lastIsRecordKey);

// The column a free table would give a computed result column, FoxPro-like:
// texts C of the widest value's GBK bytes (at least 1; M beyond 254), any
// real number B, whole numbers I (N(20) beyond 32 bits), binary values G;
// a column without any value B. Always nullable.
Column inferredColumn(const QString &name, const std::vector<std::vector<db::Value>> &rows, size_t column);

} // namespace dbf
