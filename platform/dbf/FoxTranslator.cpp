// Turns the parsed statement into its plan: the SQL from the writer, and the
// tables and parameters the engine needs to run it.
#include "platform/dbf/FoxTranslator.h"

#include "platform/dbf/FoxParser.h"
#include "platform/dbf/FoxSqlWriter.h"

namespace dbf {

namespace {

// Makes an executable plan from statement text. planFoxStatement parses the text and visits the
// resulting body with PlanBuilder, which has the SQL written for queries and row changes and
// collects the tables they touch. Definition statements are already plans after parsing and pass
// through unchanged.
void addTable(std::vector<TableRef> &tables, const QString &name)
{
    const TableRef table = tableRef(name);
    for (const TableRef &known : tables) {
        // Tables are the same when their keys match, whatever their names look like; the first
        // reference found is the one kept.
        if (known.key == table.key)
            return;
    }
    tables.push_back(table);
}

void addTables(std::vector<TableRef> &tables, const std::vector<FoxFromItem> &from)
{
    for (const FoxFromItem &item : from)
        addTable(tables, item.table);
}

// Walks each select of a union, so a table used in several of them is still listed once.
void addTables(std::vector<TableRef> &tables, const FoxSelect &select)
{
    for (const FoxSelectCore &core : select.cores)
        addTables(tables, core.from);
}

ChangePlan changePlan(ChangePlan::Kind kind, const QString &target, QString sql,
                      std::vector<ParameterRef> parameters)
{
    ChangePlan plan;
    plan.kind = kind;
    plan.target = tableRef(target);
    plan.sql = std::move(sql);
    // The target goes in first and source tables are added after it. An update whose FROM repeats
    // the target therefore still lists it once.
    plan.tables.push_back(plan.target);
    plan.parameters = std::move(parameters);
    return plan;
}

struct PlanBuilder {
    // Moved into the plan by the call operators, so a builder is good for one visit only.
    std::vector<ParameterRef> parameters;

    FoxPlan operator()(const FoxQueryStatement &statement)
    {
        QueryPlan plan;
        plan.sql = writeFoxSelect(statement.select);
        addTables(plan.tables, statement.select);
        plan.parameters = std::move(parameters);
        if (!statement.intoTable.isEmpty())
            plan.intoTable = tableRef(statement.intoTable);
        return plan;
    }
    FoxPlan operator()(const FoxInsertStatement &statement)
    {
        ChangePlan plan = changePlan(ChangePlan::Kind::Insert, statement.table, writeFoxInsert(statement),
                                     std::move(parameters));
        // The values form of an insert has no select, and then the target is the only table.
        if (statement.select)
            addTables(plan.tables, *statement.select);
        return plan;
    }
    FoxPlan operator()(const FoxUpdateStatement &statement)
    {
        ChangePlan plan = changePlan(ChangePlan::Kind::Update, statement.table, writeFoxUpdate(statement),
                                     std::move(parameters));
        addTables(plan.tables, statement.from);
        return plan;
    }
    FoxPlan operator()(const FoxDeleteStatement &statement)
    {
        return changePlan(ChangePlan::Kind::Delete, statement.table, writeFoxDelete(statement), std::move(parameters));
    }
    // Catches the definition plans. For the four statement types above, the overloads that are not
    // templates win.
    template <typename DefinitionPlan>
    FoxPlan operator()(const DefinitionPlan &plan)
    {
        return plan;
    }
};

} // namespace

FoxPlan planFoxStatement(const QString &statement)
{
    // Kept in a named variable because the visit reads the body by reference; moving the
    // parameters out leaves the body intact.
    FoxStatement parsed = parseFox(statement);
    return std::visit(PlanBuilder{std::move(parsed.parameters)}, parsed.body);
}

} // namespace dbf
