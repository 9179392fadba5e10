// Appends many records to a table in one write: what "insert" statements
// and "insert ... select" need, where dbf::Table::append writes and stamps
// the header once per record.
//
// add() encodes a record at once (refusing, with db::Error, a value its
// column cannot take, before anything is written); write() then stores the
// memo data, writes all records with the end mark in one write, and only
// then the header's record count and date (Table::appendBatch), under the
// table's locks: a crash before the count leaves the table as it was. A
// table whose columns changed between add() and write() (another
// connection altered it) is refused.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfTable.h"

#include <QByteArray>
#include <sqlcipher/sqlite3.h>

#include <span>
#include <vector>

namespace dbf {

class TableAppender {
public:
    // Encodes for the table at tablePath; write() opens it for each write.
    explicit TableAppender(const QString &tablePath);
    // Encodes for the table's columns as they are now (a statement's table,
    // whose lock keeps them).
    explicit TableAppender(const Table &table);

    // values parallel to the table's columns, converted to them.
    void add(const std::vector<db::Value> &values);
    // values parallel to the table's columns as the free-table engine's SQL
    // holds them, converted as FreeTableValues.h converts them.
    void add(std::span<sqlite3_value *const> values);
    qint64 count() const { return added; }
    // Into the table at the path, or into table.
    void write();
    void write(Table &table);

private:
    template <typename Values>
    void addRecord(const Values &values);

    QString path;
    TableLayout layout; // the layout the records are encoded for
    QByteArray blank;
    QByteArray records;
    std::vector<Table::PendingMemo> memos;
    qint64 added = 0;
};

} // namespace dbf
