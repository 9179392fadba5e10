// The string grid's cell editor: styles by cell kind, the buttons and their
// presses, the drop-down pick list, and the check box before the text.
#include "TnGrid/TnInplaceEditList.h"

#include "TnGrid/TnPopupListbox.h"
#include "TnGrid/TnStringGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <qdrawutil.h>

using namespace TnGrids;

namespace {

constexpr int listBorder = 4; // pixels a list is higher than its rows
constexpr int itemPadding = 10;

quint8 styleOfColumn(const TTnColumn &column, int row)
{
    switch (column.CellKind) {
    case TTnColumn::PickListKind: return TInplaceEditList::esPickList;
    case TTnColumn::EllipsisKind: return TInplaceEditList::esEllipsis;
    case TTnColumn::CheckBoxKind: {
        const TTnCheckBox *checks = column.Checks();
        // A row beyond the check list, or a column without one, counts as unchecked.
        const bool checked = checks && row < checks->Count() && checks->GetChecked(row);
        return checked ? TInplaceEditList::esCheckBoxChecked : TInplaceEditList::esCheckBoxUnchecked;
    }
    case TTnColumn::UpDownKind: return TInplaceEditList::esUpDown;
    default: return TInplaceEditList::esSimple;
    }
}

bool isCheckStyle(quint8 style)
{
    return style == TInplaceEditList::esCheckBoxChecked || style == TInplaceEditList::esCheckBoxUnchecked;
}

} // namespace

TInplaceEditList::TInplaceEditList(TTnStringGrid &grid) : TInplaceEdit(grid), stringGrid(&grid) {}

// Looked up on each call rather than kept, so it follows the grid's current column.
TTnColumn *TInplaceEditList::column() const { return stringGrid->Columns()->GetItem(stringGrid->Col()); }

int TInplaceEditList::ButtonWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

bool TInplaceEditList::hasButton() const
{
    return editStyle == esEllipsis || editStyle == esPickList || editStyle == esUpDown;
}

// The one rectangle for both painting and hit testing, flush with the right edge over the full
// height. An editor 80 wide with a 17-pixel button has it start at x = 63.
QRect TInplaceEditList::buttonRect() const
{
    const int width = ButtonWidth();
    return QRect(this->width() - width, 0, width, height());
}

void TInplaceEditList::UpdateContents()
{
    const TTnColumn *settings = column();
    // The style goes first because leaving the pick list style closes an open list before the new
    // cell's text is loaded.
    SetEditStyle(styleOfColumn(*settings, stringGrid->Row()));
    setReadOnly(settings->GetReadOnly());
    TInplaceEdit::UpdateContents();
    // Items belong to one cell, since the drop-down handler is given column and row; the next use
    // must load them again.
    itemsLoaded = false;
    // SetEditStyle returns early when the style is unchanged, but the new column may differ in
    // CheckFlag, so the margins are worked out here in any case.
    updateMargins();
}

void TInplaceEditList::SetEditStyle(quint8 value)
{
    if (value == editStyle)
        return;
    editStyle = value;
    if (editStyle == esPickList) {
        // The list is created once and kept when the style changes; as a child of the editor it is
        // deleted with it.
        if (!pickList) {
            pickList = new TTnPopupListbox(this);
            pickList->hide();
            connect(pickList, &TTnPopupListbox::Accepted, this, [this] { CloseUp(true); });
        }
        activeList = pickList;
    } else {
        // Must come before activeList is cleared, because CloseUp reads the list through that
        // pointer while it is visible.
        CloseUp(false);
        activeList = nullptr;
    }
    updateMargins();
    update();
}

void TInplaceEditList::updateMargins()
{
    if (editStyle == esSimple) {
        setTextMargins(0, 0, 0, 0);
        return;
    }
    // Room for the check image is reserved only when CheckFlag is 1, the same test paintEvent uses
    // before drawing it.
    const bool checkBox = isCheckStyle(editStyle) && column()->CheckFlag == 1;
    setTextMargins(checkBox ? TTnStringGrid::CheckImageSize + 2 : 2, 2, ButtonWidth(), 0);
}

// --- the pick list

