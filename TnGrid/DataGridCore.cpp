// The cell grid under the data grid: geometry, the current cell, the
// editor host, column sizing and moving, and region drawing.
#include "TnGrid/DataGridCore.h"

#include "platform/ui/MaskEdit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

using namespace DBGridTn;

namespace {

// Lays out, scrolls, edits and paints a grid of cells, with hooks whose defaults here are neutral.
// CalcDrawInfo turns sizes, fixed counts and the first scrolled cell into one record per axis;
// cell rectangles, hit tests and visible counts all read such records, so painting and mouse
// handling agree. The current cell moves through MoveColRow, which asks SelectCell, repaints,
// scrolls sideways and reloads the editor. A single editor widget follows the current cell. A
// negative width or height marks a hidden column or row.
constexpr int sizingMargin = 2; // pixels either side of a column border that start sizing

// Pixels a cell takes on its axis, its line included; a hidden cell takes none.
int spanOf(int extent, int lineWidth) { return extent < 0 ? 0 : extent + lineWidth; }

// Fills the part of the record that does not depend on the view size; calcAxis builds on it and
// must run second. Frozen cells are the last ones of the fixed block: with widths 11, 50 and 60,
// line width 1, three fixed cells and one frozen, FixedBoundary is 12 + 51 + 61 = 124 and
// FrozenExtent is 61.
void calcFixedAxis(TTnAxisDrawInfo &axis, int lineWidth, int fixedCount, int frozenCount, int firstCell)
{
    axis.EffectiveLineWidth = lineWidth;
    axis.FixedCellCount = fixedCount;
    axis.FirstGridCell = firstCell;
    axis.GridCellCount = static_cast<int>(axis.Extents.size());
    int boundary = 0;
    const int unfrozen = std::max(0, fixedCount - frozenCount);
    for (int cell = 0; cell < unfrozen; ++cell)
        boundary += spanOf(axis.extentOf(cell), lineWidth);
    const int beforeFrozen = boundary;
    for (int cell = unfrozen; cell < fixedCount; ++cell)
        boundary += spanOf(axis.extentOf(cell), lineWidth);
    axis.FixedBoundary = boundary;
    axis.FrozenExtent = boundary - beforeFrozen;
}

// Walks the scrolled cells from FirstGridCell until the view is full. LastFullVisibleCell starts
// at the first cell, so it names that cell even when it does not fit.
void calcAxis(TTnAxisDrawInfo &axis, int available, int footerCount)
{
    const int lineWidth = axis.EffectiveLineWidth;
    axis.GridExtent = available;
    axis.GridBoundary = axis.FullVisBoundary = axis.FixedBoundary;
    axis.LastFullVisibleCell = axis.FirstGridCell;
    axis.FooterExtent = 0;
    int footerStart = 0;
    const int firstFooter = axis.GridCellCount - footerCount;
    for (int cell = axis.FirstGridCell; cell < axis.GridCellCount; ++cell) {
        if (cell >= firstFooter && footerStart == 0)
            footerStart = axis.GridBoundary;
        axis.GridBoundary += spanOf(axis.extentOf(cell), lineWidth);
        // The line after the last cell may fall outside the view. With 100 pixels available, line
        // width 1 and a boundary of 61, a cell of 39 ends at 101 and still counts as fully
        // visible; a cell of 40 does not, and the boundary is cut to 100.
        if (axis.GridBoundary > available + lineWidth) {
            axis.GridBoundary = available;
            break;
        }
        axis.LastFullVisibleCell = cell;
        axis.FullVisBoundary = axis.GridBoundary;
    }
    if (footerCount >= 1) {
        for (int cell = std::max(firstFooter, 0); cell <= axis.LastFullVisibleCell; ++cell)
            axis.FooterExtent += spanOf(axis.extentOf(cell), lineWidth);
        // When the walk reached the footer, the measured distance replaces the sum, so a footer
        // cell cut off by the view counts with its visible part. Example: one fixed row of 19,
        // three rows of 30, line width 1, 100 pixels and two footer rows. The footer starts at 51
        // and the boundary is cut to 100, giving 49, where the sum of full cells gives 31.
        if (footerStart > 0)
            axis.FooterExtent = axis.GridBoundary - footerStart;
    }
}

// Start of a cell on its axis, or -1 when it lies out of view.
int startOf(const TTnAxisDrawInfo &axis, int cell)
{
    const int lineWidth = axis.EffectiveLineWidth;
    int position = 0;
    if (cell < axis.FixedCellCount) {
        for (int i = 0; i < cell; ++i)
            position += spanOf(axis.extentOf(i), lineWidth);
        return position;
    }
    // Cells scrolled off behind the fixed block have no position. A cell that starts inside the
    // view gets one even if its end is cut off.
    if (cell < axis.FirstGridCell)
        return -1;
    position = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < cell; ++i)
        position += spanOf(axis.extentOf(i), lineWidth);
    return position < axis.GridExtent ? position : -1;
}

