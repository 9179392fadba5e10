// The grid core's properties and state changes: counts and extents, the
// current cell, anchor and top-left cell, row and column moves, the scroll
// bars, and the in-place editor's life on the current cell.
//
// The editor writes each change back at once (SetEditText), and again when
// it leaves a cell, so the cell always holds what the editor shows.
#include "TnGrid/TnCustomGrid.h"

#include "TnGrid/TnInplaceEdit.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace TnGrids;

namespace {

// Beyond this the extent arrays would not fit the index type of the grids
// the program's forms were made with.
constexpr int maxCellCount = 134217725;

// Keeps the string grid's cell positions, extents, scroll bars and in-place editor in step as its
// properties change. Setters store a value, then refresh the bars, repaint and update the editor
// as needed. The anchor and the current cell span the selection, while editCell names the cell
// whose text the editor holds, or (-1, -1) for none. Hiding the editor writes its text to
// editCell, so code that shifts indexes must adjust or clear editCell first. Scrolling runs from
// the bars through MoveTopLeft to scrollPixels, and updatingScrollBars stops the grid's own bar
// changes from coming back as scrolls.
[[noreturn]] void invalidOp(const char *message) { throw EInvalidGridOperation(QString::fromLatin1(message)); }

// Orders the corners so the rectangle is valid even when the anchor lies right of or below the
// current cell. Both corners are included: equal cells give a 1 by 1 rectangle.
QRect normalizedCells(const QPoint &a, const QPoint &b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

TTnCustomGrid::TTnCustomGrid(QWidget *parent)
    : QAbstractScrollArea(parent), columns(std::make_unique<TTnColumns>(*this))
{
    // The initial columns get their settings here, because SetColCount returns early for an
    // unchanged count.
    columns->Resize(colCount);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    SetScrollBars(scrollBars);
    applyFrame();
    resize(colCount * defaultColWidth, rowCount * defaultRowHeight);
    updateScrollBars();
}

TTnCustomGrid::~TTnCustomGrid() = default;

// --- counts and extents

void TTnCustomGrid::SetColCount(int value)
{
    if (value == colCount)
        return;
    if (value < 1)
        value = 1;
    // The fixed columns must stay fewer than the columns, so they shrink first: asking for 2
    // columns with 3 fixed leaves 1 fixed. This also puts the current, anchor and top-left cells
    // back to the first scrolling cell.
    if (value <= fixedCols)
        SetFixedCols(value - 1);
    changeSize(value, rowCount);
    // When columns are added, the anchor still sits on the former last column; it has to move to
    // the new one for the selection to cover the whole row.
    if (options & goRowSelect) {
        anchor.setX(colCount - 1);
        InvalidateGrid();
    }
    columns->Resize(colCount);
}

void TTnCustomGrid::SetRowCount(int value)
{
    if (value == rowCount)
        return;
    if (value < 1)
        value = 1;
    if (value <= fixedRows)
        SetFixedRows(value - 1);
    changeSize(colCount, value);
}

void TTnCustomGrid::changeSize(int newColCount, int newRowCount)
{
    if (newColCount > maxCellCount || newRowCount > maxCellCount)
        invalidOp(SGridTooLarge);
    const int oldColCount = colCount;
    const int oldRowCount = rowCount;
    try {
        colCount = newColCount;
        rowCount = newRowCount;
        // An empty array means that the default extent applies to the whole axis, and it stays
        // empty. A filled one must match the count, because ColWidths() and RowHeights() index it
        // after checking against the count alone.
        if (!colWidths.empty())
            colWidths.resize(static_cast<size_t>(colCount), defaultColWidth);
        if (!rowHeights.empty())
            rowHeights.resize(static_cast<size_t>(rowCount), defaultRowHeight);
    } catch (...) {
        colCount = oldColCount;
        rowCount = oldRowCount;
        InvalidateGrid();
        throw;
    }
    // Brings a position back among the scrolling cells. std::clamp needs its lower bound at or
    // below the upper one, which holds because SetColCount and SetRowCount reduce the fixed counts
    // first.
    auto clampCell = [this](QPoint &cell) {
        cell.setX(std::clamp(cell.x(), fixedCols, colCount - 1));
        cell.setY(std::clamp(cell.y(), fixedRows, rowCount - 1));
    };
    clampCell(current);
    clampCell(anchor);
    clampCell(topLeft);
    // A cell that is gone keeps no text the editor could write back.
    if (editCell.x() >= colCount || editCell.y() >= rowCount)
        editCell = QPoint(-1, -1);
    // The hook receives the old counts, while the members already hold the new counts and the
    // clamped cells.
    SizeChanged(oldColCount, oldRowCount);
    updateScrollBars();
    InvalidateGrid();
    UpdateEdit();
}

void TTnCustomGrid::SetFixedCols(int value)
{
    if (value == fixedCols)
        return;
    if (value < 0)
        invalidOp(SIndexOutOfRange);
    // At least one column must remain to scroll, since the current and top-left cells are placed
    // after the fixed ones. With 5 columns, 0 to 4 are accepted.
    if (value >= colCount)
        invalidOp(SFixedColTooBig);
    fixedCols = value;
    initializeCells();
}

void TTnCustomGrid::SetFixedRows(int value)
{
    if (value == fixedRows)
        return;
    if (value < 0)
        invalidOp(SIndexOutOfRange);
    if (value >= rowCount)
        invalidOp(SFixedRowTooBig);
    fixedRows = value;
    initializeCells();
}

// A changed fixed count can turn the current or top-left cell into a fixed one, so the positions
// start over at the first scrolling cell. With goRowSelect the anchor goes to the last column to
// span the row.
void TTnCustomGrid::initializeCells()
{
    topLeft = QPoint(fixedCols, fixedRows);
    colOffset = 0;
    current = topLeft;
    anchor = current;
    if (options & goRowSelect)
        anchor.setX(colCount - 1);
    updateScrollBars();
    InvalidateGrid();
    UpdateEdit();
}

int TTnCustomGrid::ColWidths(int col) const
{
    // Unlike the setter, reading outside the columns raises no error and gives the default width.
    if (colWidths.empty() || col < 0 || col >= colCount)
        return defaultColWidth;
    return colWidths[static_cast<size_t>(col)];
}

int TTnCustomGrid::RowHeights(int row) const
{
    if (rowHeights.empty() || row < 0 || row >= rowCount)
        return defaultRowHeight;
    return rowHeights[static_cast<size_t>(row)];
}

void TTnCustomGrid::SetColWidths(int col, int value)
{
    if (col < 0 || col >= colCount)
        invalidOp(SIndexOutOfRange);
    if (ColWidths(col) == value)
        return;
    // The array is made when the first column gets a width different from the default; the other
    // columns start with the default width.
    if (colWidths.empty())
        colWidths.assign(static_cast<size_t>(colCount), defaultColWidth);
    colWidths[static_cast<size_t>(col)] = value;
    InvalidateGrid();
    ColWidthsChanged();
}

void TTnCustomGrid::SetRowHeights(int row, int value)
{
    if (row < 0 || row >= rowCount)
        invalidOp(SIndexOutOfRange);
    if (RowHeights(row) == value)
        return;
    if (rowHeights.empty())
        rowHeights.assign(static_cast<size_t>(rowCount), defaultRowHeight);
    rowHeights[static_cast<size_t>(row)] = value;
    InvalidateGrid();
    RowHeightsChanged();
}

void TTnCustomGrid::SetDefaultColWidth(int value)
{
    // Clearing the array discards widths set for single columns, so the new default applies to the
    // whole grid.
    colWidths.clear();
    defaultColWidth = value;
    ColWidthsChanged();
    InvalidateGrid();
}

void TTnCustomGrid::SetDefaultRowHeight(int value)
{
    rowHeights.clear();
    defaultRowHeight = value;
    RowHeightsChanged();
    InvalidateGrid();
}

void TTnCustomGrid::ColWidthsChanged()
{
    // The bars go first, because recomputing them can move the top-left cell, and the editor has
    // to be placed by the final layout.
    updateScrollBars();
    UpdateEdit();
}

void TTnCustomGrid::RowHeightsChanged()
{
    updateScrollBars();
    UpdateEdit();
}

void TTnCustomGrid::SetGridLineWidth(int value)
{
    gridLineWidth = value;
    ColWidthsChanged();
    InvalidateGrid();
}

// --- appearance and behaviour

void TTnCustomGrid::SetOptions(TGridOptions value)
{
    // Row selection and a permanently shown editor exclude each other, and row selection wins. The
    // comparison that follows uses the adjusted value, so a request differing just by the dropped
    // flag changes nothing.
    if (value & goRowSelect)
        value &= ~TGridOptions(goAlwaysShowEditor);
    if (value == options)
        return;
    options = value;
    if (!editorMode) {
        if (options & goAlwaysShowEditor)
            ShowEditor();
        else
            HideEditor();
    }
    // Moving to the same cell applies the row rule: unless SelectCell refuses, the anchor goes to
    // the last column and the current cell to the first scrolling one, without scrolling the view.
    if (options & goRowSelect)
        MoveCurrent(current.x(), current.y(), true, false);
    updateScrollBars();
    InvalidateGrid();
    UpdateEdit();
}

void TTnCustomGrid::SetFixedColor(const QColor &value)
{
    fixedColor = value;
    InvalidateGrid();
}

void TTnCustomGrid::SetColor(const QColor &value)
{
    color = value;
    InvalidateGrid();
}

void TTnCustomGrid::SetScrollBars(TScrollStyle value)
{
    scrollBars = value;
    const bool vertical = value == TScrollStyle::ssVertical || value == TScrollStyle::ssBoth;
    const bool horizontal = value == TScrollStyle::ssHorizontal || value == TScrollStyle::ssBoth;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrollBars();
}

void TTnCustomGrid::SetBorderStyle(TBorderStyle value)
{
    borderStyle = value;
    applyFrame();
}

void TTnCustomGrid::applyFrame()
{
    if (borderStyle == TBorderStyle::bsSingle) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

void TTnCustomGrid::SetDefaultDrawing(bool value)
{
    defaultDrawing = value;
    InvalidateGrid();
}

// --- the current cell

QRect TTnCustomGrid::Selection() const { return normalizedCells(anchor, current); }

void TTnCustomGrid::SetRow(int value)
{
    if (value != current.y())
        FocusCell(current.x(), value, true);
}

bool TTnCustomGrid::SelectCell(int, int) { return true; }

void TTnCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= colCount || ARow >= rowCount)
        invalidOp(SIndexOutOfRange);
    // SelectCell can veto the move; the current cell, the anchor and the editor then stay as they
    // were.
    if (!SelectCell(ACol, ARow))
        return;
    // Taken before anything moves, so that selectionMoved can repaint the area the selection
    // leaves as well as the one it enters.
    const QRect oldSelection = Selection();
    const QPoint oldCurrent = current;
    current = QPoint(ACol, ARow);
    // The current cell has already changed here, yet the text still reaches the cell being left,
    // because the write-back uses editCell. With goAlwaysShowEditor the editor stays until the
    // next UpdateEdit takes it to the new cell.
    if (!(options & goAlwaysShowEditor))
        HideEditor();
    if (MoveAnchor || !(options & goRangeSelect)) {
        anchor = current;
        if (options & goRowSelect)
            anchor.setX(colCount - 1);
    }
    // Together with the anchor on the last column this selects a whole row: with 5 columns and 1
    // fixed, the selection runs from column 1 to column 4.
    if (options & goRowSelect)
        current.setX(fixedCols);
    if (Show)
        clampInView(current);
    selectionMoved(oldSelection);
    InvalidateCell(oldCurrent.x(), oldCurrent.y());
    InvalidateCell(current.x(), current.y());
}

// MoveCurrent may close the editor but does not load it for the new cell, so UpdateEdit follows;
// Click comes last, when the editor has been dealt with.
void TTnCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

void TTnCustomGrid::MoveAnchor(const QPoint &newAnchor)
{
    // The anchor can move by itself just when goRangeSelect is set and goEditing is not. With
    // other combinations the current cell moves along and the selection collapses to one cell, or
    // to one row with goRowSelect.
    if ((options & (goRangeSelect | goEditing)) != goRangeSelect) {
        MoveCurrent(newAnchor.x(), newAnchor.y(), true, true);
        return;
    }
    const QRect oldSelection = Selection();
    anchor = newAnchor;
    if (options & goRowSelect)
        anchor.setX(colCount - 1);
    // Passes the requested cell rather than the anchor, whose column goRowSelect has replaced by
    // the last one.
    clampInView(newAnchor);
    selectionMoved(oldSelection);
}

void TTnCustomGrid::selectionMoved(const QRect &oldSelection)
{
    InvalidateRect(oldSelection);
    InvalidateRect(Selection());
}

// --- top-left cell and scrolling

void TTnCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    if (ALeft == topLeft.x() && ATop == topLeft.y())
        return;
    const QPoint oldTopLeft = topLeft;
    topLeft = QPoint(ALeft, ATop);
    topLeftMoved(oldTopLeft);
}

