// The sheet under the mouse: clicks, the rubber band, dragging a column
// boundary or a row's bottom edge, cursors and the context click.
//
// A press starts one of three drags (selection, row edge, column edge) that
// the moves feed and the release ends; losing the window's activation or
// being hidden ends a drag as a release would. The drag line is painted from
// the drag state, inverting what lies under it. Everything works in
// unscaled client pixels: a click on a zoomed sheet only restores zoom 100.
#include "report/RCReportControl.h"

#include "report/RCVar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// How near an edge the mouse must be to grab it.
constexpr int edgeReach = 3;
// How close a dragged edge may come to the other edges.
constexpr int columnRoom = 10;
constexpr int rowRoom = 5;

// Only the left button with Shift alone keeps the selection.
bool keepsSelection(const QMouseEvent &event)
{
    // buttons() rather than button(), because a move event reports no button of its own and this
    // test serves presses and moves alike.
    return event.buttons() == Qt::LeftButton &&
           (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == Qt::ShiftModifier;
}

// Rectangles that merely touch do not meet: 0 to 10 and 10 to 20 share no pixel.
bool meets(const TRect &a, const TRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The next cell in the same row, or null for the last one.
TRCReportCell *rightNeighbour(const TRCReportCell &cell)
{
    const TRCReportLine &row = *cell.Line;
    const int next = row.PositionOf(&cell) + 1;
    return next < row.CellCount() ? row.Cells[size_t(next)].get() : nullptr;
}

int rightEdge(const TRCReportCell &cell) { return cell.Left + cell.Width; }

bool nearRightEdge(const TRCReportCell &cell, QPoint point)
{
    // Both sides of the edge count: a right edge at 100 is grabbed from 97 to 103.
    return std::abs(cell.CellRect.Right - point.x()) <= edgeReach;
}

bool nearBottomEdge(const TRCReportCell &cell, QPoint point)
{
    return std::abs(cell.CellRect.Bottom - point.y()) <= edgeReach;
}

// When low exceeds high, high wins: 7 within 12 and 9 gives 9. std::clamp would not allow such a
// range, which narrow columns can produce.
int within(int value, int low, int high) { return std::min(std::max(value, low), high); }

} // namespace

// Handles a left press in a fixed order: zoom, undo step, open editor, then the start of a drag.
// The step is prepared before the old editor closes, and the editor is gone before a resize or a
// new selection begins.
void TRCReportControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        emit MouseDown(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    TRCReportCell *cell = CellAtPoint(point);
    // This press ends here: it starts no drag, changes no selection and emits no MouseDown.
    if (Zoom != 100) {
        SetZoom(100);
        return;
    }
    if (cell) {
        const TRCUndoRec &before = UndoBuffer[size_t(UndoPosition)];
        // StepComplete is asked first, so the step's first cell is read just for a finished step.
        // A finished step on another cell is left behind through PushUndo; pressing the same cell
        // again stays on it. The snapshot below is the before part that typing in the editor later
        // completes.
        if (StepComplete(UndoPosition) && (before.Cells.front().RowNumber != cell->Line->Index ||
                                           before.Cells.front().ColumnIndex != cell->ColumnIndex))
            PushUndo();
        if (recording())
            SaveUndoState(3, 0, nullptr, {cell});
    }
    if (editor) {
        // closeEditor throws the box away with its text, so storing has to come first.
        storeEditorText();
        closeEditor();
    }
    if (cell && (nearBottomEdge(*cell, point) || nearRightEdge(*cell, point))) {
        startResize(cell, point);
    } else {
        if (!keepsSelection(*event))
            ClearSelection();
        SelectCell(cell);
        DragPoint = point;
        dragCell = cell;
        drag = Drag::Selecting;
    }
    // Taken afresh from the rows at each such press: last cells ending at 680 and 720 give 720.
    UsableWidth = 0;
    for (const auto &row : Rows)
        if (!row->Cells.empty())
            UsableWidth = std::max(UsableWidth, rightEdge(*row->Cells.back()));
    QWidget::mousePressEvent(event);
    emit MouseDown(event);
}

// Fixes what the drag moves and how far it may go; moveDragLine later holds the line between
// dragLow and dragHigh. No cell changes until the drag ends.
void TRCReportControl::startResize(TRCReportCell *cell, QPoint point)
{
    DragPoint = point;
    dragCell = cell;
    dragCells.clear();
    // Near a corner both edges are in reach, and this test comes first, so the row's edge is the
    // one dragged.
    if (nearBottomEdge(*cell, point)) {
        drag = Drag::RowEdge;
        dragLow = cell->Line->Top + rowRoom;
        dragHigh = height() - columnRoom;
        setCursor(Qt::SizeVerCursor);
        update(dragLine());
        return;
    }
    drag = Drag::ColumnEdge;
    const int edge = rightEdge(*cell);
    const TRCReportCell *next = rightNeighbour(*cell);
    // The starting range spans this cell and its right neighbour, less the room kept at either
    // end: cells 100 to 200 and 200 to 300 allow 110 to 290. The rows below narrow it further, so
    // a moved cell that starts at 150 raises the lower limit to 160.
    dragLow = cell->Left + columnRoom;
    dragHigh = next ? rightEdge(*next) - columnRoom : width() - columnRoom;
    // The whole boundary moves unless the selection touches it; then only
    // the rows where the selection does.
    const bool wholeBoundary =
        Selection.empty() ||
        !(IsSelected(cell) || (next && (IsSelected(next) || (next->MergeOwner && IsSelected(next->MergeOwner)))));
    for (const auto &row : Rows)
        for (const auto &candidate : row->Cells) {
            // The edge must match to the pixel; a row whose cells end elsewhere takes no part in
            // the drag.
            if (rightEdge(*candidate) != edge)
                continue;
            const TRCReportCell *beyond = rightNeighbour(*candidate);
            if (wholeBoundary || IsSelected(candidate.get()) || (beyond && IsSelected(beyond))) {
                dragCells.push_back(candidate.get());
                dragLow = std::max(dragLow, candidate->Left + columnRoom);
                if (beyond)
                    dragHigh = std::min(dragHigh, rightEdge(*beyond) - columnRoom);
            }
            // The cells of a row follow one another from left to right, so the search in this row
            // stops at the first match.
            break;
        }
    setCursor(Qt::SizeHorCursor);
    update(dragLine());
}

void TRCReportControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    switch (drag) {
    case Drag::Selecting:
        SelectCell(dragCell);
        applyRubberBand(point, keepsSelection(*event));
        break;
    case Drag::RowEdge:
    case Drag::ColumnEdge:
        moveDragLine(point);
        break;
    // With no drag under way, a move just chooses the cursor for the place under the mouse.
    case Drag::None:
        if (const TRCReportCell *cell = CellAtPoint(point))
            setCursor(nearRightEdge(*cell, point)    ? Qt::SizeHorCursor
                      : nearBottomEdge(*cell, point) ? Qt::SizeVerCursor
                                                     : Qt::IBeamCursor);
        else
            setCursor(Qt::ArrowCursor);
        break;
    }
    QWidget::mouseMoveEvent(event);
}

