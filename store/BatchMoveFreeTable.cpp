// The batch copier's free-table destination: the table is made by a create
// statement on the destination's connection, so the free-table engine
// decides what a definition may hold, and the rows are appended through the
// file layer in batches, converted to their columns as the engine's own
// inserts convert them.
#include "store/BatchMoveSink.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/SqlName.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/TableAppender.h"

#include <QRandomGenerator>

namespace {

// Records held before they are written: a few hundred kilobytes.
constexpr qint64 recordsPerWrite = 4096;

class FreeTableSink final : public BatchMoveSink {
public:
    explicit FreeTableSink(const QString &path) : columns(dbf::Table(path).columns()), appender(path)
    {
        converted.resize(columns.size());
    }

    void add(const std::vector<db::Value> &row) override
    {
        for (size_t i = 0; i < columns.size(); ++i)
            converted[i] = dbf::columnValue(columns[i], row[i]);
        appender.add(converted);
        if (appender.count() == recordsPerWrite)
            appender.write();
    }

    void finish() override { appender.write(); }

private:
    std::vector<dbf::Column> columns;
    dbf::TableAppender appender;
    std::vector<db::Value> converted;
};

// A table name that no table of the program has: free-table names are at
// most a file name, and the program's never start with "_bm".
QString scratchName()
{
    return QStringLiteral("_bm%1").arg(QRandomGenerator::global()->bounded(0x10000000u), 7, 16, QChar(u'0'));
}

} // namespace

std::unique_ptr<BatchMoveSink> newFreeTable(const QString &connectionString, const QString &table,
                                            const std::vector<DestinationColumn> &columns, bool replace)
{
    QStringList lines;
    for (const DestinationColumn &column : columns)
        lines << db::quotedName(column.name) + u' ' + column.type + (column.nullable ? QStringLiteral(" null") : QString());
    const QString body = QStringLiteral(" (") + lines.join(QStringLiteral(", ")) + u')';
    const db::Connection connection(connectionString);
    const QString scratch = db::quotedName(scratchName());
    connection.execute(QStringLiteral("create table ") + scratch + body);
    connection.execute(QStringLiteral("drop table ") + scratch);
    if (replace)
        connection.execute(QStringLiteral("drop table ") + db::quotedName(table));
    connection.execute(QStringLiteral("create table ") + db::quotedName(table) + body);
    const QString folder = db::ConnectionString::parse(connectionString).dataSource();
    return std::make_unique<FreeTableSink>(dbf::existingTablePath(folder, table));
}