void TTnCustomGrid::topLeftMoved(const QPoint &oldTopLeft)
{
    // The bars go first because updateScrollBars may pull topLeft back into range; scrollPixels
    // then measures the distance to the position that was finally taken.
    updateScrollBars();
    scrollPixels(oldTopLeft, colOffset);
    TopLeftChanged();
}

void TTnCustomGrid::TopLeftChanged()
{
    // The editor is a widget of its own and is not carried along by the pixels scrollPixels
    // shifts, so it is placed again over the current cell.
    if (editorMode && inplaceEdit)
        inplaceEdit->Move(CellRect(current.x(), current.y()));
}

void TTnCustomGrid::scrollPixels(const QPoint &oldTopLeft, int oldOffset)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Pixels between two first cells, or nothing when they are further apart
    // than a screen, where a repaint is as cheap as a move.
    auto distance = [](const TGridAxisDrawInfo &axis, int from, int to, int limit) -> std::optional<int> {
        // Adds the spans of the cells between the two positions and gives the result the direction
        // of the move. Going from cell 2 to cell 4 with spans of 65 yields 130, and the contents
        // are then shifted by -130; going back yields -130.
        const int sign = to > from ? 1 : -1;
        int pixels = 0;
        for (int i = std::min(from, to); i < std::max(from, to); ++i) {
            pixels += axis.spanOf(i);
            if (pixels >= limit)
                return std::nullopt;
        }
        return sign * pixels;
    };
    const QRect all = viewport()->rect();
    // Leaves out the fixed columns, which stay in place, but takes the full height, because the
    // fixed rows above the scrolling columns move sideways with them.
    const QRect scrollingCols(info.Horz.FixedBoundary, 0, all.width() - info.Horz.FixedBoundary, all.height());
    const QRect scrollingRows(0, info.Vert.FixedBoundary, all.width(), all.height() - info.Vert.FixedBoundary);
    const bool horizontal = oldTopLeft.x() != topLeft.x() || oldOffset != colOffset;
    const bool vertical = oldTopLeft.y() != topLeft.y();
    // The shifts below each move one strip along one axis, so a move along both axes repaints the
    // viewport instead.
    if (horizontal && vertical) {
        viewport()->update();
    } else if (horizontal) {
        const std::optional<int> dx = oldOffset != colOffset
                                          ? std::optional<int>(colOffset - oldOffset)
                                          : distance(info.Horz, oldTopLeft.x(), topLeft.x(), scrollingCols.width());
        // A distance taken from colOffset has not passed the limit inside the lambda, so it is
        // checked here against the width of the strip.
        if (dx && std::abs(*dx) < scrollingCols.width())
            viewport()->scroll(-*dx, 0, scrollingCols);
        else
            viewport()->update(scrollingCols);
    } else if (vertical) {
        const std::optional<int> dy = distance(info.Vert, oldTopLeft.y(), topLeft.y(), scrollingRows.height());
        if (dy)
            viewport()->scroll(0, -*dy, scrollingRows);
        else
            viewport()->update(scrollingRows);
    }
    if (options & goRowSelect)
        InvalidateRect(Selection());
}

