// The grid core's keyboard and mouse: moving the current cell and the
// top-left cell by keys, opening and closing the editor, selecting,
// sizing and moving columns and rows with the mouse (with the 60 ms timer
// that scrolls while the pointer is beyond the cells), and the wheel.
//
// Each input first raises the grid's own event (OnKeyDown, OnKeyPress,
// OnMouseWheelDown...), whose handler may swallow it.
#include "TnGrid/TnCustomGrid.h"

#include "TnGrid/TnInplaceEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>

using namespace TnGrids;

namespace {
constexpr int wheelStep = 120; // angle delta of one notch
constexpr int scrollInterval = 60;
} // namespace

// --- keys

void TTnCustomGrid::keyPressEvent(QKeyEvent *event)
{
    // A local copy: KeyDown takes it by reference and sets it to 0 to swallow the key, while the
    // event itself stays unchanged.
    int key = event->key();
    // Keys of the numeric keypad carry an extra modifier; without it the handlers and
    // CanGridAcceptKey see the same modifiers for both sets of arrows.
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    KeyDown(key, shift);
    // Stops here for a swallowed key and for keys that produce no text, such as the arrows, which
    // KeyDown has already dealt with.
    if (key == 0 || event->text().isEmpty())
        return;
    QChar character = event->text().at(0);
    // Backspace and characters from the space upwards start editing. Other control characters,
    // such as Enter (13) or Escape (27), fall through to KeyPress.
    if ((options & goEditing) && (character == u'\b' || character.unicode() >= 32)) {
        // The character opens the editor and is typed there.
        ShowEditor();
        // ShowEditor may leave the editor closed, so its visibility is tested before the same
        // event is passed on to it. Either way the key ends here and KeyPress is not called.
        if (inplaceEdit && inplaceEdit->isVisible())
            QCoreApplication::sendEvent(inplaceEdit, event);
        return;
    }
    KeyPress(character);
}

void TTnCustomGrid::keyReleaseEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(this, key, event->modifiers() & ~Qt::KeypadModifier);
}

