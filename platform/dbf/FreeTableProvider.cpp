// The free-table folder's provider; see FreeTableProvider.h.
#include "platform/dbf/FreeTableProvider.h"

#include "platform/db/Error.h"
#include "platform/dbf/FoxFunctions.h"
#include "platform/dbf/FoxTranslator.h"
#include "platform/dbf/FreeTableCatalog.h"
#include "platform/dbf/FreeTableDefinition.h"
#include "platform/dbf/FreeTableResolver.h"
#include "platform/dbf/FreeTableResults.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/SelectInto.h"
#include "platform/dbf/SqliteColumnNames.h"
#include "platform/dbf/StatementTables.h"

#include <QFileInfo>

#include <cstring>
#include <optional>

namespace dbf {
namespace {

// Hands its argument back so that the constructor can run the check inside its initializer list,
// before the connection is opened.
const QString &existingFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        throw db::Error(QStringLiteral("无法打开数据库“%1”：文件夹不存在。").arg(folder));
    return folder;
}

// Every field a plain column of the one table, and the last column its rowid.
bool rowsAreRecords(sqlite3_stmt *statement, const FetchedRows &fetched, const TableBinding &table)
{
    // A computed column has a null table and fails here as well, so an aggregate such as COUNT(*)
    // never passes as a record.
    for (const ResultSource &source : fetched.sources) {
        if (source.table != &table)
            return false;
    }
    // The sources leave out the added key, so their count is the key's zero-based index: with
    // three fields the key is column 3. The origin name is null when that column is an expression.
    const char *key = sqlite3_column_origin_name(statement, int(fetched.sources.size()));
    return key && std::strcmp(key, "rowid") == 0;
}

// The statement of the engine's SQL. SQLite names the columns in its
// complaints by their marked names (SqliteColumnNames.h); the program's
// error box names them as the statement wrote them.
db::sqlite::Statement prepared(sqlite3 *connection, const QString &sql)
{
    try {
        return db::sqlite::Statement(connection, sql);
    } catch (const db::Error &error) {
        throw db::Error(withoutNameMarks(error.message()));
    }
}

} // namespace

FreeTableProvider::FreeTableProvider(const QString &folder)
    : folder(existingFolder(folder)),
      database(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, QString()),
      virtualTables(database.handle())
{
    // SQLite resolves function names when it prepares a statement, so the functions must be
    // registered before the first one is prepared.
    registerFoxFunctions(database.handle());
}

db::ResultSet FreeTableProvider::query(const QString &sql, const db::Parameters &parameters)
{
    const FoxPlan plan = planFoxStatement(sql);
    const auto *selectPlan = std::get_if<QueryPlan>(&plan);
    if (!selectPlan)
        throw db::Error(QStringLiteral("这条语句不返回数据。"));
    // The rows go to the new table, so the caller gets an empty result without fields.
    if (selectPlan->intoTable) {
        selectInto(*selectPlan, parameters);
        return {};
    }
    return select(*selectPlan, parameters);
}

int FreeTableProvider::execute(const QString &sql, const db::Parameters &parameters)
{
    const FoxPlan plan = planFoxStatement(sql);
    if (const auto *selectPlan = std::get_if<QueryPlan>(&plan)) {
        if (selectPlan->intoTable)
            return int(selectInto(*selectPlan, parameters));
        // The select is still read to its end, so its errors reach the caller; only the rows are
        // dropped, and no row counts as changed.
        select(*selectPlan, parameters);
        return 0;
    }
    if (const auto *changePlan = std::get_if<ChangePlan>(&plan))
        return change(*changePlan, parameters);
    runDefinition(folder, plan);
    return 0;
}

db::ResultSet FreeTableProvider::select(const QueryPlan &plan, const db::Parameters &parameters)
{
    sqlite3 *connection = database.handle();
    // Declared before the statements, so it is destroyed after them: a statement is finalized
    // while its tables are still bound.
    const StatementTables bound(virtualTables, connection, folder, plan.tables, nullptr, false);
    if (plan.tables.size() == 1) {
        const TableBinding &table = bound.binding(0);
        const QString keyed = selectWithRecordKey(plan.sql);
        std::optional<db::sqlite::Statement> statement;
        try {
            // An empty text leaves the optional unset, which leads to the plain run below just as
            // a failed prepare does.
            if (!keyed.isEmpty())
                statement.emplace(connection, keyed);
        } catch (const db::Error &) {
            // Not a select whose rows are records after all; it runs as written below.
        }
        if (statement) {
            bindParameters(statement->handle(), plan.parameters, parameters);
            // The rows are read once for both outcomes. If they turn out not to be records, only
            // their keys are discarded and the result stays without a resolver.
            FetchedRows fetched = fetchRows(*statement, virtualTables, true);
            if (rowsAreRecords(statement->handle(), fetched, table)) {
                std::vector<QString> columns;
                // These are the table's own column names, not the names the select gives its
                // results, so a renamed field is still written to the right column.
                for (const ResultSource &source : fetched.sources)
                    columns.push_back(table.columns[size_t(source.column)].name);
                fetched.result.resolver =
                    std::make_shared<FreeTableResolver>(folder, plan.tables[0].name, std::move(columns));
            } else {
                fetched.result.rowKeys.clear();
            }
            return std::move(fetched.result);
        }
    }
    // Errors of a select that cannot be prepared with the key come from here, so they concern the
    // statement without the added column.
    db::sqlite::Statement statement = prepared(connection, plan.sql);
    bindParameters(statement.handle(), plan.parameters, parameters);
    return std::move(fetchRows(statement, virtualTables, false).result);
}

qint64 FreeTableProvider::selectInto(const QueryPlan &plan, const db::Parameters &parameters)
{
    FetchedRows fetched;
    {
        // The inner block finalizes the statement and ends the bindings before the new table is
        // written. By then every row is in memory.
        const StatementTables bound(virtualTables, database.handle(), folder, plan.tables, nullptr, false);
        db::sqlite::Statement statement = prepared(database.handle(), plan.sql);
        bindParameters(statement.handle(), plan.parameters, parameters);
        fetched = fetchRows(statement, virtualTables, false);
    }
    return writeIntoTable(folder, plan.intoTable->name, fetched);
}

int FreeTableProvider::change(const ChangePlan &plan, const db::Parameters &parameters)
{
    sqlite3 *connection = database.handle();
    // Unlike the selects, a change names its target among the tables; the last argument is true
    // for an update only.
    const StatementTables bound(virtualTables, connection, folder, plan.tables, &plan.target,
                                plan.kind == ChangePlan::Kind::Update);
    db::sqlite::Statement statement = prepared(connection, plan.sql);
    bindParameters(statement.handle(), plan.parameters, parameters);
    // The changes happen while the statement is stepped, so it must run until it is done, although
    // there are no rows to read.
    while (virtualTables.step(statement)) {
    }
    return sqlite3_changes(connection);
}

QStringList FreeTableProvider::tables() { return folderTables(folder); }

std::vector<db::ColumnInfo> FreeTableProvider::columns(const QString &table) { return tableColumns(folder, table); }

bool FreeTableProvider::isStale() const { return !QFileInfo(folder).isDir(); }

} // namespace dbf