void TTnCustomGrid::updateScrollBars()
{
    // Setting a bar's range or value can call scrollContentsBy, and showing a bar can resize the
    // viewport and lead back here. The flag makes such nested calls return, and the loop below
    // picks up the new size instead.
    if (updatingScrollBars)
        return;
    QScopedValueRollback guard(updatingScrollBars, true);
    // Showing or hiding a bar resizes the viewport, which changes the ranges:
    // repeat until the layout settles.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize viewportSize = viewport()->size();
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const QPoint maxTopLeft = calcMaxTopLeft(QPoint(colCount - 1, rowCount - 1), info);
        // The top-left cell is only pulled back, for instance when a larger viewport leaves less
        // to scroll. std::max keeps the limit from falling among the fixed cells.
        const QPoint clamped(std::min(topLeft.x(), std::max(fixedCols, maxTopLeft.x())),
                             std::min(topLeft.y(), std::max(fixedRows, maxTopLeft.y())));
        const int overhang = singleColumnOverhang();
        if (clamped != topLeft || colOffset > overhang) {
            topLeft = clamped;
            colOffset = std::min(colOffset, overhang);
            viewport()->update();
            TopLeftChanged();
            // The page steps below need the cells visible from the new top-left position, so the
            // layout is computed again.
            CalcDrawInfo(info);
        }

        QScrollBar *vertical = verticalScrollBar();
        vertical->setTracking(options & goThumbTracking);
        // Bar values count from the first scrolling row: with 1 fixed row, a top row of 4 is shown
        // as value 3. scrollContentsBy adds the fixed count back.
        vertical->setRange(0, std::max(0, maxTopLeft.y() - fixedRows));
        vertical->setSingleStep(1);
        // A page is the number of fully visible scrolling rows: top row 3 and last full row 7 give
        // 5. The lower limit of 1 keeps paging possible when not even one row fits.
        vertical->setPageStep(std::max(1, info.Vert.LastFullVisibleCell - topLeft.y() + 1));
        vertical->setValue(topLeft.y() - fixedRows);

        QScrollBar *horizontal = horizontalScrollBar();
        horizontal->setTracking(options & goThumbTracking);
        // A single column has no next column to scroll to, so the horizontal bar then works in
        // pixels of colOffset instead of whole columns.
        if (colCount == 1) {
            horizontal->setRange(0, overhang);
            horizontal->setSingleStep(std::max(1, fontMetrics().horizontalAdvance(u'0')));
            horizontal->setPageStep(std::max(1, viewport()->width() - info.Horz.FixedBoundary));
            horizontal->setValue(colOffset);
        } else {
            horizontal->setRange(0, std::max(0, maxTopLeft.x() - fixedCols));
            horizontal->setSingleStep(1);
            horizontal->setPageStep(std::max(1, info.Horz.LastFullVisibleCell - topLeft.x() + 1));
            horizontal->setValue(topLeft.x() - fixedCols);
        }
        // An unchanged viewport size means that the bars did not alter the layout, so the ranges
        // just set are final.
        if (viewport()->size() == viewportSize)
            break;
    }
}

