// Table definitions on the files of a folder; see FreeTableDefinition.h.
#include "platform/dbf/FreeTableDefinition.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/TableFiles.h"

#include <numeric>

namespace dbf {
namespace {

// Carries out the plans that create, change, pack or drop a table file. runDefinition picks the
// DefinitionRunner overload for the plan. Column changes share one path: a Rewrite loads the
// current columns, the overload checks and edits that list in memory, and write() then applies it
// to the file. A check that throws therefore does so before the file is rewritten.
Column columnOf(const ColumnDefinition &definition)
{
    Column column;
    column.name = definition.name;
    column.type = char(definition.type);
    column.width = definition.width;
    column.decimals = definition.decimals;
    column.nullable = definition.nullable;
    column.binary = definition.binary;
    return column;
}

// The columns of the table and, per column, where the rewrite takes its values.
struct Rewrite {
    QString path;
    std::vector<Column> columns;
    // Runs parallel to columns: each entry is the index in the old file of the field that supplies
    // the values, or -1 for a new column. Whoever adds or removes a column must do the same here.
    std::vector<int> sources;

    // Members are initialised in the order they are declared, so columns must stay ahead of
    // sources, which takes its size from it.
    explicit Rewrite(const QString &path) : path(path), columns(Table(path).columns()), sources(columns.size())
    {
        // Starts with each column fed by itself: three columns give 0, 1, 2.
        std::iota(sources.begin(), sources.end(), 0);
    }

    int existing(const QString &name) const
    {
        const int index = findColumn(columns, name);
        if (index < 0)
            throw db::Error(QStringLiteral("字段“%1”不存在。").arg(name));
        return index;
    }

    // A rename passes its own column as except, so a new name that still finds that column is
    // allowed. The default of -1 exempts nothing, because a found index is 0 or more.
    void refuseExisting(const QString &name, int except = -1) const
    {
        const int index = findColumn(columns, name);
        if (index >= 0 && index != except)
            throw db::Error(QStringLiteral("字段“%1”已经存在。").arg(name));
    }

    void write() const { rewrite(path, columns, sources); }
};

struct DefinitionRunner {
    const QString &folder;

    QString path(const TableRef &table) const { return existingTablePath(folder, table.name); }

    void operator()(const CreateTablePlan &plan) const
    {
        const QString target = newTablePath(folder, plan.table.name);
        // Must come before the create call, so that an existing table is reported and not written
        // over.
        if (!findTable(folder, plan.table.name).isEmpty())
            throw db::Error(QStringLiteral("表“%1”已经存在。").arg(plan.table.name));
        std::vector<Column> columns;
        for (const ColumnDefinition &definition : plan.columns)
            columns.push_back(columnOf(definition));
        Table::create(target, columns);
    }
    void operator()(const AddColumnPlan &plan) const
    {
        Rewrite change(path(plan.table));
        change.refuseExisting(plan.column.name);
        change.columns.push_back(columnOf(plan.column));
        change.sources.push_back(-1);
        change.write();
    }
    void operator()(const DropColumnPlan &plan) const
    {
        Rewrite change(path(plan.table));
        const int index = change.existing(plan.column);
        // Both lists lose the same place. Dropping the second of three columns leaves sources 0,
        // 2, so the last one still reads its old field.
        change.columns.erase(change.columns.begin() + index);
        change.sources.erase(change.sources.begin() + index);
        change.write();
    }
    void operator()(const AlterColumnPlan &plan) const
    {
        Rewrite change(path(plan.table));
        const int index = change.existing(plan.column.name);
        Column altered = columnOf(plan.column);
        // The table's own spelling of the name is kept, not the one in the statement. The sources
        // stay as they are, so the altered column is filled from its old field.
        altered.name = change.columns[size_t(index)].name;
        change.columns[size_t(index)] = altered;
        change.write();
    }
    void operator()(const RenameColumnPlan &plan) const
    {
        Rewrite change(path(plan.table));
        const int index = change.existing(plan.from);
        change.refuseExisting(plan.to, index);
        change.columns[size_t(index)].name = plan.to;
        change.write();
    }
    void operator()(const DropTablePlan &plan) const { dropTable(path(plan.table)); }
    void operator()(const PackTablePlan &plan) const { pack(path(plan.table)); }
    // The visit needs an overload for every kind of plan; queries and row changes define nothing,
    // so these two do nothing.
    void operator()(const QueryPlan &) const {}
    void operator()(const ChangePlan &) const {}
};

} // namespace

void runDefinition(const QString &folder, const FoxPlan &plan) { std::visit(DefinitionRunner{folder}, plan); }

} // namespace dbf
