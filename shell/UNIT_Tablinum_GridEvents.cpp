// What the main window does when the user works in its grid: entering and
// leaving a cell, changing the row, double clicks and keys.
//
// Promises:
// - Leaving a cell or a row of a changed data table calculates the row
//   while the real-time switch is on; leaving a numeric cell refreshes that
//   column's footer total from every row, without moving the cursor, and so
//   does a calculation for the summed columns its formulas write.
// - A double click on a memo cell (without a field table) opens the memo
//   window over the field, and a text changed there marks the grid changed,
//   so the save writes it; one on a picture cell shows the picture.
// - The grid's own Insert and Delete keys do nothing: rows are removed by
//   the row commands only, and added by them or by the grid itself when a
//   value goes into an empty table; either way the new row is filled as
//   every new row is (FillNewRow).
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/TDMF.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberText.h"
#include "platform/ui/ModalDialog.h"
#include "shell/cells/Unit_DisplayMemo.h"
#include "shell/tables/TableInputRows.h"
#include "shell/cells/Unit_DisplayPicture.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QSet>

namespace {

bool isSummed(db::FieldKind kind)
{
    return kind == db::FieldKind::Integer || kind == db::FieldKind::Float || kind == db::FieldKind::Currency ||
           kind == db::FieldKind::BCD;
}

// The column's total over every row of the view, each value taken with four
// decimal places.
void refreshFooterSum(TColumnTn &column, const db::DataSet &rows, const db::Field &field)
{
    double sum = 0;
    const int count = rows.recordCount();
    for (int row = 0; row < count; ++row) {
        const db::Value value = rows.valueAt(row, field.index());
        if (!db::isNull(value))
            sum += text::roundTo(db::readAs<double>(value), 4);
    }
    column.Footer().SetValue(text::numberText(sum));
}

// The calculation just wrote its targets: their totals follow, or they
// would go on showing the sums from before.
void refreshCalculatedFooters(TDBGridPro &grid)
{
    if (grid.FooterRowCount() == 0)
        return;
    QSet<QString> targets;
    for (const Unit_DM::TablesExpressionList &formula : Unit_Initialize::ExpressionList)
        if (!formula.TargetField.contains(u'@'))
            targets << text::asciiLower(TDMF::StripBraces(formula.TargetField));
    TDBGridTnColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const db::Field *field = columns[i].GetField();
        if (field && isSummed(field->kind()) && targets.contains(text::asciiLower(field->name())))
            refreshFooterSum(columns[i], *grid.DataSet(), *field);
    }
}

} // namespace

void TForm_Tablinum::connectGridEvents()
{
    Main_DBGrid->OnColEnter = [this](QObject *) { Main_DBGridColEnter(); };
    Main_DBGrid->OnColExit = [this](QObject *) { Main_DBGridColExit(); };
    Main_DBGrid->OnRowChange = [this](QObject *) { Main_DBGridRowChange(); };
    Main_DBGrid->OnDblClick = [this](QObject *) { Main_DBGridDblClick(); };
    Main_DBGrid->OnKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) { Main_DBGridKeyDown(key); };
}

void TForm_Tablinum::Main_DBGridColEnter()
{
    const db::Field *field = Main_DBGrid->SelectedField();
    if (!field)
        return;
    CellValueOnEntry = field->value();
    if (!IsDataTableShown())
        return;
    using namespace Unit_Initialize;
    // A pick list drawn from a field table may depend on the row entered.
    const int number = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field->name());
    const std::optional<TableInputRows::InputRow> input =
        number == 0 ? std::nullopt : TableInputRows::ReadField(DataConnStr, CurSystemNumber, CurTableNumber, number);
    if (input && input->IsEnum && input->IsEnumMemoTable)
        LoadPickLists();
}

void TForm_Tablinum::Main_DBGridColExit()
{
    if (!IsDataTableShown() || !Main_DBGrid->Modified())
        return;
    if (Current_Calc->isChecked() && Current_Calc->isEnabled()) {
        CalcCurrentRow();
        refreshCalculatedFooters(*Main_DBGrid);
    }
    const db::Field *left = Main_DBGrid->SelectedField();
    const int index = Main_DBGrid->SelectedIndex();
    if (left && isSummed(left->kind()) && Main_DBGrid->FooterRowCount() > 0 && index >= 0 &&
        index < Main_DBGrid->Columns().Count())
        refreshFooterSum(Main_DBGrid->Columns()[index], *Main_DBGrid->DataSet(), *left);
}

void TForm_Tablinum::Main_DBGridRowChange()
{
    if (!Main_DBGrid->Modified() || !Current_Calc->isChecked())
        return;
    CalcCurrentRow();
    if (IsDataTableShown())
        refreshCalculatedFooters(*Main_DBGrid);
}

void TForm_Tablinum::Main_DBGridDblClick()
{
    db::Field *field = Main_DBGrid->SelectedField();
    if (!field)
        return;
    if (field->kind() == db::FieldKind::Memo &&
        !Unit_Initialize::IM->FieldHasMemoTable(Unit_Initialize::DataConnStr, field->name())) {
        TForm_DisplayMemo viewer(this);
        viewer.ShowField(*field);
        ui::execModal(viewer);
        // The grid did not make this change, so it does not know of it, and
        // the save writes only what the grid marks as changed.
        if (viewer.Wrote())
            Main_DBGrid->SetModified(true);
    } else if (field->kind() == db::FieldKind::Graphic || field->kind() == db::FieldKind::Blob) {
        TForm_DisplayPicture viewer(this);
        viewer.ShowField(*field);
        ui::execModal(viewer);
    }
}

void TForm_Tablinum::Main_DBGridKeyDown(int &Key)
{
    if (Key == Qt::Key_Insert || Key == Qt::Key_Delete)
        Key = 0;
}