// Returning false tells Qt that the focus did not move, so Tab and Backtab arrive in keyPressEvent
// as ordinary keys and KeyDown can walk the cells with them.
bool TTnCustomGrid::focusNextPrevChild(bool next)
{
    // With goTabs the Tab key moves between cells instead of controls.
    if (options & goTabs)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Works out a wanted current cell and a wanted top-left cell separately from the key, clamps both
// to the grid and only then applies those that changed. The cases may therefore step outside the
// range freely. On return, Key is 0 when the handler or CanGridAcceptKey refused it.
void TTnCustomGrid::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (Key == 0)
        return;
    if (!CanGridAcceptKey(Key, Shift)) {
        // Tells keyPressEvent that the key is used up, so its character neither opens the editor
        // nor reaches OnKeyPress.
        Key = 0;
        return;
    }
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // A page is one cell less than what is fully visible, so one cell stays in view as overlap:
    // with top row 5 and last full row 14, ten rows show and a page is 9. The minimum of 1 keeps
    // paging moving when only one cell fits.
    const int pageWidth = std::max(1, info.Horz.LastFullVisibleCell - topLeft.x());
    const int pageHeight = std::max(1, info.Vert.LastFullVisibleCell - topLeft.y());
    const bool rowSelect = options & goRowSelect;
    QPoint newCurrent = current;
    QPoint newTopLeft = topLeft;
    // With Shift held the anchor stays where it is, so the selection stretches between it and the
    // new current cell.
    bool moveAnchor = !(Shift & Qt::ShiftModifier);

    if (Shift & Qt::ControlModifier) {
        switch (Key) {
        // Ctrl+Up and Ctrl+Down change only the top-left cell; the current cell is left alone.
        case Qt::Key_Up: newTopLeft.ry() -= 1; break;
        case Qt::Key_Down: newTopLeft.ry() += 1; break;
        case Qt::Key_Left:
            // Whole rows are selected in this mode, so paging sideways is skipped.
            if (!rowSelect) {
                newCurrent.rx() -= pageWidth;
                newTopLeft.rx() -= pageWidth;
            }
            break;
        case Qt::Key_Right:
            if (!rowSelect) {
                newCurrent.rx() += pageWidth;
                newTopLeft.rx() += pageWidth;
            }
            break;
        // Ctrl with the page keys goes to the first or last fully visible row, without asking for
        // a scroll.
        case Qt::Key_PageUp: newCurrent.setY(topLeft.y()); break;
        case Qt::Key_PageDown: newCurrent.setY(info.Vert.LastFullVisibleCell); break;
        case Qt::Key_Home: newCurrent = QPoint(fixedCols, fixedRows); break;
        case Qt::Key_End: newCurrent = QPoint(colCount - 1, rowCount - 1); break;
        default: break;
        }
    } else {
        switch (Key) {
        case Qt::Key_Up: newCurrent.ry() -= 1; break;
        case Qt::Key_Down: newCurrent.ry() += 1; break;
        case Qt::Key_Left:
            // With whole rows selected a step to the side would show nothing, so Left and Right
            // act as Up and Down.
            if (rowSelect)
                newCurrent.ry() -= 1;
            else
                newCurrent.rx() -= 1;
            break;
        case Qt::Key_Right:
            if (rowSelect)
                newCurrent.ry() += 1;
            else
                newCurrent.rx() += 1;
            break;
        case Qt::Key_PageDown:
            // The current cell and the view move by the same amount, so the cell keeps its place
            // in the window until one of the two is clamped at an end of the grid.
            newCurrent.ry() += pageHeight;
            newTopLeft.ry() += pageHeight;
            break;
        case Qt::Key_PageUp:
            newCurrent.ry() -= pageHeight;
            newTopLeft.ry() -= pageHeight;
            break;
        case Qt::Key_Home:
            if (rowSelect)
                newCurrent.setY(fixedRows);
            else
                newCurrent.setX(fixedCols);
            break;
        case Qt::Key_End:
            if (rowSelect)
                newCurrent.setY(rowCount - 1);
            else
                newCurrent.setX(colCount - 1);
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (Shift & Qt::AltModifier)
                break;
            // Every column is a tab stop; the walk wraps at both ends.
            if (Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier)) {
                // Backwards, with one fixed column and row in a grid of 4 columns and 3 rows: from
                // (1,1) x becomes 0, which is fixed, so x is 3 and y is 0; that row is fixed too,
                // so the walk ends at (3,2).
                newCurrent.rx() -= 1;
                if (newCurrent.x() < fixedCols) {
                    newCurrent.setX(colCount - 1);
                    newCurrent.ry() -= 1;
                    if (newCurrent.y() < fixedRows)
                        newCurrent.setY(rowCount - 1);
                }
                // Shift means backwards here, not extending, so the anchor has to follow even
                // though Shift cleared the flag above.
                moveAnchor = true;
            } else {
                // In the same grid of 4 by 3, a step forward from (3,2) runs past the last column
                // and then past the last row, and lands on (1,1).
                newCurrent.rx() += 1;
                if (newCurrent.x() >= colCount) {
                    newCurrent.setX(fixedCols);
                    newCurrent.ry() += 1;
                    if (newCurrent.y() >= rowCount)
                        newCurrent.setY(fixedRows);
                }
            }
            break;
        // Neither wanted position changes for F2, so the code below moves nothing on its account.
        case Qt::Key_F2: SetEditorMode(true); break;
        default: break;
        }
    }

    // calcMaxTopLeft may return less than the fixed count; the inner std::max keeps the upper
    // bound of std::clamp from falling below the lower one, which std::clamp does not allow.
    const QPoint maxTopLeft = calcMaxTopLeft(QPoint(colCount - 1, rowCount - 1), info);
    newTopLeft.setX(std::clamp(newTopLeft.x(), fixedCols, std::max(fixedCols, maxTopLeft.x())));
    newTopLeft.setY(std::clamp(newTopLeft.y(), fixedRows, std::max(fixedRows, maxTopLeft.y())));
    if (newTopLeft != topLeft)
        MoveTopLeft(newTopLeft.x(), newTopLeft.y());
    // Steps beyond the edge are cut back here, so Up on the first scrolling row gives the same
    // cell and FocusCell is not called. The bounds rely on at least one column and one row beyond
    // the fixed ones.
    newCurrent.setX(std::clamp(newCurrent.x(), fixedCols, colCount - 1));
    newCurrent.setY(std::clamp(newCurrent.y(), fixedRows, rowCount - 1));
    if (newCurrent != current)
        FocusCell(newCurrent.x(), newCurrent.y(), moveAnchor);
}

