// The designer's undo and redo: a walk through the sheet's undo ring that
// replays the snapshots its editing operations recorded, and the states of
// 撤销 and 重做, recomputed whenever the ring changes.
//
// Promises: nothing is recorded while a step is replayed; undoing a
// deletion or an append brings back the sheet as it was before the step
// (cell values, band kinds, band counts, a band dropped with its last row);
// a step recorded during a walk ends it and the undone steps leave the ring,
// so no step is ever undone twice; emptying the ring ends the walk.
#include "designer/LReportDesign.h"

#include "report/RCVar.h"

#include <QAction>

#include <algorithm>
#include <map>

namespace {

// Slots of the ring the walk looks at: PushUndo never moves the step being
// built past the last but one, so the last slot stays empty.
constexpr int walkedSlots = undoEntries - 1;

TRCReportCell *cellAt(const TRCReportControl &sheet, int row, int column)
{
    if (row < 0 || row >= sheet.RowCount())
        return nullptr;
    const TRCReportLine &line = *sheet.Rows[size_t(row)];
    return column >= 0 && column < line.CellCount() ? line.Cells[size_t(column)].get() : nullptr;
}

bool selectAlone(TRCReportControl &sheet, int row, int column)
{
    sheet.ClearSelection();
    return sheet.SelectCell(cellAt(sheet, row, column));
}

// What a contents replay writes back: the cell's looks and text. Word wrap
// is none of them: the inspector sets it without recording a step, so a
// replay of an earlier step must leave it as the user last chose.
void writeValues(TRCReportCell &cell, const TRCReportColumnsInfo &snapshot)
{
    cell.SetText(snapshot.Text);
    cell.Kind = snapshot.Kind;
    cell.Diagonals = snapshot.Diagonals;
    cell.SetTextColor(snapshot.TextColor);
    cell.SetBackColor(snapshot.BackColor);
    cell.SetDisplayFormat(snapshot.DisplayFormat);
    cell.GetFont() = snapshot.Font;
    cell.HAlign = snapshot.HAlign;
    cell.VAlign = snapshot.VAlign;
    cell.SetLeftBorder(snapshot.LeftBorder);
    cell.SetTopBorder(snapshot.TopBorder);
    cell.SetRightBorder(snapshot.RightBorder);
    cell.SetBottomBorder(snapshot.BottomBorder);
    cell.SetLeftBorderWidth(snapshot.LeftBorderWidth);
    cell.SetTopBorderWidth(snapshot.TopBorderWidth);
    cell.SetRightBorderWidth(snapshot.RightBorderWidth);
    cell.SetBottomBorderWidth(snapshot.BottomBorderWidth);
    if (!snapshot.Picture.isNull())
        cell.Picture = snapshot.Picture;
    cell.CalcHeight();
}

// A cell brought back by undoing a deletion: its values, its word wrap, its
// width, and no block (the ring keeps no merge links).
void rebuild(TRCReportCell &cell, const TRCReportColumnsInfo &snapshot)
{
    if (cell.MergeOwner)
        cell.MergeOwner->RemoveSlave(&cell);
    cell.ReleaseSlaves();
    cell.Indent = snapshot.Indent;
    cell.SetWidth(snapshot.Width);
    cell.WordWrap = snapshot.WordWrap;
    writeValues(cell, snapshot);
}

// The snapshots of a step by row, each row's in column order.
std::map<int, std::vector<const TRCReportColumnsInfo *>> byRow(const TRCUndoRec &side)
{
    std::map<int, std::vector<const TRCReportColumnsInfo *>> rows;
    for (const TRCReportColumnsInfo &snapshot : side.Cells)
        rows[snapshot.RowNumber].push_back(&snapshot);
    for (auto &[row, cells] : rows)
        std::sort(cells.begin(), cells.end(), [](const auto *a, const auto *b) { return a->ColumnIndex < b->ColumnIndex; });
    return rows;
}

int rowHeightOf(const std::vector<const TRCReportColumnsInfo *> &cells)
{
    int height = 0;
    for (const TRCReportColumnsInfo *cell : cells) {
        const int own = cell->CellRect.Bottom - cell->CellRect.Top;
        height = height == 0 ? own : std::min(height, own);
    }
    return height;
}

} // namespace

void TForm_LReportDesign::connectUndoCommands()
{
    connect(RCReportControl1, &TRCReportControl::UndoRingChanged, this, &TForm_LReportDesign::undoRingChanged);
    bindCommand(Undo1, &TForm_LReportDesign::UndoClick);
    bindCommand(Redo1, &TForm_LReportDesign::RedoClick);
    MainMenu1Change();
}