// Fits the selection to the rectangle between the press and the current point. Cells outside it
// are dropped unless the selection is kept, then those it touches are added.
void TRCReportControl::applyRubberBand(QPoint point, bool keep)
{
    const int left = std::min(DragPoint.x(), point.x());
    const int top = std::min(DragPoint.y(), point.y());
    // The band is at least one pixel wide and high: a press held at x 40 gives 40 to 41, which
    // still meets a cell whose left edge is 40.
    const TRect band{left, top, std::max(std::max(DragPoint.x(), point.x()), left + 1),
                     std::max(std::max(DragPoint.y(), point.y()), top + 1)};
    // Walked from the back, because UnselectCell takes entries out of the list being walked.
    if (!keep)
        for (size_t i = Selection.size(); i-- > 0;)
            if (!meets(Selection[i]->CellRect, band))
                UnselectCell(Selection[i]);
    for (const auto &row : Rows) {
        if (!meets(row->Rect, band))
            continue;
        // A slave is never picked itself; its owner is selected in its place and stands for the
        // whole block.
        for (const auto &cell : row->Cells)
            if (meets(cell->CellRect, band) && !IsSelected(cell.get()))
                SelectCell(cell->MergeOwner ? cell->MergeOwner : cell.get());
    }
}

// The one-pixel strip the line covers, used both for painting and for repainting. Any state but
// RowEdge yields a vertical strip, so callers check the state first.
QRect TRCReportControl::dragLine() const
{
    if (drag == Drag::RowEdge)
        return QRect(0, DragPoint.y(), width(), 1);
    return QRect(DragPoint.x(), 0, 1, height());
}

void TRCReportControl::moveDragLine(QPoint point)
{
    // The strip is worked out from DragPoint, so the old place has to be invalidated before the
    // point moves and the new one afterwards. Without the first call the old line would stay on
    // the screen.
    update(dragLine());
    if (drag == Drag::RowEdge)
        DragPoint = QPoint(point.x(), within(point.y(), dragLow, dragHigh));
    else
        DragPoint = QPoint(within(point.x(), dragLow, dragHigh), point.y());
    update(dragLine());
}

