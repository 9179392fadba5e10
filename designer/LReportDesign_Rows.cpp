// The designer's row, cell and column commands, and the band bookkeeping
// that keeps every band's row count in step with its rows.
//
// Promises: a row that joins the sheet counts in the band of its kind; every
// row that leaves it, by 删除行 on several rows, by deleting its last cell or
// by 删除列, lowers its own band's count, and a band left without rows is
// turned off and dropped, so no band counts rows it does not have.
#include "designer/LReportDesign.h"

#include "report/RCVar.h"

#include <QAction>

#include <algorithm>
#include <utility>

namespace {

using RowKinds = std::vector<std::pair<const TRCReportLine *, unsigned char>>;

// The distinct rows of the selection with their band kinds, taken before a
// deletion so that the rows it removed can be told afterwards.
RowKinds selectedRows(const TRCReportControl &sheet)
{
    RowKinds rows;
    for (const TRCReportCell *cell : sheet.Selection)
        if (std::none_of(rows.begin(), rows.end(), [cell](const auto &row) { return row.first == cell->Line; }))
            rows.emplace_back(cell->Line, cell->Line->BandKind);
    return rows;
}

bool stillThere(const TRCReportControl &sheet, const TRCReportLine *row)
{
    return std::any_of(sheet.Rows.begin(), sheet.Rows.end(), [row](const auto &kept) { return kept.get() == row; });
}

// The position of the current cell in its row and its width: the column the
// column commands work on.
struct Column {
    int index = 0;
    int width = 0;
};

// Runs `step` on the cell at the column in every row long enough for it,
// each cell selected alone, in sheet order; a row the step removes is not
// passed over.
template <typename Step> void forEachInColumn(TRCReportControl &sheet, int column, Step step)
{
    for (int i = 0; i < sheet.RowCount();) {
        TRCReportLine *row = sheet.GetRow(i);
        if (row->CellCount() <= column) {
            ++i;
            continue;
        }
        sheet.ClearSelection();
        TRCReportCell *cell = row->GetCell(column);
        sheet.SelectCell(cell);
        step(*cell);
        if (stillThere(sheet, row))
            ++i;
    }
}

Column currentColumn(const TRCReportControl &sheet)
{
    const TRCReportCell &current = *sheet.CurrentCell;
    return {current.Line->PositionOf(&current), current.Width};
}

// A new column beside the current cell's: in every row long enough, the
// cell at its index takes the current cell's width and gets a neighbour
// from `add`.
void addToColumn(TForm_LReportDesign &designer, void (TRCReportControl::*add)())
{
    TRCReportControl &sheet = *designer.RCReportControl1;
    if (!sheet.CurrentCell)
        return;
    const Column column = currentColumn(sheet);
    forEachInColumn(sheet, column.index, [&](TRCReportCell &cell) {
        cell.SetWidth(column.width);
        (sheet.*add)();
    });
    designer.ReportBandChange();
}

} // namespace

void TForm_LReportDesign::connectRowCommands()
{
    bindCommand(InsertRow1, &TForm_LReportDesign::InsertRowClick);
    bindCommand(AddRow1, &TForm_LReportDesign::AddRowClick);
    bindCommand(DeleteRow1, &TForm_LReportDesign::DeleteRowClick);
    bindCommand(InsertCell1, &TForm_LReportDesign::InsertCellClick);
    bindCommand(AddCell1, &TForm_LReportDesign::AddCellClick);
    bindCommand(DeleteCell1, &TForm_LReportDesign::DeleteCellClick);
    bindCommand(InsertColumn1, &TForm_LReportDesign::N7Click);
    bindCommand(AddColumn1, &TForm_LReportDesign::N11Click);
    bindCommand(DeleteColumn1, &TForm_LReportDesign::N13Click);
}

void TForm_LReportDesign::bandGained(unsigned char kind)
{
    if (TRCBand *band = RCReportControl1->Band(kind))
        ++band->RowCount;
}

void TForm_LReportDesign::bandLost(unsigned char kind)
{
    TRCBand *band = RCReportControl1->Band(kind);
    if (!band)
        return;
    band->RowCount = std::max(band->RowCount - 1, 0);
    if (band->RowCount == 0)
        setBandFlag(kind, false);
}

