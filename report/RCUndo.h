// The undo ring of a report sheet: the last editing steps as pairs of
// snapshots (before and after) of the rows and cells a step touched. The
// sheet only records; the designer replays. Entry UndoPosition is the step
// being built; PushUndo ends it, and after nine steps the oldest drops out.
// An editing operation ends a content step still open (typing no click has
// ended yet) before it records its own, so neither overwrites the other.
// Snapshots are values: they keep a font record of their own and, after a
// step, a reference to the cell's picture, never the cells themselves.
#pragma once

#include "report/RCFont.h"
#include "store/RCStream.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

class TRCReportCell;
class TRCReportLine;

// One cell as a value.
struct TRCReportColumnsInfo {
    int Indent = 0;
    int ColumnIndex = 0;
    int Left = 0;
    int Width = 0;
    RCStream::TRect CellRect;
    RCStream::TRect TextRect;
    int FixedHeight = 0;
    int NeededHeight = 0;
    int BlockTextHeight = 0;
    bool LeftBorder = true;
    int LeftBorderWidth = 1;
    bool TopBorder = true;
    int TopBorderWidth = 1;
    bool RightBorder = true;
    int RightBorderWidth = 1;
    bool BottomBorder = true;
    int BottomBorderWidth = 1;
    int Diagonals = 0;
    int TextColor = 0;
    int BackColor = 0xFFFFFF;
    unsigned char HAlign = 0;
    unsigned char VAlign = 1;
    QString Text;
    QString DisplayFormat;
    unsigned char Kind = 0;
    QImage Picture;
    TRCFont Font;
    int RowNumber = 0;
    bool WordWrap = false;
};

struct TRCViewRow {
    int RowIndex = 0;
    int CellCount = 0;
    unsigned char BandKind = 0;
};

struct TRCUndoRec {
    unsigned char Kind = 0; // 0 appended, 1 inserted, 2 deleted, 3 contents or format changed
    unsigned char Flag = 0; // 1 whole rows, 0 cells
    std::vector<TRCViewRow> Rows;
    std::vector<TRCReportColumnsInfo> Cells;
    int CellCount() const { return int(Cells.size()); }
    int RowCount() const { return int(Rows.size()); }
    bool isEmpty() const { return Rows.empty() && Cells.empty(); }
};

constexpr int undoEntries = 11;
using TRCUndoBuffer = std::array<TRCUndoRec, undoEntries>;

namespace report {

// What happened to a sheet's undo ring; a walk through it must know.
enum class RingChange { StepRecorded, OldestDropped, Emptied };

// The snapshot of one cell; takes the cell back to its own font record.
TRCReportColumnsInfo snapshotOf(TRCReportCell &cell, bool withPicture);
TRCUndoRec stepOf(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                  const std::vector<TRCReportCell *> &cells, bool withPictures);

} // namespace report
