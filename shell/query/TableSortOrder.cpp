// The TableSort rows of a data table; see TableSortOrder.h.
#include "shell/query/TableSortOrder.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace TableSortOrder {

// A table's sort order is kept as TableSort rows holding field numbers, while callers work with
// field names; the lookups on IM translate between the two. Read() turns stored rows into keys,
// UnknownField() checks edited keys, Write() stores them and SortText() renders the same keys for
// a data set's sort. UnknownField() has to run before Write(), which looks the numbers up again
// without testing them. Each call opens its own connection from the connection string, and no
// state is held between calls.
QStringList FieldNames(const QString &connection, int systemNumber, int tableNumber)
{
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select [Field_Name] from [TableField] where [SystemNumber] = ? and [TableNumber] = ? "
                       "order by [FieldOrder]"),
        {systemNumber, tableNumber});
    QStringList names;
    for (const std::vector<db::Value> &row : rows.rows)
        names << row.at(0).toString();
    return names;
}

std::vector<SortKeyChoice> Read(const QString &connection, int systemNumber, int tableNumber)
{
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select [FieldNumber], [SortType] from [TableSort] where [SystemNumber] = ? and "
                       "[TableNumber] = ?"),
        {systemNumber, tableNumber});
    std::vector<SortKeyChoice> keys;
    for (const std::vector<db::Value> &row : rows.rows) {
        // Rows past the third are ignored, which bounds the positions a caller has to fill.
        if (keys.size() == 3)
            break;
        // Only the exact text ASC reads as ascending; any other stored value counts as descending.
        keys.push_back({Unit_Initialize::IM->GetFieldName(connection, systemNumber, tableNumber, row.at(0).toInt()),
                        row.at(1).toString() != QLatin1String("ASC")});
    }
    return keys;
}

// Field number 0 is the lookup's answer for an unknown name. An empty key list passes, as there is
// nothing to refuse.
std::optional<QString> UnknownField(const QString &connection, int systemNumber, int tableNumber,
                                    const std::vector<SortKeyChoice> &keys)
{
    for (const SortKeyChoice &key : keys)
        if (Unit_Initialize::IM->GetFieldNumber(connection, systemNumber, tableNumber, key.fieldName) == 0)
            return key.fieldName;
    return std::nullopt;
}

void Write(const QString &connection, int systemNumber, int tableNumber, const std::vector<SortKeyChoice> &keys)
{
    const db::Connection store(connection);
    // The transaction is opened on the same connection object that runs the statements below, so
    // the delete and the inserts belong to it.
    db::Transaction replacement(store);
    store.execute(QStringLiteral("delete from [TableSort] where [SystemNumber] = ? and [TableNumber] = ?"),
                  {systemNumber, tableNumber});
    // Rows go in by key order, first key first. An empty list inserts nothing, so the delete alone
    // clears the stored order.
    for (const SortKeyChoice &key : keys)
        store.execute(QStringLiteral("insert into [TableSort] ([SystemNumber], [TableNumber], [FieldNumber], "
                                     "[SortType]) values (?, ?, ?, ?)"),
                      {systemNumber, tableNumber,
                       Unit_Initialize::IM->GetFieldNumber(connection, systemNumber, tableNumber, key.fieldName),
                       key.descending ? QStringLiteral("DESC") : QStringLiteral("ASC")});
    // Reached only after the last insert; an exception from a lookup or a statement skips the
    // commit.
    replacement.commit();
}

QString SortText(const std::vector<SortKeyChoice> &keys)
{
    QStringList items;
    for (const SortKeyChoice &key : keys)
        items << key.fieldName + (key.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return items.join(u',');
}

} // namespace TableSortOrder