void TForm_LReportDesign::undoRingChanged(report::RingChange change)
{
    if (UndoCursor >= 0) {
        switch (change) {
        case report::RingChange::StepRecorded:
            // The new step takes the place of the oldest undone one.
            RCReportControl1->DiscardUndoneSteps(UndoCursor);
            UndoCursor = -1;
            break;
        case report::RingChange::OldestDropped:
            UndoCursor = std::max(UndoCursor - 1, 0);
            UndoDepth = std::max(UndoDepth - 1, 0);
            break;
        case report::RingChange::Emptied: UndoCursor = -1; break;
        }
    }
    MainMenu1Change();
}

void TForm_LReportDesign::MainMenu1Change()
{
    if (UndoCursor < 0) {
        Undo1->setEnabled(RCReportControl1->StepComplete(0));
        Redo1->setEnabled(false);
        return;
    }
    Undo1->setEnabled(UndoCursor >= 1);
    Redo1->setEnabled(UndoCursor < UndoDepth);
}

void TForm_LReportDesign::UndoClick()
{
    if (UndoCursor < 0) {
        for (int slot = walkedSlots - 1; slot >= 0; --slot)
            if (RCReportControl1->StepComplete(slot)) {
                UndoCursor = UndoDepth = slot + 1;
                break;
            }
    }
    if (UndoCursor < 1)
        return;
    replayStep(UndoCursor - 1, true);
    --UndoCursor;
    MainMenu1Change();
}

void TForm_LReportDesign::RedoClick()
{
    if (UndoCursor < 0 || UndoCursor >= UndoDepth)
        return;
    replayStep(UndoCursor, false);
    ++UndoCursor;
    MainMenu1Change();
}

void TForm_LReportDesign::UndoItem(const TRCReportColumnsInfo &snapshot)
{
    RCReportControl1->CurrentCell = nullptr;
    RCReportControl1->CancelEdit();
    RedoItem(snapshot);
}

void TForm_LReportDesign::RedoItem(const TRCReportColumnsInfo &snapshot)
{
    const RCVar::UndoRecordingPaused paused;
    if (TRCReportCell *cell = cellAt(*RCReportControl1, snapshot.RowNumber, snapshot.ColumnIndex))
        writeValues(*cell, snapshot);
    RCReportControl1->UpdateLayout();
}

namespace {

// The replays of the structural steps, on the designer's sheet and bands.
class Replay {
public:
    explicit Replay(TForm_LReportDesign &designer) : designer(designer), sheet(*designer.RCReportControl1) {}

    void removeRow(int index)
    {
        if (selectAlone(sheet, index, 0))
            designer.deleteRowsInBands();
    }

    // An appended cell is the last of its row, whichever cell was selected.
    void removeLastCell(int index)
    {
        const TRCReportLine *row = index < sheet.RowCount() ? sheet.GetRow(index) : nullptr;
        if (row && row->CellCount() > 1 && selectAlone(sheet, index, row->CellCount() - 1))
            sheet.DeleteCells();
    }

    // A fresh row at `index` in the band of `kind`, which counts it; a band
    // dropped with its last row comes back first.
    TRCReportLine *rowAt(int index, unsigned char kind)
    {
        if (kind != report::NoBand && kind != report::MasterDataBand && !sheet.Band(kind)) {
            designer.setBandFlag(kind, true);
            designer.ReportBandCreate();
            if (TRCReportLine *fresh = firstRowOf(kind); fresh && fresh->Index == index)
                return fresh;
            if (TRCReportLine *misplaced = firstRowOf(kind)) {
                sheet.ClearSelection();
                sheet.SelectCell(misplaced->Cells.front().get());
                sheet.DeleteRows();
            }
            if (TRCBand *band = sheet.Band(kind))
                band->RowCount = 0;
        }
        if (index < sheet.RowCount()) {
            selectAlone(sheet, index, 0);
            designer.insertRowInBand();
        } else {
            sheet.ClearSelection();
            designer.appendRowInBand();
        }
        if (index >= sheet.RowCount())
            return nullptr;
        TRCReportLine *row = sheet.GetRow(index);
        if (row->BandKind != kind) {
            designer.bandLost(row->BandKind);
            row->BandKind = kind;
            designer.bandGained(kind);
        }
        return row;
    }

    // The row gets exactly the snapshots' cells.
    void fill(TRCReportLine &row, const std::vector<const TRCReportColumnsInfo *> &cells)
    {
        const int wanted = std::max(int(cells.size()), 1);
        while (row.CellCount() > wanted) {
            sheet.ClearSelection();
            sheet.SelectCell(row.Cells.back().get());
            sheet.DeleteCells();
        }
        while (row.CellCount() < wanted) {
            sheet.ClearSelection();
            sheet.SelectCell(row.Cells.back().get());
            sheet.AddCell();
        }
        for (size_t i = 0; i < cells.size(); ++i)
            rebuild(*row.Cells[i], *cells[i]);
        if (const int height = rowHeightOf(cells); height > 0)
            row.SetHeight(height);
    }

