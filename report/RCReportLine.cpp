// Row geometry, cell creation and copying of rows.
#include "report/RCReportLine.h"

#include "report/RCReportControl.h"

#include <algorithm>
#include <cmath>

// Creates, copies and lays out the cells of one row. New cells come from InsertCell, which links
// them back to the row; CreateCells and CopyFrom both use it. UpdateCells finds the content height
// and chains the left edges, and CalcRect then has each cell compute its rectangles and derives
// the row's own. CalcRect uses Top and the left edges as they stand, so these must be set before
// it.
TRCReportLine::~TRCReportLine()
{
    // Cells unlink themselves from blocks in other rows as they go; clear
    // from the end so positions of the remaining cells stay valid.
    while (!Cells.empty())
        Cells.pop_back();
}

TRCReportCell *TRCReportLine::GetCell(int index) const
{
    if (index < 0 || index >= CellCount())
        report::throwIndexError(index);
    return Cells[size_t(index)].get();
}

void TRCReportLine::SetTop(int top)
{
    if (top == Top)
        return;
    Top = top;
    for (const auto &cell : Cells)
        cell->CalcRects();
}

void TRCReportLine::CreateCells(int left, int count, int totalWidth)
{
    if (count < 1)
        return;
    // The width is kept below the equal share, and the last cell takes what is left, so the sum is
    // exact. For 100 over 3 cells, 33.33 - 0.5 truncates to 32 and the widths are 32, 32 and 36.
    const int width = int(std::trunc(double(totalWidth) / count - 0.5));
    for (int i = 0; i < count; ++i) {
        TRCReportCell *cell = InsertCell();
        cell->ColumnIndex = i;
        cell->SetLeft(left + width * i);
        cell->SetWidth(i + 1 < count ? width : totalWidth - width * (count - 1));
    }
}

// Copies are appended to the cells already present. The source's heights, Top, Index and BandKind
// are not taken over; the content height starts at 20 until UpdateCells measures the cells.
void TRCReportLine::CopyFrom(const TRCReportLine &source, bool keepPosition)
{
    MinHeight = 0;
    ContentHeight = 20;
    Sheet = source.Sheet;
    for (const auto &cell : source.Cells)
        InsertCell()->CopyFrom(*cell, keepPosition);
}

void TRCReportLine::UpdateCells()
{
    ContentHeight = 0;
    for (const auto &cell : Cells)
        ContentHeight = std::max(ContentHeight, cell->GetCellHeight());
    // The order matters, since each left edge builds on the one just set. With a left margin of 50
    // and widths 30 and 40, the cells start at 50 and 80, and a third would start at 120. Without
    // a sheet the first cell keeps its position.
    for (int i = 0; i < CellCount(); ++i) {
        TRCReportCell &cell = *Cells[size_t(i)];
        cell.ColumnIndex = i;
        if (i == 0) {
            if (Sheet)
                cell.SetLeft(Sheet->LeftMargin);
        } else {
            const TRCReportCell &previous = *Cells[size_t(i - 1)];
            cell.SetLeft(previous.Left + previous.Width);
        }
    }
}

TRect TRCReportLine::CalcRect()
{
    int width = 0;
    for (int i = 0; i < CellCount(); ++i) {
        Cells[size_t(i)]->ColumnIndex = i;
        Cells[size_t(i)]->CalcRects();
        width += Cells[size_t(i)]->Width;
    }
    const int left = Cells.empty() ? 0 : Cells.front()->Left;
    Rect = {left, Top, left + width, Top + GetHeight()};
    return Rect;
}

TRCReportCell *TRCReportLine::InsertCell(int position)
{
    auto cell = std::make_unique<TRCReportCell>();
    cell->Line = this;
    TRCReportCell *made = cell.get();
    // A negative position or one past the end appends. The cells behind the new one keep their old
    // ColumnIndex until UpdateCells or CalcRect renumbers them.
    const auto at = position < 0 || position >= CellCount() ? Cells.end() : Cells.begin() + position;
    Cells.insert(at, std::move(cell));
    return made;
}

// A cell that is not in this row gives an empty pointer. A cell taken out still has its Line
// pointing to this row, so the new owner has to set it.
std::unique_ptr<TRCReportCell> TRCReportLine::TakeCell(TRCReportCell *cell)
{
    const int position = PositionOf(cell);
    if (position < 0)
        return {};
    std::unique_ptr<TRCReportCell> taken = std::move(Cells[size_t(position)]);
    Cells.erase(Cells.begin() + position);
    return taken;
}

int TRCReportLine::PositionOf(const TRCReportCell *cell) const
{
    for (int i = 0; i < CellCount(); ++i)
        if (Cells[size_t(i)].get() == cell)
            return i;
    return -1;
}

void TRCReportLine::ClearBorders()
{
    for (const auto &cell : Cells) {
        cell->SetLeftBorder(false);
        cell->SetTopBorder(false);
        cell->SetRightBorder(false);
        cell->SetBottomBorder(false);
        cell->SetLeftBorderWidth(-1);
        cell->SetTopBorderWidth(-1);
        cell->SetRightBorderWidth(-1);
        cell->SetBottomBorderWidth(-1);
    }
}
