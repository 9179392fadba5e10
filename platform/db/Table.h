// A data set over every row of one table of a store, named by the table's
// name: what the batch copier reads from and writes to.
//
// Opening runs "select * from `name`" on the table's connection, so the rows
// come in the order the store returns them and can be written back through
// the store's resolver like those of any single-table query. The name is
// checked and quoted (SqlName.h); the statement is never written by hand.
#pragma once

#include "platform/db/Query.h"

#include <QString>

namespace db {

class Table : public Query {
public:
    Table() = default;
    explicit Table(const QString &connectionString) : Query(connectionString) {}

    // Changing the name closes the table.
    void setTableName(const QString &name);
    const QString &tableName() const { return name; }

protected:
    void internalOpen() override;

private:
    QString name;
};

} // namespace db