void TTnCustomGrid::scrollContentsBy(int, int)
{
    if (updatingScrollBars)
        return;
    if (colCount == 1) {
        const int offset = horizontalScrollBar()->value();
        if (offset != colOffset) {
            const int oldOffset = colOffset;
            colOffset = offset;
            // The top-left cell is the same before and after; passing the former offset makes the
            // shift equal to the difference in pixels.
            scrollPixels(topLeft, oldOffset);
            TopLeftChanged();
        }
        // This handler serves both bars, so the row is taken over here as well; MoveTopLeft
        // returns at once if it has not changed.
        MoveTopLeft(topLeft.x(), fixedRows + verticalScrollBar()->value());
        return;
    }
    // The pixel deltas are ignored because the bars count cells; the position is rebuilt from both
    // bar values.
    MoveTopLeft(fixedCols + horizontalScrollBar()->value(), fixedRows + verticalScrollBar()->value());
}

void TTnCustomGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // updateScrollBars places the editor just when the top-left cell moves, but a resize can also
    // change how much of the current cell is visible.
    if (editorMode && inplaceEdit)
        inplaceEdit->Move(CellRect(current.x(), current.y()));
}

// --- repainting

void TTnCustomGrid::InvalidateGrid() { viewport()->update(); }

void TTnCustomGrid::InvalidateCell(int ACol, int ARow) { InvalidateRect(QRect(ACol, ARow, 1, 1)); }