// The cell holding a coordinate, or -1.
int cellAt(const TTnAxisDrawInfo &axis, int coordinate)
{
    const int lineWidth = axis.EffectiveLineWidth;
    if (coordinate < 0)
        return -1;
    int position = 0;
    if (coordinate < axis.FixedBoundary) {
        for (int cell = 0; cell < axis.FixedCellCount; ++cell) {
            // A line belongs to the cell before it. A hidden cell does not advance the position,
            // so no coordinate can fall on it.
            position += spanOf(axis.extentOf(cell), lineWidth);
            if (coordinate < position)
                return cell;
        }
        return -1;
    }
    position = axis.FixedBoundary;
    for (int cell = axis.FirstGridCell; cell < axis.GridCellCount && position < axis.GridBoundary; ++cell) {
        position += spanOf(axis.extentOf(cell), lineWidth);
        if (coordinate < position)
            return cell;
    }
    return -1;
}

} // namespace

DataGridCore::DataGridCore(QWidget *parent) : QAbstractScrollArea(parent)
{
    colWidths.assign(static_cast<size_t>(colCount), defaultColWidth);
    rowHeights.assign(static_cast<size_t>(rowCount), defaultRowHeight);
    ownRowHeight.assign(static_cast<size_t>(rowCount), false);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button pressed too, so that the cursor can change over a column
    // border.
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

DataGridCore::~DataGridCore() = default;

void DataGridCore::SetColCount(int count)
{
    // At least one column always remains, which keeps the ranges up to colCount - 1 valid in the
    // clamps elsewhere.
    count = std::max(1, count);
    if (count == colCount)
        return;
    colCount = count;
    colWidths.resize(static_cast<size_t>(count), defaultColWidth);
    // Must come before clampCurrent, which uses fixedCols as the lower bound for leftCol. The
    // limit also leaves at least one column outside the fixed block.
    fixedCols = std::min(fixedCols, count - 1);
    clampCurrent();
    updateHorizontalScrollBar();
    InvalidateGrid();
}

void DataGridCore::SetRowCount(int count)
{
    count = std::max(1, count);
    if (count == rowCount)
        return;
    rowCount = count;
    rowHeights.resize(static_cast<size_t>(count), defaultRowHeight);
    // Added rows are not marked as having their own height, so they follow later changes of the
    // default.
    ownRowHeight.resize(static_cast<size_t>(count), false);
    fixedRows = std::min(fixedRows, count - 1);
    clampCurrent();
    InvalidateGrid();
}

void DataGridCore::SetBaseFixedCols(int count)
{
    count = std::clamp(count, 0, colCount - 1);
    if (count == fixedCols)
        return;
    fixedCols = count;
    // The first scrolled column may not lie inside the fixed block; when the block shrinks,
    // leftCol stays where it is.
    leftCol = std::max(leftCol, fixedCols);
    updateHorizontalScrollBar();
    InvalidateGrid();
}

void DataGridCore::SetFixedRows(int count)
{
    count = std::clamp(count, 0, rowCount - 1);
    if (count == fixedRows)
        return;
    fixedRows = count;
    topRow = std::max(topRow, fixedRows);
    // Moves the current and anchor rows out of the fixed rows if the block has grown over them.
    clampCurrent();
    InvalidateGrid();
}

void DataGridCore::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount || colWidths[static_cast<size_t>(col)] == width)
        return;
    colWidths[static_cast<size_t>(col)] = width;
    updateHorizontalScrollBar();
    InvalidateGrid();
}

