// The lookups of one calculation. A calculation that evaluates its formulas
// row after row keeps a Run for as long as it goes on; while one lives on the
// thread, the lookups of the formula functions keep what they prepared for
// the next row: the connection to the free tables, the column lists of the
// tables they read, and their statements of a fixed text, prepared once with
// their table open (dbf::PreparedSelect). Results are never kept: every
// lookup asks the tables again. Without a run a lookup prepares everything
// for itself, as suits a single evaluation (the formula editor's trial).
//
// Keep a run for one calculation only: its column lists do not follow a
// table altered while it lives, and its open tables do not see another
// program's replacement of their files. Runs nest; the outermost one owns
// what is kept. A lookup for another free-table folder than the one the run
// kept things for (another system opened) starts the run afresh.
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/ResultSet.h"
#include "platform/dbf/PreparedSelect.h"

#include <QString>
#include <memory>
#include <vector>

namespace FormulaLookup {

struct RunState;

class Run {
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

private:
    std::unique_ptr<RunState> owned; // null for a run inside another
};

// What a lookup takes from the running calculation, or makes for itself
// without one, on the open system's folder (Unit_Initialize::DbfConnStr).
db::Connection freeTables();
// The table's columns; db::Error "表“X”不存在。" when there is no such table.
// Valid until the next call on the thread.
const std::vector<db::ColumnInfo> &columnsOf(const QString &table);
// The rows of a select whose text is the same for every row, only its
// parameters changing; with FirstOnly at least the first row.
db::ResultSet fixedSelectRows(const QString &sql, const db::Parameters &parameters,
                              dbf::PreparedSelect::Rows rows);

} // namespace FormulaLookup
