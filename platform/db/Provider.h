// The seam between connections and the stores behind them.
//
// A provider runs one dialect's statements on one store. It is used by one
// thread at a time (connections are pooled per thread); results are fetched
// whole and never cached. A statement either applies completely or raises
// db::Error and leaves the store as it was.
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/Error.h"
#include "platform/db/Parameters.h"
#include "platform/db/ResultSet.h"

#include <QStringList>
#include <vector>

namespace db {

enum class TransactionStep { Begin, Commit, Rollback };

class Provider {
public:
    virtual ~Provider() = default;

    // Runs a statement that returns rows.
    virtual ResultSet query(const QString &sql, const Parameters &parameters) = 0;
    // Runs a statement for its effect; returns the rows it inserted, changed
    // or deleted (0 for other statements).
    virtual int execute(const QString &sql, const Parameters &parameters) = 0;

    // The store's tables, in the order they were made.
    virtual QStringList tables() = 0;
    // The columns of one table, in order; db::Error when there is no such table.
    virtual std::vector<ColumnInfo> columns(const QString &table) = 0;

    // True when the store this provider opened is no longer the one its data
    // source names (the file was replaced or removed); the pool then opens
    // the data source again.
    virtual bool isStale() const = 0;

    // The steps of db::Transaction: Begin opens a transaction, nested in one
    // already open; Commit keeps and Rollback takes back the statements since
    // the matching Begin. A store without transactions refuses Begin.
    virtual void transaction(TransactionStep)
    {
        throw Error(QStringLiteral("这种数据库不支持事务。"));
    }
};

} // namespace db