void TRCReportControl::paintDrag(QPainter &painter)
{
    if (drag != Drag::RowEdge && drag != Drag::ColumnEdge)
        return;
    painter.save();
    // This mode inverts the source before the XOR, so a black pen flips the pixels beneath it:
    // white turns black, black turns white.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    const QRect line = dragLine();
    painter.drawLine(line.topLeft(), drag == Drag::RowEdge ? line.topRight() : line.bottomLeft());
    painter.restore();
}

void TRCReportControl::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag ends before the signal goes out, so a MouseUp handler finds the new sizes in place.
    if (event->button() == Qt::LeftButton)
        endDrag();
    QWidget::mouseReleaseEvent(event);
    emit MouseUp(event);
}

bool TRCReportControl::event(QEvent *event)
{
    // The drag's hold on the mouse is gone with the window's activation.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        endDrag();
    return QWidget::event(event);
}

// Ends any kind of drag. Without one it just clears the two drag members, so a release that
// follows a hide does no harm.
void TRCReportControl::endDrag()
{
    const Drag ended = drag;
    // Done while the drag state still stands, because dragLine needs it to tell a row's line from
    // a column's.
    if (ended == Drag::RowEdge || ended == Drag::ColumnEdge)
        update(dragLine());
    // Reset before the sizes change, so that the line is no longer painted. The finishing methods
    // still need dragCell and dragCells, which are cleared last.
    drag = Drag::None;
    if (ended == Drag::RowEdge)
        finishRowDrag();
    else if (ended == Drag::ColumnEdge)
        finishColumnDrag();
    dragCell = nullptr;
    dragCells.clear();
}

void TRCReportControl::finishRowDrag()
{
    if (!dragCell)
        return;
    // The bottom edge of a block belongs to its lowest row, so that row gets the new height. For a
    // block over rows 2 to 4 it is row 4: with its top at 300 and the line at 345, it becomes 45
    // high.
    TRCReportCell *decider = dragCell;
    for (TRCReportCell *slave : dragCell->Slaves)
        if (slave->Line->Index > decider->Line->Index)
            decider = slave;
    decider->CalcHeight();
    decider->Line->SetHeight(DragPoint.y() - decider->Line->Top);
    UpdateLayout();
}

void TRCReportControl::finishColumnDrag()
{
    // Slaves of the dragged cells move along, or the block would lose its straight side. The
    // search keeps a slave already in the list from being added twice.
    std::vector<TRCReportCell *> cells = dragCells;
    for (const TRCReportCell *cell : dragCells)
        for (TRCReportCell *slave : cell->Slaves)
            if (std::find(cells.begin(), cells.end(), slave) == cells.end())
                cells.push_back(slave);
    if (cells.empty())
        return;
    // A boundary inside a block, or one a block beyond reaches past, would
    // cut that block.
    const TRCReportCell *firstBeyond = rightNeighbour(*cells.front());
    if (firstBeyond && firstBeyond->IsSlave())
        return;
    // If the moved cells reach down to 120 and a neighbour to 160, the boundary would shift along
    // just part of that neighbour, so the drag changes nothing.
    int lowest = 0;
    for (const TRCReportCell *cell : cells)
        lowest = std::max(lowest, cell->CellRect.Bottom);
    for (const TRCReportCell *cell : cells)
        if (const TRCReportCell *beyond = rightNeighbour(*cell); beyond && beyond->CellRect.Bottom > lowest)
            return;
    for (TRCReportCell *cell : cells) {
        const int old = cell->Width;
        cell->SetWidth(DragPoint.x() - cell->Left);
        // The neighbour gives way by what the width really became, not by what was asked for. A
        // cell at 100, 80 wide, released at 200 grows by 20; a neighbour at 180, 60 wide, moves to
        // 200 and shrinks to 40, so its right edge stays at 240.
        const int moved = cell->Width - old;
        if (TRCReportCell *beyond = rightNeighbour(*cell)) {
            beyond->SetLeft(beyond->Left + moved);
            beyond->SetWidth(beyond->Width - moved);
        }
    }
    UpdateLayout();
}

void TRCReportControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The first press of the pair has already gone through mousePressEvent, where the cell's
    // before-snapshot is taken while recording.
    ClearSelection();
    TRCReportCell *cell = CellAtPoint(event->position().toPoint());
    if (cell && cell->Width > 10)
        openEditor(cell);
}

void TRCReportControl::contextMenuEvent(QContextMenuEvent *event)
{
    TRCReportCell *cell = CellAtPoint(event->pos());
    // A context click inside the selection leaves it alone, so that it can apply to all the
    // selected cells; elsewhere the cell clicked becomes the selection.
    if (cell && IsSelected(cell))
        return;
    ClearSelection();
    SelectCell(cell);
}

void TRCReportControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}