void TInplaceEditList::loadItems()
{
    // A working copy, so what the handler adds or replaces applies to this load and leaves the
    // column's own list as it was.
    QStringList items = column()->PickList;
    if (stringGrid->OnPicklistDropdown)
        stringGrid->OnPicklistDropdown(this, stringGrid->Col(), stringGrid->Row(), items);
    activeList->clear();
    activeList->addItems(items);
    const int itemHeight = activeList->ItemHeight();
    // Fixes each row at the height DropDown multiplies by the row count, so the window fits whole
    // rows.
    for (int i = 0; i < activeList->count(); ++i)
        activeList->item(i)->setSizeHint(QSize(0, itemHeight));
    itemsLoaded = true;
}

void TInplaceEditList::DropDown()
{
    // Styles other than the pick list have no active list, so a press on the ellipsis button can
    // come through here without effect.
    if (listVisible || !activeList)
        return;
    TTnPopupListbox &list = *activeList;
    list.setFont(font());
    list.setPalette(palette());
    // Loaded on every opening, even if itemsLoaded is set, so the handler can give fresh items
    // each time. The font is set before this because the row height and text widths are measured
    // afterwards.
    loadItems();
    const int count = list.count();
    const int rows = std::min(count, column()->DropDownRows);
    const int height = list.ItemHeight() * rows + listBorder;
    // Nothing starts out selected, so closing with Enter before choosing an item leaves the cell's
    // text unchanged.
    list.setCurrentRow(-1);
    list.clearSelection();

    const int frame = list.frameWidth();
    const int scrollBar = count > rows ? list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) : 0;
    // Starts from the width at which the whole list is as wide as the editor, then grows for
    // longer items. With an editor of 100, a frame of 1 and no scroll bar this is 98; a text of
    // 120 raises it to 130, a later one of 125 changes nothing, and the window becomes 132 wide.
    int clientWidth = width() - 2 * frame - scrollBar;
    const QFontMetrics metrics(list.font());
    for (int i = 0; i < count; ++i) {
        const int textWidth = metrics.horizontalAdvance(list.item(i)->text());
        if (textWidth > clientWidth)
            clientWidth = textWidth + itemPadding;
    }
    list.resize(clientWidth + 2 * frame + scrollBar, height);

    // Below the editor, or above it where the screen ends.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    int top = topLeft.y() + this->height();
    if (top + height > screen()->geometry().height())
        top = topLeft.y() - height;
    list.move(topLeft.x(), top);
    list.show();
    listVisible = true;
}

void TInplaceEditList::CloseUp(bool accept)
{
    if (!listVisible)
        return;
    if (mouseGrabber() == this)
        releaseMouse();
    const QListWidgetItem *item = activeList->currentItem();
    // A current item need not be selected, so both are required before a value is taken.
    const bool selected = item && item->isSelected();
    const QString value = selected ? item->text() : QString();
    activeList->hide();
    // Cleared before putValue raises Edited, so a handler that leads back into CloseUp finds the
    // list closed and returns at once.
    listVisible = false;
    update();
    if (accept && selected) {
        putValue(value);
        selectAll();
    }
}

// setText does not raise QLineEdit's textEdited signal, the one connected to Edited, so Edited is
// emitted by hand. Without it the new value would show in the editor but not be reported to the
// grid.
void TInplaceEditList::putValue(const QString &value)
{
    setText(value);
    emit Edited();
}

// --- keys

bool TInplaceEditList::dropDownKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    // Alt with Up or Down toggles the list and must be caught before the base class, which
    // forwards vertical keys to the grid. Closing this way accepts the selected item.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && alt) {
        if (listVisible)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && listVisible && !alt) {
        CloseUp(key != Qt::Key_Escape);
        return true;
    }
    if (!listVisible)
        return false;
    // An open list takes every key: characters search, the rest move.
    const QString text = event->text();
    // Printable characters and Backspace go to the search; arrows, paging and other keys are sent
    // to the list as ordinary key events.
    if (!text.isEmpty() && (text.at(0).unicode() >= 32 || text.at(0) == u'\b'))
        activeList->SearchKey(text.at(0));
    else
        QCoreApplication::sendEvent(activeList, event);
    return true;
}