bool TForm_LReportDesign::insertRowInBand()
{
    TRCReportControl &sheet = *RCReportControl1;
    if (sheet.Selection.empty())
        return false;
    const TRCReportLine *target = sheet.Selection.front()->Line;
    const int rows = sheet.RowCount();
    sheet.InsertRow();
    if (sheet.RowCount() == rows)
        return false;
    // The new row stands where the target stood; the target moved down.
    TRCReportLine &made = *sheet.GetRow(target->Index - 1);
    made.BandKind = target->BandKind;
    bandGained(made.BandKind);
    return true;
}

bool TForm_LReportDesign::appendRowInBand()
{
    TRCReportControl &sheet = *RCReportControl1;
    if (sheet.Rows.empty())
        return false;
    const unsigned char kind = sheet.Rows.back()->BandKind;
    const int rows = sheet.RowCount();
    sheet.AppendRow();
    if (sheet.RowCount() == rows)
        return false;
    sheet.Rows.back()->BandKind = kind;
    bandGained(kind);
    return true;
}

void TForm_LReportDesign::deleteRowsInBands()
{
    const RowKinds rows = selectedRows(*RCReportControl1);
    RCReportControl1->DeleteRows();
    for (const auto &row : rows)
        bandLost(row.second);
}

void TForm_LReportDesign::deleteCellsInBands()
{
    const RowKinds rows = selectedRows(*RCReportControl1);
    RCReportControl1->DeleteCells();
    for (const auto &[row, kind] : rows)
        if (!stillThere(*RCReportControl1, row))
            bandLost(kind);
}

void TForm_LReportDesign::InsertRowClick()
{
    TRCReportControl &sheet = *RCReportControl1;
    TRCReportCell *current = sheet.CurrentCell;
    if (!current || !insertRowInBand())
        return;
    ReportBandChange();
    // The cell that was current, one row lower now, is selected alone.
    sheet.ClearSelection();
    sheet.SelectCell(current);
}

void TForm_LReportDesign::AddRowClick()
{
    if (!RCReportControl1->CurrentCell || !appendRowInBand())
        return;
    ReportBandChange();
}

void TForm_LReportDesign::DeleteRowClick()
{
    TRCReportControl &sheet = *RCReportControl1;
    if (sheet.SelectedRow >= sheet.RowCount() || sheet.Selection.empty())
        return;
    deleteRowsInBands();
    sheet.ClearSelection();
    if (sheet.SelectedRow < sheet.RowCount())
        sheet.SelectCellAt(sheet.SelectedRow, 0);
    ReportBandDelete();
    ReportBandChange();
}

void TForm_LReportDesign::InsertCellClick()
{
    if (!RCReportControl1->CurrentCell)
        return;
    RCReportControl1->InsertCell();
    ReportItemChange();
}

void TForm_LReportDesign::AddCellClick()
{
    if (!RCReportControl1->CurrentCell)
        return;
    RCReportControl1->AddCell();
    ReportItemChange();
}

void TForm_LReportDesign::DeleteCellClick()
{
    const TRCReportCell *current = RCReportControl1->CurrentCell;
    if (!current)
        return;
    if (current->Line->CellCount() < 2) {
        DeleteLastCell();
        return;
    }
    deleteCellsInBands();
    ReportBandDelete();
    ReportBandChange();
}

void TForm_LReportDesign::DeleteLastCell()
{
    TRCReportControl &sheet = *RCReportControl1;
    if (sheet.SelectedRow >= sheet.RowCount())
        return;
    deleteCellsInBands();
    sheet.ClearSelection();
    if (sheet.SelectedRow < sheet.RowCount())
        sheet.SelectCellAt(sheet.SelectedRow, 0);
    const RCVar::UndoRecordingPaused paused;
    ReportBandDelete();
    ReportBandCreate();
    ReportBandChange();
}

void TForm_LReportDesign::N7Click() { addToColumn(*this, &TRCReportControl::InsertCell); }

void TForm_LReportDesign::N11Click() { addToColumn(*this, &TRCReportControl::AddCell); }

void TForm_LReportDesign::N13Click()
{
    if (!RCReportControl1->CurrentCell)
        return;
    forEachInColumn(*RCReportControl1, currentColumn(*RCReportControl1).index,
                    [this](TRCReportCell &) { deleteCellsInBands(); });
    ReportBandDelete();
    ReportBandChange();
}
