// Binding a statement's tables, and the temporary copies of its joined
// tables; see StatementTables.h.
#include "platform/dbf/StatementTables.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/SqliteColumnNames.h"
#include "platform/dbf/TableFiles.h"
#include "platform/dbf/TableReplacement.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace dbf {
namespace {

// A single step is enough because the statements passed here return no rows: SQLite runs them to
// their end in it.
void run(sqlite3 *connection, const QString &sql)
{
    db::sqlite::Statement statement(connection, sql);
    statement.step();
}

} // namespace

std::vector<std::shared_ptr<Table>> StatementTables::lockedTables(const std::vector<QString> &paths,
                                                                  const std::vector<TableRef> &refs,
                                                                  const TableRef *target)
{
    // Holds indexes into refs sorted by file name, so that statements over the same tables lock
    // them in one sequence and do not wait for each other in a circle. For b.dbf and a.dbf it is
    // 1, 0, while opened keeps the order of refs.
    std::vector<size_t> order(refs.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return QFileInfo(paths[a]).fileName() < QFileInfo(paths[b]).fileName();
    });
    const auto isTarget = [&](size_t i) { return target && target->key == refs[i].key; };
    for (;;) {
        // Opening a table may finish what a stopped replacement left, under
        // the folder's replacement lock: never while holding a table's lock,
        // which a running replacement could be waiting for.
        std::vector<std::shared_ptr<Table>> opened;
        for (size_t i = 0; i < refs.size(); ++i)
            opened.push_back(
                std::make_shared<Table>(paths[i], isTarget(i) ? Table::Access::ReadWrite : Table::Access::Read));
        QString waiting;
        for (const size_t i : order) {
            // A refused lock means that a stopped replacement of this table has to be finished
            // first, so the round ends here and its path is remembered.
            if (!opened[i]->lockAmongOthers(isTarget(i) ? LockMode::Exclusive : LockMode::Shared)) {
                waiting = paths[i];
                break;
            }
        }
        if (waiting.isEmpty())
            return opened;
        // These are the sole owners of the tables, so clearing the list closes them; the loop then
        // opens all of them again, since any may have been replaced meanwhile.
        opened.clear(); // the locks go before the replacement is finished
        finishInterruptedReplacement(waiting, *tableState(waiting));
    }
}

StatementTables::StatementTables(VirtualTables &tables, sqlite3 *connection, const QString &folder,
                                 const std::vector<TableRef> &refs, const TableRef *target, bool targetDrives)
    : tables(tables), connection(connection)
{
    // The destructor does not run for an object whose constructor throws, so the catch below has
    // to drop the copies and release the bindings itself.
    try {
        std::vector<QString> paths;
        for (const TableRef &ref : refs) {
            paths.push_back(findTable(folder, ref.name));
            if (paths.back().isEmpty()) {
                tables.forget(ref);
                existingTablePath(folder, ref.name); // raises the missing table's error
            }
        }
        const std::vector<std::shared_ptr<Table>> opened = lockedTables(paths, refs, target);
        for (size_t i = 0; i < refs.size(); ++i)
            bound.push_back(&tables.bind(refs[i], opened[i]));
        // A single table is scanned directly; there is no join to index.
        if (bound.size() < 2)
            return;
        const TableBinding *driving = nullptr;
        // Chooses the table that stays virtual and drives the scan. With targetDrives it is the
        // target; otherwise the largest table that is not the target, the earlier one on a tie. Of
        // three tables read with 50, 9000 and 300 records the second drives and the other two are
        // copied.
        for (size_t i = 0; i < bound.size(); ++i) {
            const bool isTarget = target && target->key == refs[i].key;
            if (isTarget && targetDrives)
                driving = bound[i];
            if (isTarget || targetDrives)
                continue;
            if (!driving || bound[i]->table->recordCount() > driving->table->recordCount())
                driving = bound[i];
        }
        for (size_t i = 0; i < bound.size(); ++i) {
            // The target is not copied even when it does not drive: a temporary table of its name
            // would hide the virtual table that takes the changes.
            if (bound[i] != driving && !(target && target->key == refs[i].key))
                copy(*bound[i]);
        }
    } catch (...) {
        clear();
        throw;
    }
}

StatementTables::~StatementTables() { clear(); }

void StatementTables::clear()
{
    // Each drop has its own try, so one that fails does not keep the others from being dropped or
    // the tables from being released. It also lets the destructor pass without these errors
    // leaving it.
    for (const QString &name : copies) {
        try {
            run(connection, QStringLiteral("DROP TABLE temp.%1").arg(db::sqlite::quoteName(name)));
        } catch (const db::Error &) {
            // The connection is closing or the copy is gone already: nothing is left to drop.
        }
    }
    copies.clear();
    tables.release();
}

void StatementTables::copy(const TableBinding &binding)
{
    const QString name = db::sqlite::quoteName(binding.sqlName);
    // Naming the row number in both column lists gives each copied row its record number as rowid,
    // instead of one counted anew by SQLite.
    QStringList columns{QLatin1String(recordNumber)};
    for (const Column &column : binding.columns)
        columns << db::sqlite::quoteName(sqliteColumnName(column.name));
    const QString list = columns.join(QStringLiteral(", "));
    run(connection,
        QStringLiteral("CREATE TEMP TABLE %1 %2").arg(name, VirtualTables::columnDeclarations(binding.columns)));
    // Noted after the create and before the insert: a copy that fails while being filled is still
    // dropped by clear.
    copies.push_back(binding.sqlName);
    // The schema names are needed: the bare name now means the temporary table, which SQLite looks
    // up before main.
    run(connection, QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%1").arg(name, list));
}

} // namespace dbf
