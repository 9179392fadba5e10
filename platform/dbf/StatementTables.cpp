// Binding a statement's tables, and the temporary copies of its joined
// tables; see StatementTables.h.
#include "platform/dbf/StatementTables.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/SqliteColumnNames.h"
#include "platform/dbf/TableFiles.h"

#include <QStringList>

namespace dbf {
namespace {

void run(sqlite3 *connection, const QString &sql)
{
    db::sqlite::Statement statement(connection, sql);
    statement.step();
}

} // namespace

StatementTables::StatementTables(VirtualTables &tables, sqlite3 *connection, const QString &folder,
                                 const std::vector<TableRef> &refs, const TableRef *target, bool targetDrives)
    : tables(tables), connection(connection)
{
    try {
        for (const TableRef &ref : refs) {
            const QString path = findTable(folder, ref.name);
            if (path.isEmpty()) {
                tables.forget(ref);
                existingTablePath(folder, ref.name); // raises the missing table's error
            }
            const bool isTarget = target && target->key == ref.key;
            bound.push_back(&tables.bind(ref, path, isTarget));
        }
        if (bound.size() < 2)
            return;
        const TableBinding *driving = nullptr;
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
    QStringList columns{QLatin1String(recordNumber)};
    for (const Column &column : binding.columns)
        columns << db::sqlite::quoteName(sqliteColumnName(column.name));
    const QString list = columns.join(QStringLiteral(", "));
    run(connection,
        QStringLiteral("CREATE TEMP TABLE %1 %2").arg(name, VirtualTables::columnDeclarations(binding.columns)));
    copies.push_back(binding.sqlName);
    run(connection, QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%1").arg(name, list));
}

} // namespace dbf
