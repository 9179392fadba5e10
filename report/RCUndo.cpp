// Snapshots of cells and rows for the undo ring, and the ring's advance.
#include "report/RCUndo.h"

#include "report/RCReportControl.h"
#include "report/RCReportLine.h"
#include "report/RCVar.h"

namespace report {

// Both halves of a step are built here from cell snapshots and stored at the same index,
// UndoPosition: SaveUndoState fills UndoBuffer without pictures, SaveRedoState fills RedoBuffer
// with them and announces the step. Once both halves hold cells, closeOpenStep has PushUndo move
// on to a fresh slot. PushUndo raises UndoPosition up to 9 and from then on shifts both buffers
// down instead. ClearUndo and DiscardUndoneSteps are the ways back to a lower position.
TRCReportColumnsInfo snapshotOf(TRCReportCell &cell, bool withPicture)
{
    TRCReportColumnsInfo info;
    info.Font = cell.GetFont();
    // A cell without a row is recorded with row number 0, so RowNumber alone does not tell it from
    // a cell whose row has Index 0.
    info.RowNumber = cell.Line ? cell.Line->Index : 0;
    info.ColumnIndex = cell.ColumnIndex;
    info.Indent = cell.Indent;
    info.Left = cell.Left;
    info.Width = cell.Width;
    info.CellRect = cell.CellRect;
    info.TextRect = cell.TextRect;
    info.FixedHeight = cell.FixedHeight;
    info.NeededHeight = cell.NeededHeight;
    info.BlockTextHeight = cell.BlockTextHeight;
    info.LeftBorder = cell.LeftBorder;
    info.LeftBorderWidth = cell.LeftBorderWidth;
    info.TopBorder = cell.TopBorder;
    info.TopBorderWidth = cell.TopBorderWidth;
    info.RightBorder = cell.RightBorder;
    info.RightBorderWidth = cell.RightBorderWidth;
    info.BottomBorder = cell.BottomBorder;
    info.BottomBorderWidth = cell.BottomBorderWidth;
    info.Diagonals = cell.Diagonals;
    info.TextColor = cell.TextColor;
    info.BackColor = cell.BackColor;
    info.HAlign = cell.HAlign;
    info.VAlign = cell.VAlign;
    info.Text = cell.Text;
    info.DisplayFormat = cell.DisplayFormat;
    info.Kind = cell.Kind;
    info.WordWrap = cell.WordWrap;
    // Without the flag Picture stays a null QImage, which looks the same as a cell that has no
    // picture.
    if (withPicture)
        info.Picture = cell.Picture;
    return info;
}

TRCUndoRec stepOf(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                  const std::vector<TRCReportCell *> &cells, bool withPictures)
{
    TRCUndoRec step;
    step.Kind = kind;
    step.Flag = flag;
    // Null rows leave step.Rows empty; the cells are recorded either way.
    if (rows)
        for (const TRCReportLine *row : *rows)
            step.Rows.push_back({row->Index, row->CellCount(), row->BandKind});
    for (TRCReportCell *cell : cells)
        step.Cells.push_back(snapshotOf(*cell, withPictures));
    return step;
}

} // namespace report

void TRCReportControl::SaveUndoState(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                                     const std::vector<TRCReportCell *> &cells)
{
    // The assignment replaces whatever the slot held, so a second call before PushUndo overwrites
    // the first. No signal goes out until the redo half is stored.
    UndoBuffer[size_t(UndoPosition)] = report::stepOf(kind, flag, rows, cells, false);
}

void TRCReportControl::SaveRedoState(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                                     const std::vector<TRCReportCell *> &cells)
{
    // This must run at the same UndoPosition as the matching SaveUndoState; a PushUndo between
    // them would put the halves in different slots.
    RedoBuffer[size_t(UndoPosition)] = report::stepOf(kind, flag, rows, cells, true);
    emit UndoRingChanged(report::RingChange::StepRecorded);
}

void TRCReportControl::PushUndo()
{
    // With 11 entries lastStep is 9: position 8 still advances to 9, while at 9 the shift below
    // runs and UndoPosition stays 9.
    constexpr int lastStep = undoEntries - 2;
    if (UndoPosition + 1 <= lastStep) {
        ++UndoPosition;
        return;
    }
    // Slot 0 is lost and slot 9 receives slot 10, which the save methods do not reach and which is
    // therefore empty, ready for the next step.
    for (TRCUndoBuffer *buffer : {&UndoBuffer, &RedoBuffer})
        for (int i = 1; i < undoEntries; ++i)
            (*buffer)[size_t(i - 1)] = std::move((*buffer)[size_t(i)]);
    UndoBuffer[undoEntries - 1] = {};
    RedoBuffer[undoEntries - 1] = {};
    emit UndoRingChanged(report::RingChange::OldestDropped);
}

void TRCReportControl::ClearUndo()
{
    UndoBuffer = {};
    RedoBuffer = {};
    UndoPosition = 0;
    emit UndoRingChanged(report::RingChange::Emptied);
}

void TRCReportControl::DiscardUndoneSteps(int from)
{
    // With from equal to UndoPosition there is nothing to drop, and the move below would be a move
    // onto itself.
    if (from < 0 || from >= UndoPosition)
        return;
    // The step being built survives and takes the place of the dropped ones. With from 3 and
    // UndoPosition 6, steps 3 to 5 go, slot 6 moves to slot 3, and slots 4 to 10 are emptied,
    // including the one moved from.
    for (TRCUndoBuffer *buffer : {&UndoBuffer, &RedoBuffer}) {
        (*buffer)[size_t(from)] = std::move((*buffer)[size_t(UndoPosition)]);
        for (int i = from + 1; i < undoEntries; ++i)
            (*buffer)[size_t(i)] = {};
    }
    UndoPosition = from;
}

bool TRCReportControl::recording() const { return RCVar::UndoRecording; }

bool TRCReportControl::StepComplete(int slot) const
{
    // Only cells count: row records without cells in either half leave the step incomplete.
    return !UndoBuffer[size_t(slot)].Cells.empty() && !RedoBuffer[size_t(slot)].Cells.empty();
}

void TRCReportControl::closeOpenStep()
{
    // An incomplete step is left in place, so the next save reuses its slot.
    if (StepComplete(UndoPosition))
        PushUndo();
}