void TTnCustomGrid::InvalidateRect(const QRect &cells)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The pixel span of the cells of [first, last] that are on screen.
    auto span = [](const TGridAxisDrawInfo &axis, int first, int last, int &from, int &to) {
        // The range starts inverted, so if no requested cell is on screen it stays that way, the
        // final test fails and nothing is repainted.
        from = std::numeric_limits<int>::max();
        to = std::numeric_limits<int>::min();
        auto take = [&](int cell, int start) {
            if (cell >= first && cell <= last && axis.spanOf(cell) > 0) {
                from = std::min(from, start);
                to = std::max(to, start + axis.spanOf(cell));
            }
        };
        int start = 0;
        for (int i = 0; i < axis.FixedCellCount && i <= last; ++i) {
            take(i, start);
            start += axis.spanOf(i);
        }
        // The first scrolling cell may begin left of the boundary: with FixedBoundary 0 and Offset
        // 10 it starts at -10.
        start = axis.FixedBoundary - axis.Offset;
        for (int i = axis.FirstGridCell; i < axis.GridCellCount && i <= last && start < axis.GridExtent; ++i) {
            take(i, start);
            start += axis.spanOf(i);
        }
        return from < to;
    };
    int left, right, top, bottom;
    if (span(info.Horz, cells.left(), cells.right(), left, right) &&
        span(info.Vert, cells.top(), cells.bottom(), top, bottom))
        viewport()->update(QRect(left, top, right - left, bottom - top));
}

