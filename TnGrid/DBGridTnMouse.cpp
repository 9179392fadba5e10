// The data grid under the mouse.
//
// A press lands once the grid holds its window's focus, also in a window
// the system has not yet activated; a double click acts on the cell its
// first press made current.
//
// A press on another record row moves the record and raises OnRowChange
// after the move. A check box toggles only under a left press in a
// check-box cell of a record row, so clicks on the indicator, the titles
// and the footers never change data; read-only grids, columns and fields
// never toggle. The right button neither moves nor edits; its release
// opens the column's popup menu.
#include "TnGrid/DBGridTn.h"

#include "TnGrid/TnGridDataLink.h"

#include "platform/ui/CommandDispatcher.h"

#include <QMenu>
#include <QMouseEvent>

using namespace DBGridTn;

namespace {

// The grid took its window's focus. The application's focus cannot tell:
// where the system activates a window only after the press that asked for
// it (as X does), the press would be lost, and the double click that
// follows would act on the cell that was current before.
bool holdsWindowFocus(const QWidget &grid)
{
    const QWidget *focus = grid.window()->focusWidget();
    return focus && (focus == &grid || grid.isAncestorOf(focus));
}

} // namespace

void TCustomDBGridTn::mousePressEvent(QMouseEvent *event)
{
    ui::runCommand([&] { mousePress(event); });
    CurrentCellChanged();
}

void TCustomDBGridTn::mouseReleaseEvent(QMouseEvent *event)
{
    ui::runCommand([&] { mouseRelease(event); });
}

void TCustomDBGridTn::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && holdsWindowFocus(*this))
        ui::runCommand([this] { DblClick(); });
}

void TCustomDBGridTn::mousePress(QMouseEvent *event)
{
    if (!hasFocus() && !(InplaceEditor() && InplaceEditor()->hasFocus()))
        setFocus(Qt::MouseFocusReason);
    if (!holdsWindowFocus(*this))
        return;
    const QPoint position = event->position().toPoint();
    if (SizingColumnAt(position) >= 0) {
        UpdateData();
        StartSizingOrMoving(position);
        return;
    }
    const QPoint cell = MouseCoord(position.x(), position.y());
    if (cell.x() < 0)
        return;
    const bool left = event->button() == Qt::LeftButton;
    if (cell.y() < titleOffset && (gridOptions & dgColumnResize)) {
        UpdateData();
        if (left)
            StartSizingOrMoving(position);
        return;
    }
    if (event->button() == Qt::RightButton)
        return;
    const bool dataColumn = cell.x() >= indicatorOffset;
    if (left && dataColumn && cell.y() >= titleOffset)
        SelectCellClick(Col(), Row());
    if (!dataLink->isActive()) {
        InvalidateGrid();
        return;
    }

    BeginUpdate();
    struct Unlock {
        TCustomDBGridTn *grid;
        ~Unlock() { grid->EndUpdate(); }
    } unlock{this};
    UpdateData();
    HideEditor();
    const int oldCol = Col();
    const int oldRow = Row();
    const bool recordRow = cell.y() >= titleOffset && cell.y() < recordRowLimit();
    if (recordRow && cell.y() != Row()) {
        // The clicked record, found again if leaving a new record drops it.
        const db::Bookmark target = DataSet()->bookmarkAt(dataLink->firstRow() + cell.y() - titleOffset);
        cancelUntouchedInsert();
        if (DataSet()->bookmarkValid(target))
            DataSet()->gotoBookmark(target);
        RowChange();
    }
    if (dataColumn && cell.y() < recordRowLimit())
        moveCol(cell.x(), 0);
    if ((gridOptions & dgMultiSelect) && recordRow) {
        if (event->modifiers() & Qt::ControlModifier) {
            bookmarks->SetCurrentRowSelected(!bookmarks->CurrentRowSelected());
        } else {
            bookmarks->Clear();
            bookmarks->SetCurrentRowSelected(true);
        }
    }
    TColumnTn *column = ColumnAtGridCol(Col());
    const bool sameCell = oldCol == Col() && oldRow == Row() && recordRow;
    if (left && (sameCell || (gridOptions & dgAlwaysShowEditor)) && recordRow)
        ShowEditor();
    else
        UpdateEditor();
    if (left && recordRow && dataColumn && IsCheckBoxColumn(column) && column == ColumnAtGridCol(cell.x()))
        toggleCheckBox(*column);
    InvalidateGrid();
}

void TCustomDBGridTn::mouseRelease(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (IsSizingOrMoving() && FinishSizingOrMoving(position))
        return;
    if (InplaceEditor() && InplaceEditor()->isVisible() && InplaceEditor()->geometry().contains(position))
        return;
    const QPoint cell = MouseCoord(position.x(), position.y());
    if (cell.x() < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        if (cell.x() >= indicatorOffset) {
            if (cell.y() < titleOffset)
                TitleClick(ColumnAtGridCol(cell.x()));
            else
                CellClick(ColumnAtGridCol(Col()));
        } else if (cell.x() == 0) {
            if (cell.y() == 0)
                FixTitleClick();
            else
                FixColClick();
        }
    } else if (event->button() == Qt::RightButton && cell.x() >= indicatorOffset && cell.y() >= titleOffset) {
        if (TColumnTn *column = ColumnAtGridCol(cell.x()); column && column->PopupMenu())
            column->PopupMenu()->popup(viewport()->mapToGlobal(position));
    }
}
