// Selection of cells and the hit test. Only merge owners and cells outside
// blocks are selected; a slave found under the mouse stands for its owner.
#include "report/RCReportControl.h"

#include <algorithm>

// Keeps the list of selected cells and finds the cell under a point. Cells enter the list through
// SelectCell, which also moves the current cell, and every change to the list repaints the cells
// it touches. This method converts their rectangles from report units to widget pixels by the Zoom
// percentage, so at 150 a coordinate of 20 becomes 30; fractions are dropped.
void TRCReportControl::invalidateRect(const TRect &rect)
{
    const auto scaled = [this](int value) { return value * Zoom / 100; };
    update(QRect(QPoint(scaled(rect.Left), scaled(rect.Top)), QPoint(scaled(rect.Right), scaled(rect.Bottom))));
}

// A null or already selected cell is refused with false, so the list holds no duplicates and
// CurrentCell stays as it was.
bool TRCReportControl::SelectCell(TRCReportCell *cell)
{
    if (!cell || IsSelected(cell))
        return false;
    Selection.push_back(cell);
    CurrentCell = cell;
    LastSelectedCell = cell;
    SelectedRow = cell->Line ? cell->Line->Index : 0;
    invalidateRect(cell->CellRect);
    return true;
}

bool TRCReportControl::UnselectCell(TRCReportCell *cell)
{
    if (!IsSelected(cell))
        return false;
    invalidateRect(cell->CellRect);
    std::erase(Selection, cell);
    return true;
}

bool TRCReportControl::IsSelected(const TRCReportCell *cell) const
{
    return std::find(Selection.begin(), Selection.end(), cell) != Selection.end();
}

// Only the list is emptied; CurrentCell, LastSelectedCell and SelectedRow keep their values.
void TRCReportControl::ClearSelection()
{
    for (const TRCReportCell *cell : Selection)
        invalidateRect(cell->CellRect);
    Selection.clear();
}

bool TRCReportControl::SelectCellAt(int row, int column) { return SelectCell(GetCell(row, column)); }

// Both ends are included, and a range whose last index is below its first selects nothing. The
// last cell newly added ends up as the current one.
void TRCReportControl::SelectRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            SelectCellAt(row, column);
}

TRCReportCell *TRCReportControl::CellAtPoint(QPoint point) const
{
    TRCReportCell *found = nullptr;
    for (const auto &row : Rows) {
        if (point.y() < row->Top || point.y() > row->Top + row->GetHeight())
            continue;
        for (const auto &cell : row->Cells) {
            const TRect &r = cell->CellRect;
            if (point.x() >= r.Left && point.x() < r.Right && point.y() >= r.Top && point.y() < r.Bottom) {
                found = cell->MergeOwner ? cell->MergeOwner : cell.get();
                // This leaves only the loop over cells. The search goes on through the rows, so on
                // an edge shared by two rows a match in the later row wins.
                break;
            }
        }
    }
    return found;
}