void DataGridCore::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= rowCount)
        return;
    // Marked before the comparison, so a height set explicitly is kept even when it equals the
    // present one. With a default of 20, setting row 3 to 20 and then the default to 24 leaves row
    // 3 at 20.
    ownRowHeight[static_cast<size_t>(row)] = true;
    if (rowHeights[static_cast<size_t>(row)] == height)
        return;
    rowHeights[static_cast<size_t>(row)] = height;
    InvalidateGrid();
}

void DataGridCore::SetDefaultRowHeight(int height)
{
    if (height == defaultRowHeight)
        return;
    defaultRowHeight = height;
    for (size_t row = 0; row < rowHeights.size(); ++row) {
        if (!ownRowHeight[row])
            rowHeights[row] = height;
    }
    InvalidateGrid();
}

void DataGridCore::SetBaseOptions(GridOptions value)
{
    if (value == options)
        return;
    options = value;
    if (!(options & goEditing))
        HideEditor();
    InvalidateGrid();
}

void DataGridCore::SetLeftCol(int col)
{
    // The upper limit is the first column from which the rest fits the view, so scrolling stops
    // once the last column is fully shown.
    col = std::clamp(col, fixedCols, std::max(fixedCols, maxLeftCol()));
    if (col == leftCol)
        return;
    leftCol = col;
    updateHorizontalScrollBar();
    // The editor is placed from leftCol, so it can only follow after the new value is stored.
    PlaceEditor();
    InvalidateGrid();
    TopLeftChanged();
}

// The result is in cells, not pixels, with both corners included. Anchor (2, 5) and current cell
// (4, 3) give columns 2 to 4 and rows 3 to 5; with goRowSelect the columns run from the first
// unfixed one to the last.
QRect DataGridCore::Selection() const
{
    if (options & goRowSelect)
        return QRect(QPoint(fixedCols, std::min(anchorRow, currentRow)),
                     QPoint(colCount - 1, std::max(anchorRow, currentRow)));
    return QRect(QPoint(std::min(anchorCol, currentCol), std::min(anchorRow, currentRow)),
                 QPoint(std::max(anchorCol, currentCol), std::max(anchorRow, currentRow)));
}

void DataGridCore::CalcDrawInfo(TTnAxisDrawInfo &horizontal, TTnAxisDrawInfo &vertical) const
{
    horizontal.Extents = colWidths;
    const bool vertLines = options & (goFixedVertLine | goVertLine);
    // An axis reserves room for lines if either of its two line options is set, in the fixed and
    // the scrolled part alike. The frozen count is capped because frozen columns are part of the
    // fixed ones.
    calcFixedAxis(horizontal, vertLines ? lineWidth : 0, fixedCols, std::min(FrozenColCount(), fixedCols), leftCol);
    calcAxis(horizontal, viewport()->width(), 0);

    vertical.Extents = rowHeights;
    const bool horzLines = options & (goFixedHorzLine | goHorzLine);
    calcFixedAxis(vertical, horzLines ? lineWidth : 0, fixedRows, 0, topRow);
    calcAxis(vertical, viewport()->height(), FooterCellCount());
}

int DataGridCore::VisibleRowCount() const
{
    TTnAxisDrawInfo horizontal, vertical;
    CalcDrawInfo(horizontal, vertical);
    // Counts hidden and footer rows up to the last fully visible one, and is at least 1 because
    // that row is never before topRow.
    return vertical.LastFullVisibleCell - topRow + 1;
}

int DataGridCore::VisibleColCount() const
{
    TTnAxisDrawInfo horizontal, vertical;
    CalcDrawInfo(horizontal, vertical);
    return horizontal.LastFullVisibleCell - leftCol + 1;
}

// The rectangle leaves out the grid line and is empty for a cell that is hidden, out of range or
// out of view. A cell cut off by the view keeps its full size, so the result can reach past the
// viewport.
QRect DataGridCore::CellRect(int col, int row) const
{
    if (col < 0 || col >= colCount || row < 0 || row >= rowCount)
        return QRect();
    TTnAxisDrawInfo horizontal, vertical;
    CalcDrawInfo(horizontal, vertical);
    const int x = startOf(horizontal, col);
    const int y = startOf(vertical, row);
    const int width = horizontal.extentOf(col);
    const int height = vertical.extentOf(row);
    if (x < 0 || y < 0 || width < 0 || height < 0)
        return QRect();
    return QRect(x, y, width, height);
}