void TTnCustomGrid::KeyPress(QChar &Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    // Enter toggles the editor, but not where the editor is to stay open all the time. The handler
    // runs first and may replace the key, and it is the replaced key that is tested.
    if (!(options & goAlwaysShowEditor) && Key == u'\r') {
        if (editorMode)
            HideEditor();
        else
            ShowEditor();
        Key = QChar();
    }
}

// --- events raised by the grid

void TTnCustomGrid::Click()
{
    if (OnClick)
        OnClick(this);
}

void TTnCustomGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TTnCustomGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

// --- mouse

bool TTnCustomGrid::FocusForPress()
{
    // Asking for the focus may fail or be undone by other focus handling, so the result is checked
    // afterwards; MousePress drops the press when the grid did not become active.
    setFocus(Qt::MouseFocusReason);
    return IsActiveControl();
}

void TTnCustomGrid::mousePressEvent(QMouseEvent *event) { MousePress(event, false); }

void TTnCustomGrid::mouseDoubleClickEvent(QMouseEvent *event) { MousePress(event, true); }

void TTnCustomGrid::MousePress(QMouseEvent *event, bool doubleClick)
{
    // Stored before the focus check, since timerEvent scrolls by this point and gets no position
    // of its own.
    lastMouse = event->position().toPoint();
    if (!FocusForPress())
        return;
    // Both parts run in one pass here. OnMouseDown follows them, so its handler finds the current
    // cell and the grid's state already updated.
    PressCells(event, doubleClick, true, true);
    MouseDown(event->button(), event->modifiers(), lastMouse.x(), lastMouse.y());
}

