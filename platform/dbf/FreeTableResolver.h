// Writes the changed rows of a single-table select back to the free table,
// by record number: the rows of such a select carry their record numbers as
// row keys, so no key column is needed.
//
// An update writes the changed fields into their record and a delete marks
// the record deleted; both refuse a record that is deleted by now or gone.
// An insert appends a record (the other columns empty, null where nullable)
// and returns its number. Values are converted to their columns as the
// engine's statements convert them, and the fields of the row are read back
// from the record as it was written (a text cut to its width, a number
// rounded to its decimals). Columns are found by name at every
// change, so a table altered in the meantime is written where its columns
// are now, or refused when one is gone.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/dbf/DbfTable.h"

#include <QString>
#include <vector>

namespace dbf {

// The engine SQL of a select (as the dialect's writer prints it) with the
// record number added as its last result column; empty when the select is
// not of a shape whose rows are records: one that uses DISTINCT, GROUP BY,
// HAVING or a compound (UNION, INTERSECT, EXCEPT) anywhere. Aggregates
// without GROUP BY are told by their columns, which are no plain columns
// (the caller checks that every column is one).
QString selectWithRecordKey(const QString &sql);

class FreeTableResolver final : public db::Resolver {
public:
    // columns: per field of the result, its column's name (empty for a
    // field that is no column of the table).
    FreeTableResolver(QString folder, QString table, std::vector<QString> columns);

    qint64 apply(const db::RowChange &change, std::vector<db::Value> *row) override;

private:
    void readBack(const Table &file, qint64 key, std::vector<db::Value> &row) const;

    QString folder;
    QString table;
    std::vector<QString> columns;
};

} // namespace dbf