// --- row and column moves

void TTnCustomGrid::moveExtent(std::vector<int> &extents, int from, int to)
{
    if (extents.empty())
        return;
    const auto first = extents.begin();
    // Rotates the stretch between the two positions, so the other extents keep their order. Moving
    // 1 to 3 turns a, b, c, d into a, c, d, b; moving 3 to 1 gives a, d, b, c.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void TTnCustomGrid::moveAdjust(int &index, int from, int to)
{
    // Maps an index the way moveExtent maps extents. For a move from 1 to 3, index 1 becomes 3, 2
    // becomes 1 and 3 becomes 2, while 0 and 4 stay.
    if (index == from)
        index = to;
    else if (index > from && index <= to)
        --index;
    else if (index < from && index >= to)
        ++index;
}

void TTnCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount || ToIndex >= colCount)
        invalidOp(SIndexOutOfRange);
    moveExtent(colWidths, FromIndex, ToIndex);
    int x = current.x();
    moveAdjust(x, FromIndex, ToIndex);
    current.setX(x);
    x = anchor.x();
    moveAdjust(x, FromIndex, ToIndex);
    anchor.setX(x);
    // The open editor belongs to a cell that has moved, so editCell follows it; otherwise the next
    // write-back would put the text in another column. The value -1 means there is no such cell.
    if (editCell.x() >= 0) {
        x = editCell.x();
        moveAdjust(x, FromIndex, ToIndex);
        editCell.setX(x);
    }
    InvalidateRect(QRect(QPoint(std::min(FromIndex, ToIndex), 0), QPoint(std::max(FromIndex, ToIndex), rowCount - 1)));
    ColumnMoved(FromIndex, ToIndex);
    // With an empty array the columns have equal widths, so reordering them leaves the scroll
    // ranges as they were.
    if (!colWidths.empty())
        ColWidthsChanged();
    UpdateEdit();
}

void TTnCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount || ToIndex >= rowCount)
        invalidOp(SIndexOutOfRange);
    moveExtent(rowHeights, FromIndex, ToIndex);
    int y = current.y();
    moveAdjust(y, FromIndex, ToIndex);
    current.setY(y);
    y = anchor.y();
    moveAdjust(y, FromIndex, ToIndex);
    anchor.setY(y);
    // As with columns, the editor's cell is renumbered before UpdateEdit compares it with the
    // current cell, which has been renumbered in the same way.
    if (editCell.y() >= 0) {
        y = editCell.y();
        moveAdjust(y, FromIndex, ToIndex);
        editCell.setY(y);
    }
    RowMoved(FromIndex, ToIndex);
    if (!rowHeights.empty())
        RowHeightsChanged();
    UpdateEdit();
}

