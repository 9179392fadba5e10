// The recalculation loops; see Recalculation.h.
//
// A data table's field tables are held whole in one data set each, sorted
// by FieldRowID, so the rows of one owner lie side by side and are reached
// by record number; a main row without field-table rows is calculated with
// an empty data set of the same fields, so its sub-field references read
// nothing rather than another owner's row. The field tables are written
// back through their batches, each row to its own record.
#include "formula/Recalculation.h"

#include "formula/CompiledFormula.h"
#include "formula/LookupRun.h"
#include "formula/TDMF.h"
#include "platform/db/FieldValue.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "store/MetadataQuery.h"
#include "store/Unit_Initialize.h"

#include <QHash>
#include <algorithm>
#include <memory>

namespace recalculation {
namespace {

// Evaluates a list of formulas over the rows of a data set and hands each result to the caller's
// writer. The list is compiled once; then the cursor walks the rows, and CurRowID is set to each
// main row's key before its formulas run. When a target is a sub-field, the field tables are
// loaded up front and indexed by owner, and each main row is paired with its own field-table rows.
// withRowsRestored wraps both kinds of run, and the field tables' batches are written after it, on
// success and on failure.
std::vector<formulas::CompiledFormula> compile(db::DataSet &rows, const Unit_DM::TablesExpression &list)
{
    std::vector<formulas::CompiledFormula> compiled;
    compiled.reserve(list.size());
    for (const Unit_DM::TablesExpressionList &formula : list)
        compiled.emplace_back(&rows, formula);
    return compiled;
}

// A missing key field and a null key both give 0.
qint32 rowKeyOf(const db::DataSet &rows, const QString &keyField)
{
    const db::Field *key = rows.findField(keyField);
    return key && !key->isNull() ? static_cast<qint32>(key->asInteger()) : 0;
}

// An empty std::function throws when called, so a run without a gauge has to be caught here.
void move(const Gauge &gauge, int position, int maximum)
{
    if (gauge)
        gauge(position, maximum);
}

// Runs the work over the rows with their controls held back, then puts the
// cursor, the controls and CurRowID back, also when the work fails. A
// pending edit is posted on the way back; a failure of that post is the
// error the caller sees.
template <typename Work>
void withRowsRestored(db::DataSet &rows, Work &&work)
{
    const db::Bookmark start = rows.bookmark();
    const qint32 rowId = Unit_Initialize::CurRowID;
    rows.disableControls();
    // The controls and CurRowID come back first because the post in checkBrowseMode can throw;
    // after such a failure only the cursor move is left undone. The move is also skipped when
    // there was no starting row or its bookmark is no longer valid.
    const auto restore = [&] {
        rows.enableControls();
        Unit_Initialize::CurRowID = rowId;
        rows.checkBrowseMode();
        if (!start.isNull() && rows.bookmarkValid(start))
            rows.gotoBookmark(start);
    };
    try {
        work();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// A target without "@" splits into an empty field name, which would equal an empty owner name, so
// hasSubFieldTarget is asked first.
bool isTargetOf(const formulas::CompiledFormula &formula, const FieldTable &table)
{
    return formula.hasSubFieldTarget() &&
           text::equalsIgnoringAsciiCase(SplitSubFieldTarget(formula.target()).field, table.ownerField);
}

// One field table held whole for the run.
struct HeldFieldTable {
    FieldTable table;
    db::Query rows;
    db::MemoryDataSet none;
    QHash<qint32, std::pair<int, int>> ownerRows; // FieldRowID -> first record number, count
    std::vector<size_t> targets;                 // formulas of its sub-fields

    HeldFieldTable(const FieldTable &table, const QString &dbfConnection) : table(table), rows(dbfConnection)
    {
        rows.setSQL(QStringLiteral("select * from %1 order by FieldRowID").arg(db::quotedName(table.name)));
        rows.setLockMode(db::LockMode::BatchOptimistic);
        rows.open();
        // The field definitions exist only once the query is open, so the empty twin is built
        // after it.
        std::vector<db::FieldDef> definitions;
        for (int i = 0; i < rows.fieldCount(); ++i)
            definitions.push_back(rows.field(i).definition());
        none.setFieldDefs(std::move(definitions));
        none.createDataSet();
        const int owner = rows.fieldByName(QStringLiteral("FieldRowID")).index();
        for (int row = 0; row < rows.recordCount(); ++row) {
            const db::Value key = rows.valueAt(row, owner);
            // A row without FieldRowID belongs to no main row and is never visited.
            if (db::isNull(key))
                continue;
            const auto owner = static_cast<qint32>(db::readAs<qint64>(key));
            // Keys 7, 7, 9 give 7 -> (1, 2) and 9 -> (3, 1). Record numbers start at 1 while
            // valueAt counts from 0, hence row + 1. One first number and a count are enough only
            // because the select orders by FieldRowID; without that order the range would take in
            // other owners' rows.
            auto at = ownerRows.find(owner);
            if (at == ownerRows.end())
                at = ownerRows.insert(owner, {row + 1, 0});
            ++at->second;
        }
    }

    // Every computed row to its file.
    void flush()
    {
        // The last row computed may still be in edit; it has to be posted before the batch is
        // sent.
        rows.checkBrowseMode();
        rows.updateBatch();
    }
};

// What one main row does with one field table.
void calculateWithFieldTable(db::DataSet &mainRows, HeldFieldTable &held,
                             const std::vector<formulas::CompiledFormula> &compiled, const TableRun &run)
{
    // Runs the main row's own formulas against whichever field-table rows it is given: the first
    // owned row, or the empty set.
    const auto writeMainRow = [&](db::DataSet &fieldRows) {
        for (const formulas::CompiledFormula &formula : compiled)
            if (!formula.hasSubFieldTarget())
                if (const std::optional<QString> result = formula.result(mainRows, &fieldRows))
                    run.write(mainRows, run.tableName, *result, TDMF::StripBraces(formula.target()));
    };
    // Relies on calculateRows having set CurRowID to this main row's key.
    const auto owned = held.ownerRows.constFind(Unit_Initialize::CurRowID);
    if (owned == held.ownerRows.cend()) {
        move(run.fieldTableGauge, 0, 0);
        writeMainRow(held.none);
        return;
    }
    const auto [first, count] = *owned;
    for (int i = 0; i < count; ++i) {
        // An entry (3, 2) visits records 3 and 4.
        held.rows.setRecNo(first + i);
        // Main-row targets are written once per field table, not once per owned row, and before
        // the sub-fields of that first row are computed.
        if (i == 0)
            writeMainRow(held.rows);
        for (const size_t k : held.targets)
            if (const std::optional<QString> result = compiled[k].result(mainRows, &held.rows))
                run.write(held.rows, held.table.name, *result, SplitSubFieldTarget(compiled[k].target()).subField);
        move(run.fieldTableGauge, i + 1, count);
    }
}

void calculateRows(db::DataSet &rows, const std::vector<formulas::CompiledFormula> &compiled, const TableRun &run,
                   std::vector<std::unique_ptr<HeldFieldTable>> &held)
{
    const int count = rows.recordCount();
    int number = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        // Must come before any formula of the row, since the field-table rows are found by this
        // value.
        Unit_Initialize::CurRowID = rowKeyOf(rows, QStringLiteral("RowID"));
        if (held.empty()) {
            for (const formulas::CompiledFormula &formula : compiled)
                if (!formula.hasSubFieldTarget())
                    if (const std::optional<QString> result = formula.result(rows, nullptr))
                        run.write(rows, run.tableName, *result, TDMF::StripBraces(formula.target()));
        } else {
            // Each field table gets its own pass, and the main row's formulas run in every pass,
            // each time seeing that table's rows.
            for (const std::unique_ptr<HeldFieldTable> &table : held)
                calculateWithFieldTable(rows, *table, compiled, run);
        }
        move(run.tableGauge, ++number, count);
    }
}

} // namespace

// Reads the field tables' names with their owners' field numbers, then resolves each number to a
// field name with a query of its own.
std::vector<FieldTable> FieldTablesOf(const QString &dataConnection, int systemNumber, int tableNumber)
{
    const db::ResultSet rows = db::Connection(dataConnection)
                                   .query(QStringLiteral("select MemoTableName, FieldNumber from MemoTableName "
                                                         "where SystemNumber = ? and TableNumber = ?"),
                                          {systemNumber, tableNumber});
    std::vector<FieldTable> tables;
    for (const auto &row : rows.rows) {
        const QString owner = db::valueText(metadata::firstValue(
            dataConnection,
            QStringLiteral("select Field_Name from TableField where SystemNumber = ? and TableNumber = ? "
                           "and FieldNumber = ?"),
            {systemNumber, tableNumber, row.at(1)}));
        tables.push_back({db::valueText(row.at(0)), owner});
    }
    return tables;
}

bool HasSubFieldTarget(const Unit_DM::TablesExpression &list)
{
    return std::any_of(list.begin(), list.end(),
                       [](const Unit_DM::TablesExpressionList &formula) { return formula.TargetField.contains(u'@'); });
}

SubFieldTarget SplitSubFieldTarget(const QString &target)
{
    // "T.F@M" splits at the "@" into "T.F" and "M"; FieldPart then drops "T.", leaving F and M.
    const qsizetype at = target.indexOf(u'@');
    if (at < 0)
        return {};
    return {TDMF::FieldPart(target.left(at)), target.mid(at + 1)};
}

void RecalculateTable(db::DataSet &rows, const Unit_DM::TablesExpression &list, const TableRun &run)
{
    // Declared first so that it outlives the compiled formulas and covers every row; without it
    // each lookup would prepare its connection and statements anew.
    const FormulaLookup::Run lookups;
    const std::vector<formulas::CompiledFormula> compiled = compile(rows, list);
    std::vector<std::unique_ptr<HeldFieldTable>> held;
    if (HasSubFieldTarget(list)) {
        for (const FieldTable &table : run.fieldTables) {
            held.push_back(std::make_unique<HeldFieldTable>(table, run.dbfConnection));
            // Positions in the compiled list are kept in ascending order, so a table's sub-field
            // formulas run in list order. A table that no formula targets is held too, as main-row
            // formulas may read it.
            for (size_t k = 0; k < compiled.size(); ++k)
                if (isTargetOf(compiled[k], table))
                    held.back()->targets.push_back(k);
        }
    }
    const auto flush = [&] {
        for (const std::unique_ptr<HeldFieldTable> &table : held)
            table->flush();
    };
    try {
        withRowsRestored(rows, [&] { calculateRows(rows, compiled, run, held); });
    } catch (...) {
        // Field-table rows computed before the error are still written; then the first error goes
        // on to the caller, unless the flush itself throws.
        flush();
        throw;
    }
    flush();
}

void RecalculateFieldTable(db::DataSet &fieldRows, const Unit_DM::TablesExpression &list,
                           const FieldTableRun &run)
{
    const FormulaLookup::Run lookups;
    // The formulas are compiled against the data table's rows, which stay on the owner row while
    // only the field-table cursor moves. CurRowID is left as the caller set it.
    const std::vector<formulas::CompiledFormula> compiled = compile(*run.tableRows, list);
    const int count = fieldRows.recordCount();
    // Shows the gauge at its start, also when there are no rows.
    move(run.gauge, 0, count);
    withRowsRestored(fieldRows, [&] {
        int number = 0;
        for (fieldRows.first(); !fieldRows.eof(); fieldRows.next()) {
            for (const formulas::CompiledFormula &formula : compiled)
                if (isTargetOf(formula, run.fieldTable))
                    if (const std::optional<QString> result = formula.result(*run.tableRows, &fieldRows))
                        run.write(fieldRows, run.fieldTable.name, *result, SplitSubFieldTarget(formula.target()).subField);
            move(run.gauge, ++number, count);
        }
    });
}

} // namespace recalculation