QPoint DataGridCore::MouseCoord(int x, int y) const
{
    TTnAxisDrawInfo horizontal, vertical;
    CalcDrawInfo(horizontal, vertical);
    const int col = cellAt(horizontal, x);
    const int row = cellAt(vertical, y);
    if (col < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

// Focus in the editor counts as focus in the grid, so the current cell's focused state does not
// depend on which of the two holds it.
bool DataGridCore::IsActiveControl() const { return hasFocus() || (editor && editor->hasFocus()); }

void DataGridCore::InvalidateCell(int col, int row)
{
    const QRect rect = CellRect(col, row);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth));
}

void DataGridCore::InvalidateRow(int row)
{
    const QRect rect = CellRect(0, row);
    if (!rect.isEmpty())
        viewport()->update(QRect(0, rect.top() - lineWidth, viewport()->width(), rect.height() + 2 * lineWidth));
}

void DataGridCore::InvalidateCol(int col)
{
    const QRect rect = CellRect(col, 0);
    if (!rect.isEmpty())
        viewport()->update(QRect(rect.left() - lineWidth, 0, rect.width() + 2 * lineWidth, viewport()->height()));
}

void DataGridCore::InvalidateGrid() { viewport()->update(); }

bool DataGridCore::CanEditShow() const
{
    return (options & goEditing) && fixedCols <= currentCol && currentCol < colCount && fixedRows <= currentRow;
}

QString DataGridCore::GetEditText(int, int) const { return QString(); }
QString DataGridCore::GetEditMask(int, int) const { return QString(); }
int DataGridCore::GetEditLimit() const { return 0; }
void DataGridCore::SetEditText(int, int, const QString &) {}
// MoveColRow asks this before it changes anything; false leaves the current cell where it is.
bool DataGridCore::SelectCell(int, int) { return true; }

// The target is the column's index after the move. Moving 1 to 3 in widths 10, 20, 30, 40 first
// leaves 10, 30, 40 and then gives 10, 30, 40, 20. Both indexes must be valid, as nothing is
// checked here.
void DataGridCore::ColumnMoved(int fromIndex, int toIndex)
{
    const int width = colWidths[static_cast<size_t>(fromIndex)];
    colWidths.erase(colWidths.begin() + fromIndex);
    colWidths.insert(colWidths.begin() + toIndex, width);
}

void DataGridCore::MoveColRow(int col, int row, bool moveAnchor, bool show)
{
    col = std::clamp(col, 0, colCount - 1);
    row = std::clamp(row, 0, rowCount - 1);
    if (!SelectCell(col, row))
        return;
    // The old selection is repainted before the current cell changes, because Selection() is
    // computed from the current and anchor cells.
    const QRect before = Selection();
    for (int r = before.top(); r <= before.bottom(); ++r)
        InvalidateRow(r);
    currentCol = col;
    currentRow = row;
    if (!(options & goAlwaysShowEditor))
        HideEditor();
    // The anchor stays behind only when the caller asks for it and goRangeSelect allows a range;
    // otherwise the selection shrinks to the new cell.
    if (moveAnchor || !(options & goRangeSelect)) {
        anchorCol = col;
        anchorRow = row;
    }
    if (show && col >= fixedCols) {
        if (col < leftCol) {
            SetLeftCol(col);
        } else {
            // Scrolls one column at a time until the cell is fully visible. The first condition
            // ends the loop for a column wider than the view, which then stands at the left edge
            // of the scrolled part.
            while (leftCol < col && col > VisibleColCount() + leftCol - 1)
                SetLeftCol(leftCol + 1);
        }
    }
    const QRect after = Selection();
    for (int r = after.top(); r <= after.bottom(); ++r)
        InvalidateRow(r);
    UpdateEditor();
    CurrentCellChanged();
}

