// A select prepared once and run per row; see PreparedSelect.h.
#include "platform/dbf/PreparedSelect.h"

#include "platform/db/Error.h"
#include "platform/dbf/FoxFunctions.h"
#include "platform/dbf/FoxTranslator.h"
#include "platform/dbf/FreeTableResults.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/TableLock.h"

namespace dbf {
namespace {

QueryPlan singleTableSelect(const QString &statement, PreparedSelect::Rows rows)
{
    FoxPlan planned = planFoxStatement(statement);
    auto *select = std::get_if<QueryPlan>(&planned);
    if (!select || select->intoTable)
        throw db::Error(QStringLiteral("只有不带 into table 的 select 语句可以预先准备。"));
    if (select->tables.size() != 1)
        throw db::Error(QStringLiteral("预先准备的 select 语句只能读一个表。"));
    if (rows == PreparedSelect::Rows::FirstOnly)
        select->sql += QStringLiteral(" LIMIT 1");
    return std::move(*select);
}

} // namespace

PreparedSelect::PreparedSelect(const QString &folder, const QString &statement, Rows rows)
    : folder(folder), plan(singleTableSelect(statement, rows)),
      database(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, QString()),
      virtualTables(database.handle())
{
    registerFoxFunctions(database.handle());
    open();
}

PreparedSelect::~PreparedSelect() { close(); }

void PreparedSelect::open()
{
    bound.emplace(virtualTables, database.handle(), folder, plan.tables, nullptr, false);
    const Table &table = *bound->binding(0).table;
    state = tableState(table.path());
    // The generation of the files just opened: replacements happen on the
    // thread that runs the engine's statements, so none came in between.
    generation = state->generation;
    statement.emplace(database.handle(), plan.sql);
    // Binding locked the table; between runs it stays open but unlocked, so
    // that writers and replacements in this or another program go on.
    bound->binding(0).table->unlock();
}

void PreparedSelect::close()
{
    statement.reset();
    bound.reset();
}

db::ResultSet PreparedSelect::run(const db::Parameters &parameters)
{
    if (state->generation != generation) {
        close();
        open();
    }
    // Locked for this run only; the lock reads the record count afresh.
    Table &table = *bound->binding(0).table;
    table.lockOpenFiles(LockMode::Shared);
    const struct Unlock {
        Table &table;
        ~Unlock() { table.unlock(); }
    } unlock{table};
    statement->reset();
    bindParameters(statement->handle(), plan.parameters, parameters);
    db::ResultSet rows = std::move(fetchRows(*statement, virtualTables, false).result);
    statement->reset();
    return rows;
}

} // namespace dbf
