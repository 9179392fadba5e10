// A select of the free-table dialect that is asked again and again with new
// parameter values, as a calculation asks its lookup once for every row:
// planned and prepared once, its table opened once, then run as often as
// needed.
//
// Promises:
// - Every run reads the file as it is then: the records appended since the
//   last run are seen, and a table that this process has packed, rewritten
//   or altered in between is opened anew (the statement prepared again).
//   Nothing of one run's result is kept for the next.
// - The table's files stay open while the object lives, locked (shared)
//   only while a run reads them, so a replacement of the files by another
//   program is seen only by a new object: keep one for one calculation, not
//   longer.
// - Only selects of one table: a join would need copies of its tables, which
//   would not follow the files between two runs.
// Errors (syntax, a missing table, a select of more tables, a statement that
// is no select, an "into table") raise db::Error when it is made; run raises
// the engine's errors.
#pragma once

#include "platform/db/Parameters.h"
#include "platform/db/ResultSet.h"
#include "platform/db/Sqlite.h"
#include "platform/dbf/DbfVirtualTable.h"
#include "platform/dbf/FoxPlan.h"
#include "platform/dbf/StatementTables.h"

#include <optional>

namespace dbf {

struct TableState;

class PreparedSelect {
public:
    enum class Rows { All, FirstOnly };

    PreparedSelect(const QString &folder, const QString &statement, Rows rows = Rows::All);
    ~PreparedSelect();
    PreparedSelect(const PreparedSelect &) = delete;
    PreparedSelect &operator=(const PreparedSelect &) = delete;

    // The rows for these values of the statement's parameters, as the
    // provider gives them (without a resolver: they cannot be edited).
    db::ResultSet run(const db::Parameters &parameters);

private:
    void open();
    void close();

    QString folder;
    QueryPlan plan;
    db::sqlite::Database database;
    VirtualTables virtualTables;
    std::optional<StatementTables> bound;
    std::optional<db::sqlite::Statement> statement;
    std::shared_ptr<TableState> state; // of the table's file, to see it replaced
    quint64 generation = 0;            // of the files bound
};

} // namespace dbf
