// The row changes one statement makes to one table, held back until the
// statement has run to its end.
//
// The virtual table collects here what SQLite asks it to insert, update and
// delete, with every value already converted to its column and checked, so
// a statement that fails on any row has written nothing, and a statement
// that reads the table it writes ("insert into T select ... from T") sees
// the table as it was. apply() then writes them through the table: deletes,
// updates, then the appends in the order they came, in one write
// (TableAppender.h). Only a failing write of the file itself can stop
// apply() half way.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"

#include <optional>
#include <span>
#include <vector>

namespace dbf {

class TableChanges {
public:
    // values as the engine's SQL holds them, parallel to the columns of
    // table, converted to them (FreeTableValues.h); throws db::Error for one
    // that its column cannot take.
    void insert(const Table &table, std::span<sqlite3_value *const> values);
    void update(qint64 record, std::vector<int> columns, std::vector<db::Value> values);
    void remove(qint64 record) { deletes.push_back(record); }

    qint64 insertCount() const { return appender ? appender->count() : 0; }
    bool isEmpty() const { return insertCount() == 0 && updates.empty() && deletes.empty(); }
    void apply(Table &table);
    void clear();

private:
    struct Update {
        qint64 record;
        std::vector<int> columns;
        std::vector<db::Value> values;
    };
    std::optional<TableAppender> appender;
    std::vector<Update> updates;
    std::vector<qint64> deletes;
};

} // namespace dbf
