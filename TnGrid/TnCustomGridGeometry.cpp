// Where the grid's cells are on screen: the axis layout for the viewport,
// the cell under a point, a cell's rectangle, how far the top-left cell may
// go, and the sizing zones at the column and row borders.
//
// Every walk starts at the first cell shown and stops at the viewport's
// edge, so the cost follows the cells on screen, not the cell count.
#include "TnGrid/TnCustomGrid.h"

#include <algorithm>
#include <optional>

using namespace TnGrids;

// Lays out one axis from the fields CalcDrawInfo has filled in. A cell counts as fully visible
// when its extent fits, even if its trailing line falls past the edge, hence the added line width
// in the test. With extent 100, fixed part 25 and spans of 65, the first cell ends at 90 and fits;
// the next would end at 155, so GridBoundary becomes 100.
void TTnCustomGrid::calcAxis(TGridAxisDrawInfo &axis, int clientExtent) const
{
    axis.GridExtent = clientExtent;
    axis.FixedBoundary = 0;
    for (int i = 0; i < axis.FixedCellCount; ++i)
        axis.FixedBoundary += axis.spanOf(i);
    axis.GridBoundary = axis.FixedBoundary - axis.Offset;
    axis.FullVisBoundary = axis.GridBoundary;
    // Preset so that a first cell too large for the viewport still counts as the last full one;
    // the visible counts therefore never drop below 1.
    axis.LastFullVisibleCell = axis.FirstGridCell;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        axis.GridBoundary += axis.spanOf(i);
        if (axis.GridBoundary > axis.GridExtent + axis.EffectiveLineWidth) {
            axis.GridBoundary = axis.GridExtent;
            break;
        }
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
}

void TTnCustomGrid::CalcDrawInfo(TGridDrawInfo &info) const
{
    TGridAxisDrawInfo &horz = info.Horz;
    // One line width serves the whole axis: if either the fixed or the scrolling lines are on, all
    // its cells are spaced for them.
    horz.EffectiveLineWidth = options & (goFixedVertLine | goVertLine) ? gridLineWidth : 0;
    horz.FixedCellCount = fixedCols;
    horz.FirstGridCell = topLeft.x();
    horz.GridCellCount = colCount;
    // Points into the grid's own vector, so the info must not be used after the extents are
    // resized.
    horz.Extents = colWidths.empty() ? nullptr : &colWidths;
    horz.DefaultExtent = defaultColWidth;
    horz.Offset = colOffset;
    calcAxis(horz, viewport()->width());

    TGridAxisDrawInfo &vert = info.Vert;
    vert.EffectiveLineWidth = options & (goFixedHorzLine | goHorzLine) ? gridLineWidth : 0;
    vert.FixedCellCount = fixedRows;
    vert.FirstGridCell = topLeft.y();
    vert.GridCellCount = rowCount;
    vert.Extents = rowHeights.empty() ? nullptr : &rowHeights;
    vert.DefaultExtent = defaultRowHeight;
    vert.Offset = 0;
    calcAxis(vert, viewport()->height());
}

// The line after a cell belongs to that cell. A hidden cell adds nothing to start and so can never
// be hit. The scrolling walk is not cut at GridExtent: a coordinate past the viewport still yields
// the cell that would lie there.
int TTnCustomGrid::cellAt(const TGridAxisDrawInfo &axis, int coord)
{
    if (coord < 0)
        return -1;
    if (coord < axis.FixedBoundary) {
        int start = 0;
        for (int i = 0; i < axis.FixedCellCount; ++i) {
            start += axis.spanOf(i);
            if (coord < start)
                return i;
        }
        return -1;
    }
    int start = axis.FixedBoundary - axis.Offset;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        start += axis.spanOf(i);
        if (coord < start)
            return i;
    }
    return -1;
}

std::optional<int> TTnCustomGrid::cellStart(const TGridAxisDrawInfo &axis, int cell)
{
    if (cell < 0 || cell >= axis.GridCellCount || axis.extentOf(cell) <= 0)
        return std::nullopt;
    if (cell < axis.FixedCellCount) {
        int start = 0;
        for (int i = 0; i < cell; ++i)
            start += axis.spanOf(i);
        return start;
    }
    if (cell < axis.FirstGridCell)
        return std::nullopt;
    // A scrolled single column starts left of the viewport.
    int start = axis.FixedBoundary - axis.Offset;
    // Stopping at the edge keeps the walk short for a cell far beyond the viewport.
    for (int i = axis.FirstGridCell; i < cell && start < axis.GridExtent; ++i)
        start += axis.spanOf(i);
    if (start >= axis.GridExtent)
        return std::nullopt;
    return start;
}

QRect TTnCustomGrid::CellRect(int ACol, int ARow) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const std::optional<int> left = cellStart(info.Horz, ACol);
    const std::optional<int> top = cellStart(info.Vert, ARow);
    if (!left || !top)
        return {};
    // The rectangle leaves out the cell's line and is cut at the viewport edge. QRect's corner
    // points are inclusive, hence the -1: a cell at 25 with width 64 covers 25 to 88.
    const int right = std::min(*left + info.Horz.extentOf(ACol), info.Horz.GridExtent);
    const int bottom = std::min(*top + info.Vert.extentOf(ARow), info.Vert.GridExtent);
    return QRect(QPoint(*left, *top), QPoint(right - 1, bottom - 1));
}

