// The data grid's in-place editor and its pick list.
#include "TnGrid/DBGridTnInplaceEdit.h"

#include "TnGrid/DBGridTn.h"
#include "TnGrid/TnPopupListbox.h"

#include "platform/db/Field.h"
#include "platform/ui/CommandDispatcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

using namespace DBGridTn;

// Turns the line edit of the edited cell into a part of the grid: it handles caret and text keys
// itself and passes row moves, column moves and record commands to the grid. UpdateContents
// chooses a style from the column, and that style decides whether a button is painted, which mouse
// presses it catches and whether listKey sees keys first. DropDown and CloseUp share listVisible,
// which must match what is on screen because the painting, key and mouse code all read it. A key
// that would change the text is first put to the grid, and a refused key never reaches the base
// editor.
TDBGridTnInplaceEdit::TDBGridTnInplaceEdit(TCustomDBGridTn &grid) : grid(&grid)
{
    setObjectName(QStringLiteral("InplaceEditor"));
    // mouseMoveEvent switches the cursor over the button, so it needs move events while no mouse
    // button is held.
    setMouseTracking(true);
}

int TDBGridTnInplaceEdit::ButtonWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// The simple style yields an empty rectangle, which contains no point, so the mouse handlers fall
// through to the base editor without testing the style.
QRect TDBGridTnInplaceEdit::ButtonRect() const
{
    if (editStyle == EditStyle::Simple)
        return QRect();
    return QRect(width() - ButtonWidth(), 0, ButtonWidth(), height());
}

void TDBGridTnInplaceEdit::UpdateContents(TColumnTn *target)
{
    column = target;
    EditStyle next = EditStyle::Simple;
    // Without a column the style falls back to Simple, while the read-only flag and the font stay
    // as they were.
    if (column) {
        switch (column->ButtonStyle()) {
        case TColumnTnButtonStyle::cbsEllipsis:
            next = EditStyle::Ellipsis;
            break;
        case TColumnTnButtonStyle::cbsAuto:
            // A read-only column gets no drop-down button even if it has a pick list, as there
            // would be nothing to choose for.
            if (column->HasPickList() && !column->ReadOnly())
                next = EditStyle::PickList;
            break;
        case TColumnTnButtonStyle::cbsNone:
        case TColumnTnButtonStyle::cbsDBEdit:
            break;
        }
        setReadOnly(column->ReadOnly());
        setFont(column->Font());
    }
    // The list is closed while editStyle still holds the old style, and without taking its choice.
    if (next != editStyle)
        CloseUp(false);
    editStyle = next;
    // The right margin keeps text and caret from running under the button.
    setTextMargins(0, 0, editStyle == EditStyle::Simple ? 0 : ButtonWidth(), 0);
    update();
}

void TDBGridTnInplaceEdit::DropDown()
{
    if (editStyle != EditStyle::PickList || listVisible || !column)
        return;
    // The list is made once and then reused, so its signal is connected only here. As a child of
    // the editor it is destroyed with it.
    if (!pickList) {
        pickList = new TTnPopupListbox(this);
        connect(pickList, &TTnPopupListbox::Accepted, this, [this] { ui::runCommand([this] { CloseUp(true); }); });
    }
    pickList->clear();
    pickList->setFont(font());
    int widest = 0;
    for (const QString &text : column->GetPickList()) {
        auto *item = new QListWidgetItem(text, pickList);
        item->setSizeHint(QSize(0, pickList->ItemHeight()));
        widest = std::max(widest, pickList->fontMetrics().horizontalAdvance(text) + 8);
    }
    // With 20 items, 7 drop-down rows and an item height of 16, the list shows 7 rows and is 7 *
    // 16 + 4 = 116 high. Since 20 is more than 7, room for a scroll bar is added to the width,
    // which is never less than the editor's own.
    const int rows = std::min(pickList->count(), column->DropDownRows());
    const int height = rows * pickList->ItemHeight() + 4;
    const int scrollBar = pickList->count() > rows ? ButtonWidth() : 0;
    const int listWidth = std::max(width(), widest + scrollBar + 4);
    db::Field *field = column->GetField();
    // Starting with no current row matters to CloseUp: if the field's value is not in the list and
    // the user picks nothing, accepting leaves the text alone.
    pickList->setCurrentRow(-1);
    if (field && !field->isNull()) {
        const QList<QListWidgetItem *> found = pickList->findItems(field->asString(), Qt::MatchExactly);
        if (!found.isEmpty())
            pickList->setCurrentItem(found.first());
    }
    // The list opens below the editor unless it would pass the bottom of the screen. With the
    // editor's lower edge at 1000, a height of 116 and a screen bottom of 1079, 1116 is too far
    // down, so the list goes above.
    QPoint place = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen *screen = this->screen(); screen && place.y() + height > screen->geometry().bottom())
        place = mapToGlobal(QPoint(0, -height));
    pickList->setGeometry(QRect(place, QSize(listWidth, height)));
    pickList->show();
    listVisible = true;
    update();
}