    void restoreRows(const TRCUndoRec &before, const TRCUndoRec &after)
    {
        const auto cells = byRow(after);
        std::vector<TRCViewRow> rows = before.Rows;
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.RowIndex < b.RowIndex; });
        for (const TRCViewRow &entry : rows) {
            const auto found = cells.find(entry.RowIndex);
            if (TRCReportLine *row = rowAt(entry.RowIndex, entry.BandKind))
                fill(*row, found == cells.end() ? std::vector<const TRCReportColumnsInfo *>{} : found->second);
        }
    }

    void restoreCells(const TRCUndoRec &before, const TRCUndoRec &after)
    {
        const auto cells = byRow(after);
        std::map<int, TRCViewRow> rows;
        for (const TRCViewRow &entry : before.Rows)
            rows.emplace(entry.RowIndex, entry);
        for (const auto &[index, snapshots] : cells) {
            const auto entry = rows.find(index);
            const int count = entry == rows.end() ? int(snapshots.size()) : entry->second.CellCount;
            const unsigned char kind = entry == rows.end() ? (unsigned char)report::NoBand : entry->second.BandKind;
            if (count <= int(snapshots.size())) {
                // The row went with its last cell.
                if (TRCReportLine *row = rowAt(index, kind))
                    fill(*row, snapshots);
                continue;
            }
            for (const TRCReportColumnsInfo *snapshot : snapshots) {
                const TRCReportLine *row = index < sheet.RowCount() ? sheet.GetRow(index) : nullptr;
                if (!row)
                    break;
                if (snapshot->ColumnIndex < row->CellCount()) {
                    selectAlone(sheet, index, snapshot->ColumnIndex);
                    sheet.InsertCell();
                } else {
                    selectAlone(sheet, index, row->CellCount() - 1);
                    sheet.AddCell();
                }
                if (TRCReportCell *cell = cellAt(sheet, index, std::min(snapshot->ColumnIndex, row->CellCount() - 1)))
                    rebuild(*cell, *snapshot);
            }
        }
    }

    // Selects every snapshot's cell at once, as the step's own selection was.
    void selectAll(const TRCUndoRec &side)
    {
        sheet.ClearSelection();
        for (const TRCReportColumnsInfo &snapshot : side.Cells)
            sheet.SelectCell(cellAt(sheet, snapshot.RowNumber, snapshot.ColumnIndex));
    }

private:
    TRCReportLine *firstRowOf(unsigned char kind) const
    {
        for (const auto &row : sheet.Rows)
            if (row->BandKind == kind)
                return row.get();
        return nullptr;
    }

    TForm_LReportDesign &designer;
    TRCReportControl &sheet;
};

} // namespace

void TForm_LReportDesign::replayStep(int slot, bool undo)
{
    TRCReportControl &sheet = *RCReportControl1;
    const TRCUndoRec &before = sheet.UndoBuffer[size_t(slot)];
    const TRCUndoRec &after = sheet.RedoBuffer[size_t(slot)];
    const TRCUndoRec &side = undo ? before : after;
    const RCVar::UndoRecordingPaused paused;
    sheet.CancelEdit();
    Replay replay(*this);
    const bool rows = side.Flag == 1;
    switch (side.Kind) {
    case 3:
        for (const TRCReportColumnsInfo &snapshot : side.Cells)
            undo ? UndoItem(snapshot) : RedoItem(snapshot);
        break;
    case 1:
        // An insertion: the new row or cell stands where the before-snapshot
        // names, the one it went before just after it.
        if (rows && !before.Rows.empty()) {
            const int index = before.Rows.front().RowIndex;
            if (undo)
                replay.removeRow(index);
            else if (selectAlone(sheet, index, 0))
                insertRowInBand();
        } else {
            for (const TRCReportColumnsInfo &snapshot : before.Cells)
                if (selectAlone(sheet, snapshot.RowNumber, snapshot.ColumnIndex))
                    undo ? sheet.DeleteCells() : sheet.InsertCell();
        }
        break;
    case 2:
        if (undo) {
            rows ? replay.restoreRows(before, after) : replay.restoreCells(before, after);
        } else {
            replay.selectAll(after);
            rows ? deleteRowsInBands() : deleteCellsInBands();
        }
        break;
    case 0:
        if (rows && undo) {
            // The appended row is the new last row the after-snapshot names.
            replay.removeRow(after.Cells.front().RowNumber);
        } else if (rows) {
            sheet.ClearSelection();
            appendRowInBand();
        } else if (undo) {
            replay.removeLastCell(before.Cells.front().RowNumber);
        } else if (selectAlone(sheet, after.Cells.front().RowNumber, after.Cells.front().ColumnIndex)) {
            sheet.AddCell();
        }
        break;
    default: break;
    }
    sheet.ClearSelection();
    sheet.UpdateLayout();
    ReportBandDelete();
    ReportBandChange();
}