void TTnCustomGrid::DeleteColumn(int ACol)
{
    // Takes the column to the end, where the smaller count cuts it off. Deleting column 2 of 5
    // makes columns 3 and 4 the new 2 and 3. A sole column stays, since SetColCount raises 0 to 1
    // and finds the count unchanged.
    MoveColumn(ACol, colCount - 1);
    SetColCount(colCount - 1);
}

void TTnCustomGrid::DeleteRow(int ARow)
{
    MoveRow(ARow, rowCount - 1);
    SetRowCount(rowCount - 1);
}

void TTnCustomGrid::ColumnsChanged()
{
    InvalidateGrid();
    if (editorMode && inplaceEdit)
        InvalidateEditor();
}

// --- the editor

TInplaceEdit *TTnCustomGrid::CreateEditor() { return new TInplaceEdit(*this); }

bool TTnCustomGrid::CanEditShow() const
{
    // Editing must be on without row selection, and an editor must be wanted. Unless it is shown
    // permanently, the grid or the editor must also have the focus, so UpdateEdit does nothing
    // while the focus is elsewhere.
    return (options & (goRowSelect | goEditing)) == goEditing && editorMode &&
           ((options & goAlwaysShowEditor) || IsActiveControl());
}

QString TTnCustomGrid::GetEditText(int, int) { return {}; }

QString TTnCustomGrid::GetEditMask(int, int) { return {}; }

void TTnCustomGrid::SetEditText(int, int, const QString &) {}

bool TTnCustomGrid::IsActiveControl() const
{
    // Asks for the window's own focus widget, which Qt remembers while another window is active,
    // so switching windows does not count as leaving the grid.
    const QWidget *focus = window()->focusWidget();
    return focus && (focus == this || (inplaceEdit && focus == inplaceEdit.data()));
}

void TTnCustomGrid::SetEditorMode(bool value)
{
    if (!value) {
        HideEditor();
        return;
    }
    ShowEditor();
    // The editor is made on demand by UpdateEdit, so it can still be null here if CanEditShow
    // refused.
    if (inplaceEdit)
        inplaceEdit->selectAll();
}

void TTnCustomGrid::ShowEditor()
{
    // Must be set before UpdateEdit, whose CanEditShow test requires it.
    editorMode = true;
    UpdateEdit();
}

void TTnCustomGrid::HideEditor()
{
    editorMode = false;
    hideEdit();
}

void TTnCustomGrid::writeEditText()
{
    // Writes to editCell, not to the current cell, which may already have moved on when the editor
    // is hidden.
    if (inplaceEdit && editCell.x() >= 0 && editCell.y() >= 0)
        SetEditText(editCell.x(), editCell.y(), inplaceEdit->text());
}

void TTnCustomGrid::hideEdit()
{
    if (!inplaceEdit)
        return;
    // The text is written while editCell still names its cell. Clearing editCell next keeps a
    // write triggered by the focus change from storing the text again.
    writeEditText();
    editCell = QPoint(-1, -1);
    // The focus goes to the grid before the editor disappears, because Qt would otherwise pass it
    // from the hidden widget to the next one in the tab order.
    if (inplaceEdit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    inplaceEdit->hide();
}

void TTnCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    auto load = [this] {
        // Set before the contents are loaded, so that a write triggered by the loading goes to the
        // new cell and not to the one just left.
        editCell = current;
        inplaceEdit->UpdateContents();
        inplaceEdit->selectAll();
    };
    if (!inplaceEdit) {
        // Made on first use and not in the constructor, where a virtual call would not yet reach a
        // derived class's CreateEditor.
        inplaceEdit = CreateEditor();
        connect(inplaceEdit, &TInplaceEdit::Edited, this, [this] { writeEditText(); });
        load();
    } else if (editCell != current) {
        hideEdit();
        load();
    }
    // Asked again because the write-back and the loading run overridable methods that may have
    // ended editing in the meantime.
    if (CanEditShow())
        inplaceEdit->Move(CellRect(current.x(), current.y()));
}

void TTnCustomGrid::InvalidateEditor()
{
    // Without a cell the editor's text is discarded instead of written back, and the mismatch with
    // the current cell makes UpdateEdit load the contents afresh.
    editCell = QPoint(-1, -1);
    UpdateEdit();
}