void TDBGridTnInplaceEdit::CloseUp(bool accept)
{
    if (!listVisible)
        return;
    pickList->hide();
    // Cleared before the grid is asked to modify, so a nested CloseUp, for instance from a loss of
    // focus, returns at once.
    listVisible = false;
    update();
    if (accept && pickList->currentRow() >= 0 && grid->CanEditModify()) {
        const QString value = pickList->currentItem()->text();
        setText(value);
        // setText does not emit textEdited, so the signal is raised by hand to make a picked value
        // count as typed text.
        emit textEdited(value);
    }
}

bool TDBGridTnInplaceEdit::event(QEvent *event)
{
    // Tab belongs to the grid, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return ui::MaskEdit::event(event);
}

void TDBGridTnInplaceEdit::keyToGrid(int key, Qt::KeyboardModifiers modifiers) { grid->EditorKeyDown(key, modifiers); }

// A fully selected text counts as being at both sides.
bool TDBGridTnInplaceEdit::allSelected() const
{
    return hasSelectedText() && selectionLength() >= displayText().size();
}

// With only part of the text selected the caret is at neither side, so an arrow key first acts
// inside the editor instead of leaving the cell.
bool TDBGridTnInplaceEdit::atLeftSide() const
{
    return allSelected() || (!hasSelectedText() && cursorPosition() == 0);
}

bool TDBGridTnInplaceEdit::atRightSide() const
{
    return allSelected() || (!hasSelectedText() && cursorPosition() >= displayText().size());
}

// The keys of an open pick list; false for keys it leaves to the editor.
bool TDBGridTnInplaceEdit::listKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    // A closed list takes only Alt+Up and Alt+Down, which open it. The same keys accept the choice
    // once it is open.
    if (!listVisible) {
        if (alt && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            DropDown();
            return true;
        }
        return false;
    }
    if (!alt && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        ui::runCommand([this] { CloseUp(true); });
    } else if (!alt && key == Qt::Key_Escape) {
        pickList->SearchKey(QChar(0x1b));
        CloseUp(false);
    } else if (alt && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        ui::runCommand([this] { CloseUp(true); });
    } else if (key == Qt::Key_Backspace) {
        pickList->SearchKey(u'\b');
    } else if (!event->text().isEmpty() && event->text().at(0).unicode() >= 32) {
        for (const QChar c : event->text())
            pickList->SearchKey(c);
    } else {
        // Keys without printable text, such as the arrows, arrive at the editor, so a copy is sent
        // on to let the list move its own current row.
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
        QApplication::sendEvent(pickList, &copy);
    }
    // An open list uses up every key, so none can move the record or edit the text behind it.
    return true;
}

void TDBGridTnInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Dropping the keypad flag lets keypad Insert pass the test for no modifiers below.
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The list must come before the grid's keys, or Down would move the record while the list is
    // open.
    if (editStyle == EditStyle::PickList && listKey(event))
        return;
    if (editStyle == EditStyle::Ellipsis && enter && ctrl) {
        ui::runCommand([this] { grid->EditButtonClick(); });
        return;
    }
    // Enter leaves here as Tab, so the grid gets no carriage return that would toggle the editor.
    if (enter && (grid->OptionExs() & dghEnterAsTab)) {
        keyToGrid(Qt::Key_Tab, modifiers);
        return;
    }
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Escape:
    case Qt::Key_F2:
        keyToGrid(key, modifiers);
        return;
    case Qt::Key_Tab:
        if (!(modifiers & Qt::AltModifier))
            keyToGrid(key, modifiers);
        return;
    case Qt::Key_Left: case Qt::Key_Home:
        // In "abc" with the caret before the "a", Left goes to the grid and changes the column;
        // with the caret after the "a" it only moves the caret. With Ctrl the grid gets the key
        // wherever the caret is.
        if (ctrl || atLeftSide()) {
            keyToGrid(key, modifiers);
            return;
        }
        break;
    case Qt::Key_Right: case Qt::Key_End:
        if (ctrl || atRightSide()) {
            keyToGrid(key, modifiers);
            return;
        }
        break;
    case Qt::Key_Insert:
        // Insert with a modifier stays here, since Shift+Insert and Ctrl+Insert are clipboard keys
        // on common platforms.
        if (modifiers == Qt::NoModifier) {
            keyToGrid(key, modifiers);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (ctrl) {
            keyToGrid(key, modifiers);
            return;
        }
        break;
    case Qt::Key_Return: case Qt::Key_Enter:
        grid->EditorKeyPress(u'\r');
        return;
    default:
        break;
    }
    const bool changesText = key == Qt::Key_Backspace || key == Qt::Key_Delete || event->matches(QKeySequence::Paste) ||
                             event->matches(QKeySequence::Cut) ||
                             (!event->text().isEmpty() && event->text().at(0).unicode() >= 32 && !ctrl);
    if (changesText) {
        bool accepted = false;
        // The character is tested before CanEditModify, so a refused one does not put the data set
        // into edit state. As accepted starts out false, a command that ends early also drops the
        // key.
        ui::runCommand([&] {
            accepted = (event->text().isEmpty() || grid->CanEditAcceptKey(event->text().at(0))) && grid->CanEditModify();
        });
        if (!accepted)
            return;
    }
    ui::MaskEdit::keyPressEvent(event);
}

