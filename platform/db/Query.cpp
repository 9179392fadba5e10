// Queries on a connection; see Query.h.
#include "platform/db/Query.h"

#include "platform/db/Error.h"

namespace db {

// Holds a connection source and a statement, and turns to the store only in execSQL() and
// internalOpen(), which both go through connection(). The setters close the data set before
// changing anything, so no open rows outlast the settings they came from.
void Query::setConnectionString(const QString &text)
{
    close();
    connectionText = text;
    // connection() prefers a given Connection, so keeping it would make the new text ineffective.
    given.reset();
}

void Query::setConnection(const Connection &connection)
{
    close();
    given = connection;
}

void Query::setSQL(const QString &text)
{
    close();
    statement = text;
    values = Parameters();
}

int Query::execSQL()
{
    if (statement.trimmed().isEmpty())
        throw Error(QStringLiteral("查询没有 SQL 语句。"));
    return connection().execute(statement, values);
}

void Query::internalOpen()
{
    if (statement.trimmed().isEmpty())
        throw Error(QStringLiteral("查询没有 SQL 语句。"));
    setResult(connection().query(statement, values));
}

Connection Query::connection() const
{
    if (given)
        return *given;
    if (connectionText.isEmpty())
        throw Error(QStringLiteral("查询没有连接字符串。"));
    return Connection(connectionText);
}

} // namespace db
