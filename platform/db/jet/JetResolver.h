// Writes the changed rows of a single-table select back to the metadata store.
//
// Rows are identified by the row key the select carried (the table's rowid);
// each change becomes one insert, update or delete with bound values and
// quoted names, and either applies whole or raises db::Error. Fields that
// are not columns of the table (computed ones) are not written. After an
// insert or update the row is read back by its key on the same connection,
// in the same savepoint as the write, so the data set gets what the store's
// triggers made of it (the counter drawn, logical and date values in their
// stored forms) or, when the read fails, the write is undone as well.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/Sqlite.h"

#include <QString>
#include <memory>
#include <vector>

namespace db::jet {

class JetResolver final : public Resolver {
public:
    // `columns` gives, per field of the result, its column in `table` (empty
    // for a field that has none).
    JetResolver(std::shared_ptr<sqlite::Database> database, QString table, std::vector<QString> columns);

    qint64 apply(const RowChange &change, std::vector<Value> *row) override;

private:
    qint64 write(const RowChange &change);
    void readBack(qint64 key, std::vector<Value> &row) const;

    std::shared_ptr<sqlite::Database> database;
    QString table;
    std::vector<QString> columns;
};

} // namespace db::jet
