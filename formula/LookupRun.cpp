// The lookups' run of one calculation; see LookupRun.h.
#include "formula/LookupRun.h"

#include "platform/db/ConnectionString.h"
#include "platform/text/AsciiCase.h"
#include "store/Unit_Initialize.h"

#include <map>
#include <optional>

namespace FormulaLookup {

// Gives the lookups of a calculation one place to reuse what they prepare. The outermost Run on a
// thread creates the state and publishes it through a thread-local pointer; the three functions
// below reach it through currentRun, which empties it first when the open system's folder has
// changed. Without a run they go to a fresh connection. Connection, column lists and statements
// are filled on first use, so a run that looks nothing up opens nothing.
struct RunState {
    QString connectionString; // what the rest was kept for
    std::optional<db::Connection> connection;
    std::map<QString, std::vector<db::ColumnInfo>> columns;                // by ASCII-folded table name
    std::map<std::pair<QString, dbf::PreparedSelect::Rows>, std::unique_ptr<dbf::PreparedSelect>> statements;
};

namespace {

thread_local RunState *activeRun = nullptr;

// The running calculation's state for the open system's folder; null
// without a run.
RunState *currentRun()
{
    // Compared at every access, so switching systems needs no notice to the run; the state object
    // itself stays, only its contents go.
    if (activeRun && activeRun->connectionString != Unit_Initialize::DbfConnStr) {
        activeRun->statements.clear();
        activeRun->columns.clear();
        activeRun->connection.reset();
        activeRun->connectionString = Unit_Initialize::DbfConnStr;
    }
    return activeRun;
}

} // namespace

Run::Run()
{
    // A nested run leaves owned null, which is how its destructor knows not to end the outer run.
    if (activeRun)
        return;
    owned = std::make_unique<RunState>();
    owned->connectionString = Unit_Initialize::DbfConnStr;
    activeRun = owned.get();
}

Run::~Run()
{
    if (owned)
        activeRun = nullptr;
}

db::Connection freeTables()
{
    RunState *run = currentRun();
    if (!run)
        return db::Connection(Unit_Initialize::DbfConnStr);
    if (!run->connection)
        run->connection.emplace(run->connectionString);
    return *run->connection;
}

const std::vector<db::ColumnInfo> &columnsOf(const QString &table)
{
    RunState *run = currentRun();
    if (!run) {
        // The reference handed out needs a home; the next call without a run overwrites it.
        thread_local std::vector<db::ColumnInfo> last;
        last = freeTables().columns(table);
        return last;
    }
    const QString key = text::asciiLower(table);
    auto found = run->columns.find(key);
    // A failing columns call leaves no entry behind, so the next lookup asks again. Map entries do
    // not move when others are added.
    if (found == run->columns.end())
        found = run->columns.emplace(key, freeTables().columns(table)).first;
    return found->second;
}

db::ResultSet fixedSelectRows(const QString &sql, const db::Parameters &parameters, dbf::PreparedSelect::Rows rows)
{
    RunState *run = currentRun();
    if (!run)
        return freeTables().query(sql, parameters);
    // The mode belongs to the key: one text asked for in two modes gets two statements.
    const std::pair key(sql, rows);
    auto found = run->statements.find(key);
    if (found == run->statements.end()) {
        const db::ConnectionString folder = db::ConnectionString::parse(run->connectionString);
        if (folder.provider() != db::ProviderKind::FreeTable)
            return freeTables().query(sql, parameters);
        found = run->statements.emplace(key, std::make_unique<dbf::PreparedSelect>(folder.dataSource(), sql, rows))
                    .first;
    }
    return found->second->run(parameters);
}

} // namespace FormulaLookup