void TInplaceEditList::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries its own modifier, which is masked out so that Ctrl with either
    // Enter key works as the button.
    if (editStyle == esEllipsis && enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        stringGrid->EllipsisClicked();
        return;
    }
    if (editStyle == esPickList && dropDownKey(event))
        return;
    TInplaceEdit::keyPressEvent(event);
}

// --- the mouse

void TInplaceEditList::stepUpDown(bool up)
{
    TTnUpdown *upDown = column()->UpDown();
    bool isNumber = false;
    // The shown text is the starting point, not the last Position, so a number typed by hand is
    // stepped from. Text that is not a whole number, such as "abc" or an empty cell, starts from
    // 0.
    const int shown = text().toInt(&isNumber);
    upDown->Position = isNumber ? shown : 0;
    upDown->SetDirection(up ? TTnUpdown::Up : TTnUpdown::Down);
    upDown->Step();
    // Position is read back after Step, so the cell receives whatever value Step left there.
    putValue(QString::number(upDown->Position));
}

void TInplaceEditList::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !hasButton() || !buttonRect().contains(point)) {
        TInplaceEdit::mousePressEvent(event);
        return;
    }
    if (editStyle == esUpDown) {
        if (column()->UpDown()) {
            tracking = true;
            pressed = true;
            // The split matches paintUpDown: at a height of 21, y from 0 to 10 steps up and 11 or
            // more steps down.
            stepUpDown(point.y() < (height() + 1) / 2);
        }
    } else if (listVisible) {
        // Pressing the button again closes the open list without taking a value. Tracking stays
        // off, so the release goes to the base class and cannot reopen it.
        CloseUp(false);
    } else {
        tracking = true;
        pressed = true;
        // Opens the list for a pick list; for an ellipsis it does nothing, as the click is raised
        // on release.
        DropDown();
    }
    update();
}

void TInplaceEditList::mouseMoveEvent(QMouseEvent *event)
{
    // The up-down has already stepped on the press, so its arrow stays down when the mouse leaves.
    // The other buttons pop up outside and go down again on return.
    if (tracking && editStyle != esUpDown) {
        const bool inside = buttonRect().contains(event->position().toPoint());
        if (inside != pressed) {
            pressed = inside;
            update();
        }
    }
    TInplaceEdit::mouseMoveEvent(event);
}

void TInplaceEditList::mouseReleaseEvent(QMouseEvent *event)
{
    if (!tracking) {
        TInplaceEdit::mouseReleaseEvent(event);
        return;
    }
    // Saved before the state is reset, since the ellipsis test at the end needs to know whether
    // the mouse was still over the button.
    const bool wasPressed = pressed;
    tracking = false;
    pressed = false;
    if (TTnUpdown *upDown = editStyle == esUpDown ? column()->UpDown() : nullptr)
        upDown->SetDirection(TTnUpdown::None);
    // A press on the arrow that is released over the open list picks the item there.
    if (listVisible) {
        QWidget *items = activeList->viewport();
        // The release arrives at the editor that took the press, so its position is converted from
        // screen to list coordinates. A release outside the list leaves it open, which is how a
        // plain click on the arrow opens it.
        const QPoint inList = items->mapFromGlobal(event->globalPosition().toPoint());
        if (items->rect().contains(inList)) {
            if (QListWidgetItem *item = activeList->itemAt(inList))
                activeList->setCurrentItem(item);
            CloseUp(true);
        }
    }
    update();
    // Comes last, when tracking and pressed are already reset, so the handler runs with no press
    // in progress. Dragging off the button before releasing cancels the click.
    if (event->button() == Qt::LeftButton && editStyle == esEllipsis && wasPressed)
        stringGrid->EllipsisClicked();
}

void TInplaceEditList::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && hasButton() && buttonRect().contains(point)) {
        mousePressEvent(event); // a quick second press on a button is a press
        return;
    }
    // An assigned OnDblClick takes precedence over stepping through the items.
    if (editStyle != esPickList || !activeList || stringGrid->OnDblClick) {
        TInplaceEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The next item after the one shown, wrapping, goes into the cell.
    if (!itemsLoaded)
        loadItems();
    const int count = activeList->count();
    if (count == 0)
        return;
    int index = -1;
    for (int i = 0; i < count && index < 0; ++i) {
        if (activeList->item(i)->text() == text())
            index = i;
    }
    // Text not in the list leaves index at -1, so the first item is used. With three items, the
    // last one has index 2 and (2 + 1) % 3 wraps to 0.
    putValue(activeList->item((index + 1) % count)->text());
    selectAll();
}

