// The stored relations of a master table; see RelationStore.h.
#include "shell/relations/RelationStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QStringList>

namespace RelationStore {

namespace {

// Reads and replaces the key pairs (RelatingTable) and cascade rules (RelatingUpdate) stored for
// one master table of one system number. The Read functions turn result rows into structs by
// column position; the Replace functions turn structs into rows and leave the writing to
// replaceRows. A replace swaps the whole set, so a caller that changes one entry must pass all the
// others again.
qint32 numberAt(const std::vector<db::Value> &row, size_t column) { return row.at(column).toInt(); }

// Deletes the master's rows of the table and inserts the new ones in their
// order, all or nothing. Each row holds the master field, the detail table
// and field, and the values of the table's own columns.
void replaceRows(const QString &dataConnection, qint32 systemNumber, qint32 masterTable, const QString &table,
                 const QStringList &ownColumns, const std::vector<std::vector<db::Value>> &rows)
{
    // These five columns come first in both tables. The values bound below must follow the same
    // order, with the table's own columns last.
    QStringList columns{QStringLiteral("[SystemNumber]"), QStringLiteral("[MasterTableID]"),
                        QStringLiteral("[MasterFieldID]"), QStringLiteral("[DetailTableID]"),
                        QStringLiteral("[DetailFieldID]")};
    for (const QString &column : ownColumns)
        columns << u'[' + column + u']';
    // One placeholder for each column: with AutoInsert there are six, one "?" and five times ",
    // ?". Names cannot be bound as parameters, so table and columns go in as text; the callers
    // here pass fixed names.
    const QString insert = QStringLiteral("insert into [%1] (%2) values (?%3)")
                               .arg(table, columns.join(QStringLiteral(", ")),
                                    QStringLiteral(", ?").repeated(columns.size() - 1));
    const db::Connection store(dataConnection);
    db::Transaction replacement(store);
    // Has to run before the inserts, since the new rows carry the same two numbers and would be
    // deleted with the old ones. With an empty list this is the only statement, and the master is
    // left without rows.
    store.execute(QStringLiteral("delete * from [%1] where [SystemNumber] = ? and [MasterTableID] = ?").arg(table),
                  {systemNumber, masterTable});
    for (const std::vector<db::Value> &row : rows) {
        // Started anew for each row with the two numbers all rows share; the row's own values are
        // then added behind them.
        db::Parameters values{systemNumber, masterTable};
        for (const db::Value &value : row)
            values.add(value);
        store.execute(insert, values);
    }
    replacement.commit();
}

} // namespace

std::vector<KeyPair> ReadKeyPairs(const QString &dataConnection, qint32 systemNumber, qint32 masterTable)
{
    // The select order fixes the indexes used below, 0 to 3. No sort order is asked for, so
    // callers should not rely on the order of the pairs.
    const db::ResultSet rows = db::Connection(dataConnection)
                                   .query(QStringLiteral("select [MasterFieldID], [DetailTableID], [DetailFieldID], "
                                                         "[AutoInsert] from [RelatingTable] "
                                                         "where [SystemNumber] = ? and [MasterTableID] = ?"),
                                          {systemNumber, masterTable});
    std::vector<KeyPair> pairs;
    for (const std::vector<db::Value> &row : rows.rows)
        pairs.push_back({numberAt(row, 0), numberAt(row, 1), numberAt(row, 2), row.at(3).toBool()});
    return pairs;
}

std::vector<CascadeRule> ReadCascadeRules(const QString &dataConnection, qint32 systemNumber, qint32 masterTable)
{
    const db::ResultSet rows =
        db::Connection(dataConnection)
            .query(QStringLiteral("select [MasterFieldID], [DetailTableID], [DetailFieldID], [UpdateResult], "
                                  "[DeleteResult] from [RelatingUpdate] "
                                  "where [SystemNumber] = ? and [MasterTableID] = ?"),
                   {systemNumber, masterTable});
    std::vector<CascadeRule> rules;
    // Columns 3 and 4 are the update and the delete code. They are passed on as stored, without a
    // check that they belong to a known kind.
    for (const std::vector<db::Value> &row : rows.rows)
        rules.push_back({numberAt(row, 0), numberAt(row, 1), numberAt(row, 2), numberAt(row, 3), numberAt(row, 4)});
    return rules;
}

void ReplaceKeyPairs(const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                     const std::vector<KeyPair> &pairs)
{
    std::vector<std::vector<db::Value>> rows;
    // Each row starts at the master field, because replaceRows supplies the system number and
    // master table itself. The order must match its fixed columns, then AutoInsert.
    for (const KeyPair &pair : pairs)
        rows.push_back({pair.masterField, pair.detailTable, pair.detailField, pair.autoInsert});
    replaceRows(dataConnection, systemNumber, masterTable, QStringLiteral("RelatingTable"),
                {QStringLiteral("AutoInsert")}, rows);
}

void ReplaceCascadeRules(const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                         const std::vector<CascadeRule> &rules)
{
    std::vector<std::vector<db::Value>> rows;
    for (const CascadeRule &rule : rules)
        rows.push_back({rule.masterField, rule.detailTable, rule.detailField, rule.updateResult, rule.deleteResult});
    // The names stand in the same order as the two codes at the end of each row; changing one
    // order alone would store update codes as delete codes.
    replaceRows(dataConnection, systemNumber, masterTable, QStringLiteral("RelatingUpdate"),
                {QStringLiteral("UpdateResult"), QStringLiteral("DeleteResult")}, rows);
}

} // namespace RelationStore