void DataGridCore::SetEditorMode(bool on)
{
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void DataGridCore::ShowEditor()
{
    // The mode is a wish that is kept even if the current cell cannot be edited; UpdateEditor
    // decides whether the widget appears.
    editorMode = true;
    UpdateEditor();
}

void DataGridCore::HideEditor()
{
    editorMode = false;
    if (editor && editor->isVisible())
        hideEditorWindow();
    // DrawCells leaves out the cell under a visible editor, so that cell has to be painted again
    // once the editor is gone.
    InvalidateCell(currentCol, currentRow);
}

// The caller makes sure that the editor exists. Focus is read before hide(), since a hidden widget
// loses it, and goes back to the grid only if the editor had it. handingFocus is set while this
// happens and marks these focus changes as the grid's own.
void DataGridCore::hideEditorWindow()
{
    const bool hadFocus = editor->hasFocus();
    handingFocus = true;
    editor->hide();
    if (hadFocus)
        setFocus();
    handingFocus = false;
}

// Brings the editor in line with the mode and the current cell: hides it, or creates it on first
// need and loads it. Each call reloads the text from GetEditText, whereas PlaceEditor only moves
// the widget.
void DataGridCore::UpdateEditor()
{
    if (!editorMode || !CanEditShow()) {
        if (editor && editor->isVisible())
            hideEditorWindow();
        return;
    }
    if (!editor) {
        editor = CreateEditor();
        // As a child of the viewport the editor shares the coordinates of CellRect and is
        // destroyed with the grid.
        editor->setParent(viewport());
        editor->setFrame(false);
        // textEdited reports typing but not setText, so loading a cell's text does not write it
        // back through SetEditText.
        connect(editor, &QLineEdit::textEdited, this,
                [this] { SetEditText(currentCol, currentRow, editor->maskedText()); });
    }
    // Mask and limit are set before the text, so the new text does not meet those of the previous
    // cell. A limit of zero or less means none, and 32767 is used.
    editor->setEditMask(GetEditMask(currentCol, currentRow));
    const int limit = GetEditLimit();
    editor->setMaxLength(limit > 0 ? limit : 32767);
    editor->setText(GetEditText(currentCol, currentRow));
    PlaceEditor();
    EditorUpdated();
    // Focus is passed on only if the grid holds it, so updating the editor takes none from another
    // control.
    if (hasFocus())
        editor->setFocus();
}

void DataGridCore::PlaceEditor()
{
    if (!editor || !editorMode)
        return;
    const QRect rect = CellRect(currentCol, currentRow);
    if (rect.isEmpty() || !CanEditShow()) {
        // editorMode stays on when the cell scrolls out of view, so scrolling back shows the
        // editor again without reloading its text.
        if (editor->isVisible())
            hideEditorWindow();
        return;
    }
    editor->setGeometry(rect);
    editor->show();
}

// Draws the lines of one region, whose top left corner is the start of startCol and startRow. It
// needs the canvas set by paintEvent and does nothing outside painting. The options choose only
// the colour: room reserved for a line is filled with offColor when the line is off.
void DataGridCore::DrawLines(const TTnAxisDrawInfo &horizontal, const TTnAxisDrawInfo &vertical,
                             const QRect &region, int startCol, int startRow, GridOptions lineOptions,
                             const QColor &onColor, const QColor &offColor) const
{
    if (region.width() <= 0 || region.height() <= 0 || !canvas)
        return;
    QPainter &painter = *canvas;
    const int vertLineWidth = horizontal.EffectiveLineWidth;
    const int horzLineWidth = vertical.EffectiveLineWidth;
    painter.save();
    painter.setClipRect(region, Qt::IntersectClip);
    if (vertLineWidth > 0) {
        const bool on = lineOptions & (goFixedVertLine | goVertLine);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? onColor : offColor);
        int x = region.left();
        for (int col = startCol; col < horizontal.GridCellCount && x <= region.right(); ++col) {
            const int extent = horizontal.extentOf(col);
            if (extent < 0)
                continue;
            x += extent;
            // The line lies right after its cell and is filled as a rectangle, so it is exactly as
            // wide as the room reserved. From x = 0, widths 11 and 60 with line width 1 put lines
            // at 11 and 72.
            painter.drawRect(QRect(x, region.top(), vertLineWidth, region.height()));
            x += vertLineWidth;
        }
    }
    if (horzLineWidth > 0) {
        const bool on = lineOptions & (goFixedHorzLine | goHorzLine);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? onColor : offColor);
        int y = region.top();
        for (int row = startRow; row < vertical.GridCellCount && y <= region.bottom(); ++row) {
            const int extent = vertical.extentOf(row);
            if (extent < 0)
                continue;
            y += extent;
            painter.drawRect(QRect(region.left(), y, region.width(), horzLineWidth));
            y += horzLineWidth;
        }
    }
    painter.restore();
}