void TDBGridTnInplaceEdit::paintEvent(QPaintEvent *event)
{
    ui::MaskEdit::paintEvent(event);
    if (editStyle == EditStyle::Simple)
        return;
    QPainter painter(this);
    const QRect button = ButtonRect();
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = button;
    option.state |= (pressed || listVisible) ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    const int shift = pressed ? 1 : 0;
    if (editStyle == EditStyle::PickList) {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
        return;
    }
    // Three square dots in a row, the middle one at the centre.
    const int side = button.width() <= 7 ? 1 : button.width() / 8;
    const QPoint centre = button.center() + QPoint(shift - 1, shift - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Dots are three sides apart from start to start: with a side of 2 they begin 7 and 1 pixels
    // left of the centre and 5 right of it.
    for (int i = -1; i <= 1; ++i)
        painter.drawRect(QRect(centre.x() + i * 3 * side - side / 2, centre.y() - side / 2, side, side));
}

void TDBGridTnInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint())) {
        if (editStyle == EditStyle::PickList) {
            if (listVisible)
                CloseUp(false);
            else
                ui::runCommand([this] { DropDown(); });
        } else {
            // Only the ellipsis button is tracked: it fires on release, while the pick list reacts
            // to the press.
            tracking = pressed = true;
            update();
        }
        return;
    }
    ui::MaskEdit::mousePressEvent(event);
}

void TDBGridTnInplaceEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (tracking) {
        const bool over = ButtonRect().contains(event->position().toPoint());
        // Releasing any mouse button ends the tracking, but only the left one over the button
        // counts as a click. The flags are cleared first, so code run by the click finds the
        // button up.
        tracking = pressed = false;
        update();
        if (over && event->button() == Qt::LeftButton)
            ui::runCommand([this] { grid->EditButtonClick(); });
        return;
    }
    ui::MaskEdit::mouseReleaseEvent(event);
}

void TDBGridTnInplaceEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (ButtonRect().contains(event->position().toPoint()))
        return;
    ui::MaskEdit::mouseDoubleClickEvent(event);
}

void TDBGridTnInplaceEdit::mouseMoveEvent(QMouseEvent *event)
{
    const bool overButton = ButtonRect().contains(event->position().toPoint());
    setCursor(overButton ? Qt::ArrowCursor : Qt::IBeamCursor);
    // Dragging off the button lets it rise and dragging back presses it again, so a click can be
    // abandoned.
    if (tracking && pressed != overButton) {
        pressed = overButton;
        update();
    }
    ui::MaskEdit::mouseMoveEvent(event);
}

void TDBGridTnInplaceEdit::focusInEvent(QFocusEvent *event)
{
    ui::MaskEdit::focusInEvent(event);
    // The grid pointer is null after Detach, and focus events can still arrive then.
    if (grid)
        grid->FocusEntered();
}

void TDBGridTnInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    CloseUp(false);
    ui::MaskEdit::focusOutEvent(event);
    if (grid && !grid->FocusInside())
        grid->FocusLeft();
}

void TDBGridTnInplaceEdit::hideEvent(QHideEvent *event)
{
    // Resets listVisible along with the list, as DropDown would otherwise refuse to open it when
    // the editor is shown again.
    CloseUp(false);
    ui::MaskEdit::hideEvent(event);
}