void TInplaceEditList::focusOutEvent(QFocusEvent *event)
{
    // Closed without a value before the base class tells the grid that the focus has left.
    CloseUp(false);
    TInplaceEdit::focusOutEvent(event);
}

void TInplaceEditList::hideEvent(QHideEvent *event)
{
    // The list is a window of its own, so it is closed explicitly when the editor is hidden.
    CloseUp(false);
    TInplaceEdit::hideEvent(event);
}

// --- painting

void TInplaceEditList::paintEvent(QPaintEvent *event)
{
    // The base class paints the text first; the button or check image is drawn on top, inside the
    // margins set by updateMargins.
    TInplaceEdit::paintEvent(event);
    QPainter painter(this);
    const QRect button = buttonRect();
    const TTnColumn *settings = column();
    switch (editStyle) {
    case esUpDown:
        if (settings->UpDownFlag == 1 && settings->UpDown())
            paintUpDown(painter, button);
        break;
    case esEllipsis: paintEllipsis(painter, button); break;
    case esPickList: paintPickButton(painter, button); break;
    case esCheckBoxChecked:
    case esCheckBoxUnchecked:
        if (settings->CheckFlag == 1) {
            const TTnCheckBox *checks = settings->Checks();
            const int row = stringGrid->Row();
            // Read again from the column instead of from editStyle, so a repaint shows the present
            // state even if the box was toggled after the editor was filled.
            const bool checked = checks && row < checks->Count() && checks->GetChecked(row);
            painter.drawPixmap(0, (height() - TTnStringGrid::CheckImageSize) / 2, stringGrid->CheckImage(checked));
        }
        break;
    default: break;
    }
}

void TInplaceEditList::paintUpDown(QPainter &painter, const QRect &button)
{
    // The black fill shows through as a one-pixel line between the halves: a height of 21 gives 11
    // rows for up, 1 for the line and 9 for down.
    painter.fillRect(button, clBlack);
    const int half = (button.height() + 1) / 2;
    const quint8 direction = column()->UpDown()->Direction;
    auto arrowButton = [&](const QRect &rect, QStyle::PrimitiveElement arrow, bool down) {
        qDrawWinButton(&painter, rect, palette(), down, &palette().brush(QPalette::Button));
        QStyleOption option;
        option.initFrom(this);
        // initFrom sets the option to the whole editor's rectangle, so the arrow's own is assigned
        // afterwards, moved by one pixel while pressed.
        option.rect = down ? rect.translated(1, 1) : rect;
        style()->drawPrimitive(arrow, &option, &painter, this);
    };
    arrowButton(QRect(button.left(), button.top(), button.width(), half), QStyle::PE_IndicatorArrowUp,
                pressed && direction == TTnUpdown::Up);
    arrowButton(QRect(button.left(), button.top() + half + 1, button.width(), button.height() - half - 1),
                QStyle::PE_IndicatorArrowDown, pressed && direction == TTnUpdown::Down);
}

void TInplaceEditList::paintEllipsis(QPainter &painter, const QRect &button)
{
    qDrawWinButton(&painter, button, palette(), pressed, &palette().brush(QPalette::Button));
    // Three square dots with gaps of their own size; the minimum of 1 keeps them visible on
    // buttons narrower than 8. A width of 17 gives side 2 and dots at 2, 6 and 10 from the
    // button's left edge.
    const int side = std::max(1, button.width() / 8);
    const int x = button.left() + button.width() / 2 - side + (pressed ? 1 : 0);
    const int y = button.top() + button.height() / 2 - 1 + (pressed ? 1 : 0);
    for (const int left : {x - 2 * side, x, x + 2 * side})
        painter.fillRect(QRect(left, y, side, side), clBlack);
}

void TInplaceEditList::paintPickButton(QPainter &painter, const QRect &button)
{
    qDrawWinButton(&painter, button, palette(), pressed, &palette().brush(QPalette::Button));
    QStyleOption option;
    option.initFrom(this);
    option.rect = pressed ? button.translated(1, 1) : button;
    if (!activeList)
        option.state &= ~QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}
