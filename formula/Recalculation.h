// The recalculation of a table's formulas over many rows at once: every row
// a data set shows (the grid's rows of a data table) together with the rows
// of its field tables, or every row of one field table being edited.
//
// Promises:
// - The formulas are compiled once per run and evaluated row after row in
//   list order, so a later formula sees what an earlier one has just
//   written in the same row. A formula applies only where its condition
//   holds; one that does not compile or evaluate writes nothing.
// - Whatever happens, the rows' controls are updated again and the cursor
//   is back on the row it stood on when the run began, and CurRowID is back
//   too.
// - A data table's field tables are read once per run, each ordered by
//   FieldRowID, so a main row finds its field-table rows without a search;
//   a sub-field target "F@M" is written only into the rows of F's field
//   table, into the row that belongs to the main row (a field-table row is
//   told apart by its FieldRowID and MRowID together, never by MRowID
//   alone). Every field-table row computed reaches its file before the run
//   returns, also when an error stops it.
// - One lookup run (LookupRun.h) lives for the whole recalculation.
// Errors of the language or the stores end the run where it stands, with
// the rows already written changed. Widget-free; main thread only.
#pragma once

#include "store/Unit_DM.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}

namespace recalculation {

// Writes a formula's result text into a field of the current row of rows,
// by the field's type; tableName is the table the rows belong to.
using ResultWriter =
    std::function<void(db::DataSet &rows, const QString &tableName, const QString &text, const QString &fieldName)>;
// A gauge moved: position of maximum (either may be 0).
using Gauge = std::function<void(int position, int maximum)>;

// A field table of a data table: its name and the field that owns it.
struct FieldTable {
    QString name;
    QString ownerField;
};
// The field tables of the table, in the order the store gives them.
std::vector<FieldTable> FieldTablesOf(const QString &dataConnection, int systemNumber, int tableNumber);

// Whether a formula of the list has a sub-field target.
bool HasSubFieldTarget(const Unit_DM::TablesExpression &formulas);

struct TableRun {
    QString tableName;                    // the table the rows show
    QString dbfConnection;                // the folder of its field tables
    std::vector<FieldTable> fieldTables;  // read only when a target is a sub-field
    ResultWriter write;
    Gauge tableGauge;
    Gauge fieldTableGauge;
};
// Every row of rows, from the first; rows must hold RowID.
void RecalculateTable(db::DataSet &rows, const Unit_DM::TablesExpression &formulas, const TableRun &run);

struct FieldTableRun {
    FieldTable fieldTable;  // the field table the rows belong to
    db::DataSet *tableRows; // the data table's rows, positioned on the owner row
    ResultWriter write;
    Gauge gauge;
};
// Every row of one field table's rows (the editor's): only the formulas
// whose target is a sub-field of that field table.
void RecalculateFieldTable(db::DataSet &fieldRows, const Unit_DM::TablesExpression &formulas,
                           const FieldTableRun &run);

// The field part of a target "F@M" (without a leading "table.") and the
// sub-field M; both empty for a target without "@".
struct SubFieldTarget {
    QString field;
    QString subField;
};
SubFieldTarget SplitSubFieldTarget(const QString &target);

} // namespace recalculation