// Calls DrawCell for the cells of a region that touch the clip rectangle, adding the selected and
// focused bits to the base state. Positions advance for clipped cells as well, since later cells
// depend on them; hidden ones take no room.
void DataGridCore::DrawCells(const TTnAxisDrawInfo &horizontal, const TTnAxisDrawInfo &vertical,
                             const QRect &region, int startCol, int startRow, TGridDrawState baseState,
                             const QRect &clip)
{
    if (region.width() <= 0 || region.height() <= 0)
        return;
    const QRect selection = Selection();
    const bool focused = IsActiveControl();
    const bool editorShown = (options & goEditing) && editorMode && editor && editor->isVisible();
    int y = region.top();
    for (int row = startRow; row < rowCount && y <= region.bottom(); ++row) {
        const int height = vertical.extentOf(row);
        if (height < 0)
            continue;
        int x = region.left();
        for (int col = startCol; col < colCount && x <= region.right(); ++col) {
            const int width = horizontal.extentOf(col);
            if (width < 0)
                continue;
            const QRect rect(x, y, width, height);
            if (rect.intersects(clip)) {
                TGridDrawState state = baseState;
                const bool current = col == currentCol && row == currentRow;
                if (selection.contains(col, row))
                    state |= gdSelected;
                if (focused && current)
                    state |= gdFocused;
                // The visible editor covers the current cell, so that cell is not drawn under it.
                if (!(current && editorShown))
                    DrawCell(col, row, rect, state);
            }
            x += width + horizontal.EffectiveLineWidth;
        }
        y += height + vertical.EffectiveLineWidth;
    }
}

// Returns the column whose right border is near the position, or -1. Only the fixed rows react, so
// a grid without them offers no sizing. A column starting at 12 with width 60 has its border at 72
// and reacts from 70 to 74; if two borders are in reach, the left one wins.
int DataGridCore::SizingColumnAt(const QPoint &position) const
{
    if (!(options & goColSizing))
        return -1;
    TTnAxisDrawInfo horizontal, vertical;
    CalcDrawInfo(horizontal, vertical);
    if (position.y() >= vertical.FixedBoundary)
        return -1;
    for (int col = 0; col < colCount; ++col) {
        const int start = startOf(horizontal, col);
        const int width = horizontal.extentOf(col);
        if (start < 0 || width < 0)
            continue;
        const int border = start + width;
        if (std::abs(position.x() - border) <= sizingMargin)
            return col;
    }
    return -1;
}

bool DataGridCore::StartSizingOrMoving(const QPoint &position)
{
    // Sizing is tested first because a border also lies inside a heading cell, where the press
    // would otherwise start a move.
    if (const int col = SizingColumnAt(position); col >= 0) {
        gridState = GridState::Sizing;
        sizingCol = col;
        // The left edge is kept so that the drag can take the width as mouse position minus
        // origin: from 12, a drag to 90 gives 78.
        sizingOrigin = CellRect(col, 0).left();
        return true;
    }
    const QPoint cell = MouseCoord(position.x(), position.y());
    if ((options & goColMoving) && cell.y() >= 0 && cell.y() < fixedRows && cell.x() >= fixedCols) {
        gridState = GridState::Moving;
        movingFrom = cell.x();
        pressPosition = position;
        return true;
    }
    return false;
}

