// The provider of a free-table folder (Provider=VFPOLEDB.1;Data Source=<folder>):
// the FoxPro dialect's statements run on the folder's .dbf files.
//
// Each statement is planned (FoxTranslator.h). Queries and row changes run
// on one in-memory SQLite connection that knows the dialect's functions and
// shows the statement's tables as virtual tables (DbfVirtualTable.h), bound
// to their files for that statement only; table definitions, pack and
// "into table" are carried out on the files themselves. A statement either
// applies completely or raises db::Error and changes nothing.
//
// Rows of a select over a single table, of its columns only (no join,
// grouping, union or distinct), are identified by their record numbers and
// get a resolver (FreeTableResolver.h); other results are read-only.
//
// The catalog: tables() are the .dbf files of the folder by name (without
// the extension, in name order); columns() come from a table's header.
#pragma once

#include "platform/db/Provider.h"
#include "platform/db/Sqlite.h"
#include "platform/dbf/DbfVirtualTable.h"
#include "platform/dbf/FoxPlan.h"

#include <QString>
#include <memory>

namespace dbf {

class FreeTableProvider final : public db::Provider {
public:
    // Raises db::Error when the folder does not exist.
    explicit FreeTableProvider(const QString &folder);

    db::ResultSet query(const QString &sql, const db::Parameters &parameters) override;
    int execute(const QString &sql, const db::Parameters &parameters) override;
    QStringList tables() override;
    std::vector<db::ColumnInfo> columns(const QString &table) override;
    bool isStale() const override;

private:
    db::ResultSet select(const QueryPlan &plan, const db::Parameters &parameters);
    qint64 selectInto(const QueryPlan &plan, const db::Parameters &parameters);
    int change(const ChangePlan &plan, const db::Parameters &parameters);

    QString folder;
    db::sqlite::Database database;
    // Destroyed before the connection closes, which disconnects the virtual
    // tables; disconnecting touches nothing of this object.
    VirtualTables virtualTables;
};

} // namespace dbf
