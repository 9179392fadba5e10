// Appends many records to a table in one write: what "insert" statements
// and "insert ... select" need, where dbf::Table::append writes and stamps
// the header once per record.
//
// add() encodes a record at once (refusing, with db::Error, a value its
// column cannot take, before anything is written); write() then, under the
// table's exclusive lock, stores the memo data, writes all records with the
// end mark in one write, and only then the header's record count and date,
// the same order Table::append keeps: a crash before the count leaves the
// table as it was. A table whose columns changed between add() and write()
// (another connection altered it) is refused.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/OpenTable.h"
#include "platform/dbf/TableLock.h"

#include <QByteArray>
#include <sqlcipher/sqlite3.h>

#include <memory>
#include <span>
#include <vector>

namespace dbf {

class TableAppender {
public:
    explicit TableAppender(const QString &tablePath);

    // values parallel to the table's columns, converted to them.
    void add(const std::vector<db::Value> &values);
    // values parallel to the table's columns as the free-table engine's SQL
    // holds them, converted as FreeTableValues.h converts them.
    void add(std::span<sqlite3_value *const> values);
    qint64 count() const { return added; }
    void write();

private:
    struct PendingMemo {
        qint64 record; // index among the added records
        int column;
        db::Value value;
    };

    template <typename Values>
    void addRecord(const Values &values);

    QString path;
    std::shared_ptr<TableState> state;
    std::shared_ptr<OpenTable> files; // the layout the records were encoded for
    QByteArray blank;
    QByteArray records;
    std::vector<PendingMemo> memos;
    qint64 added = 0;
};

} // namespace dbf
