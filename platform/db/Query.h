// A data set over the rows of one statement on a connection.
//
// The query names its store by a connection string (or is given a
// Connection), holds its statement text and parameters, and asks the store
// again at every open() and requery(): nothing but the statement and the
// parameters is kept between two openings. A select over a single table can
// be edited: posts and deletes reach the store through the result's resolver,
// at once in immediate mode, at updateBatch() in batch-optimistic mode.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Parameters.h"

#include <QString>
#include <optional>

namespace db {

class Query : public DataSet {
public:
    Query() = default;
    explicit Query(const QString &connectionString) : connectionText(connectionString) {}

    // Changing the store or the statement closes the query; a new statement
    // starts with no parameter values.
    void setConnectionString(const QString &text);
    const QString &connectionString() const { return connectionText; }
    void setConnection(const Connection &connection);

    void setSQL(const QString &text);
    const QString &sql() const { return statement; }

    // The value of the parameter ":name" (name without the colon), to read or set.
    Value &parameter(const QString &name) { return values[name]; }
    // All values, for statements with "?" parameters.
    Parameters &parameters() { return values; }

    // Runs the statement for its effect; returns the rows it inserted,
    // changed or deleted. The data set's own rows stay as they are.
    int execSQL();

protected:
    void internalOpen() override;
    // The store the query runs on: the given connection, else one on the
    // connection string; db::Error when it has neither.
    Connection connection() const;

private:
    QString connectionText;
    std::optional<Connection> given;
    QString statement;
    Parameters values;
};

} // namespace db