// Ends the drag and returns true only after sizing; a move returns false, like a release with no
// drag.
bool DataGridCore::FinishSizingOrMoving(const QPoint &position)
{
    const GridState state = gridState;
    // Reset before the calls below, so that ColWidthsChanged and ColumnMoved run with the grid
    // back in its normal state.
    gridState = GridState::Normal;
    if (state == GridState::Sizing) {
        ColWidthsChanged();
        return true;
    }
    if (state == GridState::Moving) {
        // The height is limited to the heading row, so a release below it still finds the column.
        // Outside the cells the result is -1, which fails the test against fixedCols and moves
        // nothing.
        const int target = MouseCoord(position.x(), std::min(position.y(), CellRect(movingFrom, 0).bottom())).x();
        if (target >= fixedCols && target != movingFrom) {
            ColumnMoved(movingFrom, target);
            InvalidateGrid();
        }
    }
    return false;
}

void DataGridCore::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (gridState == GridState::Sizing) {
        // At least 1 pixel remains, so dragging cannot hide a column.
        SetColWidths(sizingCol, std::max(1, position.x() - sizingOrigin));
        return;
    }
    if (gridState == GridState::Normal)
        viewport()->setCursor(SizingColumnAt(position) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void DataGridCore::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The canvas is valid only while Paint runs; it is cleared before the painter it points to is
    // destroyed.
    canvas = &painter;
    Paint(event->rect());
    canvas = nullptr;
}

void DataGridCore::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll bar comes first because it may pull leftCol back, and the editor's place depends
    // on leftCol.
    updateHorizontalScrollBar();
    PlaceEditor();
}

// When this returns false, Qt delivers Tab to the grid as an ordinary key press instead of moving
// the focus.
bool DataGridCore::focusNextPrevChild(bool next)
{
    // With goTabs the grid moves between its cells on Tab.
    if (options & goTabs)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void DataGridCore::scrollContentsBy(int dx, int)
{
    // The bar's value is a column index, not a pixel offset. The base class is not called, as
    // SetLeftCol repaints the view; vertical movement is ignored.
    if (dx != 0)
        SetLeftCol(horizontalScrollBar()->value());
}

// Adds up widths from the last column backwards until the room beside the fixed columns is used
// up. With a 200 pixel view, one fixed column of 11, five columns of 60 and line width 1, 189
// pixels are available: three columns take 183, a fourth would make 244, so the result is column
// 3.
int DataGridCore::maxLeftCol() const
{
    int fixedWidth = 0;
    for (int col = 0; col < fixedCols; ++col)
        fixedWidth += spanOf(colWidths[static_cast<size_t>(col)], lineWidth);
    const int available = viewport()->width() - fixedWidth + lineWidth;
    int used = 0;
    int col = colCount - 1;
    for (; col >= fixedCols; --col) {
        used += spanOf(colWidths[static_cast<size_t>(col)], lineWidth);
        // If even the last column is too wide, col + 1 would be past the end, so the last column
        // itself is returned.
        if (used > available)
            return std::min(col + 1, colCount - 1);
    }
    return fixedCols;
}

void DataGridCore::updateHorizontalScrollBar()
{
    QScrollBar *bar = horizontalScrollBar();
    const int maximum = std::max(fixedCols, maxLeftCol());
    // With signals blocked, setting the value does not come back through scrollContentsBy into
    // SetLeftCol.
    const QSignalBlocker blocker(bar);
    bar->setRange(fixedCols, maximum);
    // This comes to colCount - maximum, the number of columns shown at the far right: 6 columns
    // with a maximum of 3 give a page of 3.
    bar->setPageStep(std::max(1, colCount - fixedCols - (maximum - fixedCols)));
    bar->setValue(leftCol);
    // Wider views or narrower columns lower the maximum, and leftCol has to follow it.
    if (leftCol > maximum) {
        leftCol = maximum;
        InvalidateGrid();
    }
}

// Expects fixedCols and fixedRows to be below their counts already, because std::clamp needs a
// lower bound that is not above the upper one. The current column may lie in the fixed columns,
// but the current row may not lie in the fixed rows.
void DataGridCore::clampCurrent()
{
    currentCol = std::clamp(currentCol, 0, colCount - 1);
    anchorCol = std::clamp(anchorCol, 0, colCount - 1);
    currentRow = std::clamp(currentRow, fixedRows, rowCount - 1);
    anchorRow = std::clamp(anchorRow, fixedRows, rowCount - 1);
    leftCol = std::clamp(leftCol, fixedCols, colCount - 1);
    topRow = std::clamp(topRow, fixedRows, rowCount - 1);
}
