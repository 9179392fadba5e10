// Collect rows; see CollectStore.h.
#include "formula/CollectStore.h"

#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Transaction.h"
#include "store/RowKeys.h"


namespace collect {
namespace {

// Reads and writes the stored rows of summaries, and draws a free position for a new one. The two
// reading functions share one column list and one conversion from values to a row, so the order of
// the columns in the list and in the conversion must stay the same. Storing deletes the rows of
// the name and inserts the new one within a transaction.
CollectRow rowOf(const std::vector<db::Value> &values)
{
    // A null position is read as 0, which lies outside the range positions are drawn from.
    return {int(db::valueAsInteger(values.at(0), QStringLiteral("TableNumber"))), db::valueText(values.at(1)),
            db::valueText(values.at(2)), db::isNull(values.at(3)) ? 0 : values.at(3).toInt()};
}

// The trailing space separates the table name from the where clause each caller appends.
const QString rowColumns = QStringLiteral("select TableNumber, CollectTableName, Expression, CTPosition from Collect ");

} // namespace

std::optional<int> DrawPosition(const QString &connection, int systemNumber, const QString &name)
{
    // Rows under the same name are left out, so the position such a summary holds does not count
    // as taken when it is defined again.
    return RowKeys::DrawFreePosition(
        db::Connection(connection)
            .query(QStringLiteral("select CTPosition from Collect where SystemNumber = ? and CollectTableName <> ?"),
                   {systemNumber, name})
            .rows);
}

void StoreCollectRow(const QString &connection, int systemNumber, const CollectRow &row)
{
    const db::Connection store(connection);
    db::Transaction replacing(store);
    store.execute(QStringLiteral("delete from Collect where SystemNumber = ? and CollectTableName = ?"),
                  {systemNumber, row.name});
    store.execute(QStringLiteral("insert into Collect (SystemNumber, TableNumber, CollectTableName, Expression, "
                                 "ValueFieldS, ValueFormatS, CTPosition) values (?, ?, ?, ?, ?, ?, ?)"),
                  {systemNumber, row.tableNumber, row.name, row.expression, QString(), QString(), row.position});
    // The commit comes after both statements, so that the deletion is not kept without the new
    // row.
    replacing.commit();
}

std::vector<CollectRow> CollectRowsOf(const QString &connection, int systemNumber, int tableNumber)
{
    const db::ResultSet rows = db::Connection(connection).query(
        rowColumns + QStringLiteral("where SystemNumber = ? and TableNumber = ?"), {systemNumber, tableNumber});
    std::vector<CollectRow> collects;
    for (const auto &row : rows.rows)
        collects.push_back(rowOf(row));
    return collects;
}

std::optional<CollectRow> CollectRowNamed(const QString &connection, int systemNumber, const QString &name)
{
    const db::ResultSet rows = db::Connection(connection).query(
        rowColumns + QStringLiteral("where SystemNumber = ? and CollectTableName = ?"), {systemNumber, name});
    if (rows.rows.empty())
        return std::nullopt;
    // If several rows bear the name, the first one the store returns is taken; the query sets no
    // order.
    return rowOf(rows.rows.front());
}

} // namespace collect
