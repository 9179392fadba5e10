// Writes the changed rows of a single-table select back to the metadata store.
//
// Rows are identified by the row key the select carried (the table's rowid);
// each change becomes one insert, update or delete with bound values and
// quoted names, and either applies whole or raises db::Error. Fields that
// are not columns of the table (computed ones) are not written.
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

    qint64 apply(const RowChange &change) override;

private:
    std::shared_ptr<sqlite::Database> database;
    QString table;
    std::vector<QString> columns;
};

} // namespace db::jet