// Handles a left press in two parts that may be run by separate calls. The cells' part covers the
// double click, sizing, moving the current cell and starting a selection; the rest opens the
// editor, raises Click and starts dragging a column or row. gridState carries the outcome of the
// first part to the second.
void TTnCustomGrid::PressCells(QMouseEvent *event, bool doubleClick, bool cellsPart, bool restPart)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (doubleClick) {
        if (cellsPart)
            DblClick();
        return;
    }
    const QPoint point = event->position().toPoint();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (cellsPart) {
        // Changes gridState when the point lies in a sizing zone. Sizing thus takes precedence
        // over selecting and dragging at the same spot.
        calcSizingState(point.x(), point.y(), info);
        if (gridState != TGridState::gsNormal) {
            viewport()->update();
            return;
        }
    } else if (gridState != TGridState::gsNormal) {
        return; // the cells' part started sizing or selecting
    }
    // A negative index means that no cell is under the pointer on that axis; the comparisons below
    // rule it out.
    const QPoint hit(cellAt(info.Horz, point.x()), cellAt(info.Vert, point.y()));
    if (hit.x() >= fixedCols && hit.y() >= fixedRows) {
        if (options & goEditing) {
            // A press on the current cell opens the editor; a press elsewhere
            // only moves there, unless the move was the first part's.
            const bool wasCurrent = hit == current;
            // wasCurrent is taken before the move. With the current cell at (2,3), a press on
            // (4,3) moves there and leaves the opening of the editor to a later press.
            if (cellsPart && !wasCurrent) {
                MoveCurrent(hit.x(), hit.y(), true, true);
                UpdateEdit();
            }
            if (restPart && wasCurrent)
                ShowEditor();
            if (restPart)
                Click();
        } else if (cellsPart) {
            // Without editing, a press starts a selection that mouse moves and timer ticks extend.
            // Click is not raised now but in mouseReleaseEvent, when the selection is finished.
            gridState = TGridState::gsSelecting;
            scrollTimer.start(scrollInterval, this);
            // Shift keeps the current cell and moves only the anchor, so the existing selection is
            // stretched to the pressed cell.
            if (event->modifiers() & Qt::ShiftModifier)
                MoveAnchor(hit);
            else
                MoveCurrent(hit.x(), hit.y(), true, true);
        }
        return;
    }
    if (!restPart)
        return;
    // Rows are dragged by their fixed columns and columns by their fixed rows. The corner fits
    // neither condition, so a press there starts nothing.
    if ((options & goRowMoving) && hit.x() >= 0 && hit.x() < fixedCols && hit.y() >= fixedRows) {
        // moveIndex is the row being dragged and movePos its target. They start equal, so a
        // release without a change of target moves nothing.
        moveIndex = movePos = hit.y();
        if (BeginRowDrag(moveIndex, movePos, point)) {
            gridState = TGridState::gsRowMoving;
            scrollTimer.start(scrollInterval, this);
            viewport()->update();
        }
    } else if ((options & goColMoving) && hit.y() >= 0 && hit.y() < fixedRows && hit.x() >= fixedCols) {
        moveIndex = movePos = hit.x();
        if (BeginColumnDrag(moveIndex, movePos, point)) {
            gridState = TGridState::gsColMoving;
            scrollTimer.start(scrollInterval, this);
            viewport()->update();
        }
    }
}

// Moves the target of a column or row drag, from mouse moves as well as timer ticks. The argument
// mouse is the pointer's coordinate along the dragged axis, and cellHit the cell under it or a
// negative number.
void TTnCustomGrid::moveAndScroll(int mouse, int cellHit, bool columns, const QPoint &point)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Points into info, so the CalcDrawInfo call inside scrollBy also refreshes what is read
    // through axis afterwards.
    const TGridAxisDrawInfo *axis = columns ? &info.Horz : &info.Vert;
    // Nothing to do when the target stays the same, or when it is already the first or last
    // scrolling cell and the pointer is beyond that end.
    if (cellHit == movePos || (movePos == axis->FixedCellCount && mouse < axis->FixedBoundary) ||
        (movePos == axis->GridCellCount - 1 && mouse > axis->GridBoundary))
        return;
    // Beyond the first or last scrolling cell the grid scrolls one cell.
    auto scrollBy = [&](int delta) {
        if (columns)
            MoveTopLeft(topLeft.x() + delta, topLeft.y());
        else
            MoveTopLeft(topLeft.x(), topLeft.y() + delta);
        CalcDrawInfo(info);
    };
    if (mouse < axis->FixedBoundary) {
        // The index is read after the scroll: with one fixed cell and first cell 5, the grid
        // scrolls to 4 and 4 becomes the target.
        if (movePos > axis->FixedCellCount && axis->FirstGridCell > axis->FixedCellCount)
            scrollBy(-1);
        cellHit = axis->FirstGridCell;
    } else if (mouse >= axis->FullVisBoundary) {
        // Scrolls only once the target has reached the last full cell. With that cell at 8 and the
        // target at 6, the first call moves the target to 8 and the next one scrolls.
        if (movePos == axis->LastFullVisibleCell && movePos < axis->GridCellCount - 1)
            scrollBy(1);
        cellHit = axis->LastFullVisibleCell;
    } else if (cellHit < 0) {
        cellHit = movePos;
    }
    // The check runs on a separate variable, so a refused destination leaves movePos at the last
    // accepted one.
    int destination = cellHit;
    if (columns ? CheckColumnDrag(moveIndex, destination, point) : CheckRowDrag(moveIndex, destination, point))
        movePos = destination;
    viewport()->update();
}

void TTnCustomGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    lastMouse = point;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    switch (gridState) {
    case TGridState::gsSelecting: {
        const QPoint hit(cellAt(info.Horz, point.x()), cellAt(info.Vert, point.y()));
        // One cell past the last full one is accepted, which is the cell cut off by the edge.
        // Anything farther is left to the timer, so the selection grows there at a steady pace.
        if (hit.x() >= fixedCols && hit.y() >= fixedRows && hit.x() <= info.Horz.LastFullVisibleCell + 1 &&
            hit.y() <= info.Vert.LastFullVisibleCell + 1 && hit != anchor)
            MoveAnchor(hit);
        break;
    }
    case TGridState::gsColMoving:
        moveAndScroll(point.x(), cellAt(info.Horz, point.x()), true, point);
        break;
    case TGridState::gsRowMoving:
        moveAndScroll(point.y(), cellAt(info.Vert, point.y()), false, point);
        break;
    case TGridState::gsColSizing:
        // Adding the same offset on every move keeps the sizing line at a constant distance from
        // the pointer. The size itself is not touched before the release.
        sizingPos = point.x() + sizingOfs;
        viewport()->update();
        break;
    case TGridState::gsRowSizing:
        sizingPos = point.y() + sizingOfs;
        viewport()->update();
        break;
    case TGridState::gsNormal:
        // Only the pointer's shape shows a sizing zone.
        calcSizingState(point.x(), point.y(), info);
        viewport()->setCursor(gridState == TGridState::gsColSizing   ? Qt::SplitHCursor
                              : gridState == TGridState::gsRowSizing ? Qt::SplitVCursor
                                                                     : Qt::ArrowCursor);
        // calcSizingState may have set a sizing state although no press began one; left in place,
        // the next move would be taken for a drag.
        gridState = TGridState::gsNormal;
        break;
    }
    // Raised in every state, after the grid's own work. A release that ends a selection comes
    // through here as well, so OnMouseMove precedes OnMouseUp then.
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), point.x(), point.y());
}

void TTnCustomGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    lastMouse = point;
    // Kept in a copy because the branches below reset gridState before they are done with it.
    const TGridState state = gridState;
    switch (state) {
    case TGridState::gsSelecting:
        // Handles the release point as one last move, so the selection ends where the button came
        // up. This needs gridState to be still gsSelecting.
        mouseMoveEvent(event);
        scrollTimer.stop();
        UpdateEdit();
        Click();
        break;
    case TGridState::gsColSizing:
    case TGridState::gsRowSizing: {
        gridState = TGridState::gsNormal;
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const TGridAxisDrawInfo &axis = state == TGridState::gsColSizing ? info.Horz : info.Vert;
        // Adds up the cells before the sized one to find where it starts. With a fixed boundary of
        // 50, no offset, first cell 2 and sized cell 4, two spans of 65 give 180; a line released
        // at 240 makes the new size 60.
        int start = axis.FixedBoundary - axis.Offset;
        for (int i = axis.FirstGridCell; i < sizingIndex; ++i)
            start += axis.spanOf(i);
        const int newSize = sizingPos - start;
        // A drag to (almost) nothing would lose the column: keep the extent.
        if (newSize > 1) {
            if (state == TGridState::gsColSizing)
                SetColWidths(sizingIndex, newSize);
            else
                SetRowHeights(sizingIndex, newSize);
        }
        viewport()->update();
        break;
    }
    case TGridState::gsColMoving:
    case TGridState::gsRowMoving: {
        // The timer and the dragging state end before EndColumnDrag or EndRowDrag is called, so no
        // tick or repaint during it still sees a drag.
        scrollTimer.stop();
        gridState = TGridState::gsNormal;
        viewport()->update();
        const bool columns = state == TGridState::gsColMoving;
        // The end of the drag may be refused, and a drop on the starting place is not a move.
        if ((columns ? EndColumnDrag(moveIndex, movePos, point) : EndRowDrag(moveIndex, movePos, point)) &&
            moveIndex != movePos) {
            if (columns)
                MoveColumn(moveIndex, movePos);
            else
                MoveRow(moveIndex, movePos);
        }
        UpdateEdit();
        break;
    }
    case TGridState::gsNormal:
        UpdateEdit();
        break;
    }
    // A selection keeps its state up to here, through UpdateEdit and Click; OnMouseUp then finds
    // the grid back to normal in every case.
    gridState = TGridState::gsNormal;
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), point.x(), point.y());
}