QPoint TTnCustomGrid::MouseCoord(int X, int Y) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return {cellAt(info.Horz, X), cellAt(info.Vert, Y)};
}

int TTnCustomGrid::maxCell(const TGridAxisDrawInfo &axis, int start)
{
    int result = start;
    int line = axis.GridExtent + axis.EffectiveLineWidth;
    for (int i = start; i >= axis.FixedCellCount; --i) {
        line -= axis.spanOf(i);
        if (line < axis.FixedBoundary) {
            // A hidden start takes no room, so when the cell before it does not fit, that cell
            // becomes the first one instead of an invisible one.
            if (result == start && axis.extentOf(start) <= 0)
                result = i;
            break;
        }
        result = i;
    }
    return result;
}

QPoint TTnCustomGrid::calcMaxTopLeft(const QPoint &coord, const TGridDrawInfo &info) const
{
    return {maxCell(info.Horz, coord.x()), maxCell(info.Vert, coord.y())};
}

// Counts scrolling columns only; hidden ones within the range are included.
int TTnCustomGrid::VisibleColCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Horz.LastFullVisibleCell - topLeft.x() + 1;
}

int TTnCustomGrid::VisibleRowCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.LastFullVisibleCell - topLeft.y() + 1;
}

// Sets gridState and the sizing fields from the pointer position, clearing any earlier result
// first.
void TTnCustomGrid::calcSizingState(int x, int y, const TGridDrawInfo &info)
{
    gridState = TGridState::gsNormal;
    sizingIndex = -1;
    // The zones reach a few pixels to both sides of a thin line so that the
    // border can be caught at all.
    auto axisState = [this](const TGridAxisDrawInfo &axis, int pos, TGridState state) {
        int range = axis.EffectiveLineWidth;
        int back = 0;
        if (range < 7) {
            range = 7;
            // For a line of 1, back is 3 and the zone runs from 3 pixels before the border to 4
            // after it. Where zones of narrow cells overlap, the lower index wins.
            back = (range - axis.EffectiveLineWidth) / 2;
        }
        int line = axis.FixedBoundary - axis.Offset;
        for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
            const int extent = axis.extentOf(i);
            if (extent <= 0)
                continue;
            line += extent;
            if (line > axis.GridBoundary)
                break;
            if (pos >= line - back && pos <= line - back + range) {
                gridState = state;
                sizingPos = line;
                // Positive when the pointer is before the border.
                sizingOfs = line - pos;
                sizingIndex = i;
                return;
            }
            line += axis.EffectiveLineWidth;
        }
        // The viewport edge stands in for the border of the cell after the last full one, whose
        // real border is out of sight.
        if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent) {
            gridState = state;
            sizingPos = axis.GridExtent;
            sizingOfs = axis.GridExtent - pos;
            sizingIndex = axis.LastFullVisibleCell + 1;
        }
    };
    // Columns are sized only from within the fixed rows, and rows only from within the fixed
    // columns; without fixed cells there is no band to grab.
    if (x > info.Horz.FixedBoundary && (options & goColSizing)) {
        if (y < info.Vert.FixedBoundary)
            axisState(info.Horz, x, TGridState::gsColSizing);
    } else if (y > info.Vert.FixedBoundary && (options & goRowSizing)) {
        if (x < info.Horz.FixedBoundary)
            axisState(info.Vert, y, TGridState::gsRowSizing);
    }
    // Only the state is reset here; sizingIndex keeps its value, so gridState has to be checked
    // before the index is used.
    if (sizingIndex >= (gridState == TGridState::gsColSizing ? colCount : rowCount))
        gridState = TGridState::gsNormal; // the last cell ends exactly at the edge
}

// Scrolls no further than needed, each axis on its own: a cell before the top-left becomes the
// first, one past the end becomes the last full one. An oversized cell already at the top-left
// counts as in view. The coordinate must be a scrolling cell, since it can become the new
// top-left.
void TTnCustomGrid::clampInView(const QPoint &coord)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (coord.x() <= info.Horz.LastFullVisibleCell && coord.y() <= info.Vert.LastFullVisibleCell &&
        coord.x() >= topLeft.x() && coord.y() >= topLeft.y())
        return;
    const QPoint maxTopLeft = calcMaxTopLeft(coord, info);
    QPoint newTopLeft = topLeft;
    if (coord.x() < topLeft.x())
        newTopLeft.setX(coord.x());
    else if (coord.x() > info.Horz.LastFullVisibleCell)
        newTopLeft.setX(maxTopLeft.x());
    if (coord.y() < topLeft.y())
        newTopLeft.setY(coord.y());
    else if (coord.y() > info.Vert.LastFullVisibleCell)
        newTopLeft.setY(maxTopLeft.y());
    MoveTopLeft(newTopLeft.x(), newTopLeft.y());
}

// How far a lone column reaches past the viewport: 200 for a width of 500 in a viewport of 300,
// and 0 when it fits.
int TTnCustomGrid::singleColumnOverhang() const
{
    if (colCount != 1)
        return 0;
    const int width = ColWidths(0);
    return std::max(0, width - viewport()->width());
}
