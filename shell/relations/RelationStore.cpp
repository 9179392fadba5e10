// The stored relations of a master table; see RelationStore.h.
#include "shell/relations/RelationStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <functional>

namespace RelationStore {

namespace {

qint32 numberAt(const std::vector<db::Value> &row, size_t column) { return row.at(column).toInt(); }

// The store's pooled connection is the one every statement on this string
// uses, so the statements of work run inside the transaction.
void inTransaction(const db::Connection &store, const std::function<void()> &work)
{
    store.execute(QStringLiteral("begin transaction"));
    try {
        work();
        store.execute(QStringLiteral("commit transaction"));
    } catch (...) {
        // The engine has already rolled back after some failures, and then
        // refuses the rollback; the first error is the one to report.
        try {
            store.execute(QStringLiteral("rollback transaction"));
        } catch (const db::Error &) {
        }
        throw;
    }
}

} // namespace

std::vector<KeyPair> ReadKeyPairs(const QString &dataConnection, qint32 systemNumber, qint32 masterTable)
{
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
    for (const std::vector<db::Value> &row : rows.rows)
        rules.push_back({numberAt(row, 0), numberAt(row, 1), numberAt(row, 2), numberAt(row, 3), numberAt(row, 4)});
    return rules;
}

void ReplaceKeyPairs(const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                     const std::vector<KeyPair> &pairs)
{
    const db::Connection store(dataConnection);
    inTransaction(store, [&] {
        store.execute(QStringLiteral("delete * from [RelatingTable] where [SystemNumber] = ? and [MasterTableID] = ?"),
                      {systemNumber, masterTable});
        for (const KeyPair &pair : pairs)
            store.execute(QStringLiteral("insert into [RelatingTable] ([SystemNumber], [MasterTableID], "
                                         "[MasterFieldID], [DetailTableID], [DetailFieldID], [AutoInsert]) "
                                         "values (?, ?, ?, ?, ?, ?)"),
                          {systemNumber, masterTable, pair.masterField, pair.detailTable, pair.detailField,
                           pair.autoInsert});
    });
}

void ReplaceCascadeRules(const QString &dataConnection, qint32 systemNumber, qint32 masterTable,
                         const std::vector<CascadeRule> &rules)
{
    const db::Connection store(dataConnection);
    inTransaction(store, [&] {
        store.execute(
            QStringLiteral("delete * from [RelatingUpdate] where [SystemNumber] = ? and [MasterTableID] = ?"),
            {systemNumber, masterTable});
        for (const CascadeRule &rule : rules)
            store.execute(QStringLiteral("insert into [RelatingUpdate] ([SystemNumber], [MasterTableID], "
                                         "[MasterFieldID], [DetailTableID], [DetailFieldID], [UpdateResult], "
                                         "[DeleteResult]) values (?, ?, ?, ?, ?, ?, ?)"),
                          {systemNumber, masterTable, rule.masterField, rule.detailTable, rule.detailField,
                           rule.updateResult, rule.deleteResult});
    });
}

} // namespace RelationStore