void TTnCustomGrid::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != scrollTimer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // A pointer resting beyond the cells sends no move events, so each tick repeats the last known
    // position.
    const QPoint point = lastMouse;
    switch (gridState) {
    case TGridState::gsSelecting:
        TimedScroll(point.x() < info.Horz.FixedBoundary, point.x() > info.Horz.FullVisBoundary,
                    point.y() < info.Vert.FixedBoundary, point.y() > info.Vert.FullVisBoundary);
        break;
    case TGridState::gsColMoving:
        moveAndScroll(point.x(), cellAt(info.Horz, point.x()), true, point);
        break;
    case TGridState::gsRowMoving:
        moveAndScroll(point.y(), cellAt(info.Vert, point.y()), false, point);
        break;
    default:
        break;
    }
}

// Moves the anchor by at most one cell on each axis per tick and keeps it between the fixed cells
// and the last cell. With the pointer beyond the lower right corner an anchor at (4,6) goes to
// (5,7); at the last column only the row goes on.
void TTnCustomGrid::TimedScroll(bool left, bool right, bool up, bool down)
{
    if (!(left || right || up || down))
        return;
    QPoint newAnchor = anchor;
    if (left && anchor.x() > fixedCols)
        newAnchor.rx() -= 1;
    if (right && anchor.x() < colCount - 1)
        newAnchor.rx() += 1;
    if (up && anchor.y() > fixedRows)
        newAnchor.ry() -= 1;
    if (down && anchor.y() < rowCount - 1)
        newAnchor.ry() += 1;
    if (newAnchor != anchor)
        MoveAnchor(newAnchor);
}

void TTnCustomGrid::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Fine-grained devices send less than a notch at a time, so the parts are summed across
    // events. Three deltas of -50 give -150: one step down, with -30 left for the next event.
    wheelRemainder += event->angleDelta().y();
    const QPoint position = event->position().toPoint();
    while (std::abs(wheelRemainder) >= wheelStep) {
        const bool down = wheelRemainder < 0;
        // The notch is taken off before the handler is asked, so a swallowed notch is used up too
        // and the loop comes to an end.
        wheelRemainder += down ? wheelStep : -wheelStep;
        bool handled = false;
        const TMouseWheelUpDownEvent &handler = down ? OnMouseWheelDown : OnMouseWheelUp;
        if (handler)
            handler(this, event->modifiers(), position, handled);
        if (handled)
            continue;
        // The wheel moves the current row by one cell per notch, not just the view, and stops at
        // the last row and at the first one below the fixed rows.
        if (down && current.y() < rowCount - 1)
            SetRow(current.y() + 1);
        else if (!down && current.y() > fixedRows)
            SetRow(current.y() - 1);
    }
}

// --- focus

void TTnCustomGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus changes how the selected cells are painted, so they are redrawn on gaining it and, in
    // FocusLeft, on losing it.
    InvalidateRect(Selection());
    UpdateEdit();
}

void TTnCustomGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Qt has already recorded the new focus widget at this point. Focus passing to the grid's own
    // editor does not count as leaving; otherwise the editor would be hidden just as it opens.
    const QWidget *next = QApplication::focusWidget();
    if (inplaceEdit && next == inplaceEdit.data())
        return;
    FocusLeft(event->reason());
}

void TTnCustomGrid::FocusLeft(Qt::FocusReason reason)
{
    InvalidateRect(Selection());
    // A window switch or a popup keeps the editor; the next focus comes back.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!(options & goAlwaysShowEditor))
        HideEditor();
}
