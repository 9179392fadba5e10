// One row of a report sheet: its cells left to right, the band it belongs
// to, and its place on the page.
//
// A row owns its cells; destroying it destroys them. Its height is the larger
// of what its cells need (ContentHeight) and what was set (MinHeight), so a
// row never shrinks below its contents. Rows are packed from the left margin
// without gaps.
#pragma once

#include "report/RCReportCell.h"

#include <memory>
#include <vector>

class TRCReportControl;

class TRCReportLine {
public:
    TRCReportLine() = default;
    ~TRCReportLine();
    TRCReportLine(const TRCReportLine &) = delete;
    TRCReportLine &operator=(const TRCReportLine &) = delete;

    int CellCount() const { return int(Cells.size()); }
    // The list's index error outside 0..count-1.
    TRCReportCell *GetCell(int index) const;
    int GetHeight() const { return std::max(ContentHeight, MinHeight); }
    void SetHeight(int height) { MinHeight = height; }
    void SetTop(int top);

    void CreateCells(int left, int count, int totalWidth);
    void CopyFrom(const TRCReportLine &source, bool keepPosition);
    void UpdateCells();
    TRect CalcRect();

    // A new cell of this row at the position (the end by default).
    TRCReportCell *InsertCell(int position = -1);
    // Takes a cell out of the row; destroying the result unlinks it.
    std::unique_ptr<TRCReportCell> TakeCell(TRCReportCell *cell);
    int PositionOf(const TRCReportCell *cell) const;
    // Every cell of the row without borders and with the default border widths.
    void ClearBorders();

    TRCReportControl *Sheet = nullptr;
    std::vector<std::unique_ptr<TRCReportCell>> Cells;
    int Index = 0;
    int ContentHeight = 0;
    int MinHeight = 0;
    int Top = 0;
    TRect Rect;
    unsigned char BandKind = 0;
};
