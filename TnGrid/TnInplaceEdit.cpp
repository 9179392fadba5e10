// The grid's in-place editor: loading a cell, placement, and the keys it
// passes to the grid (the vertical moves always, the horizontal ones at the
// ends of the text when the editor stays open, Tab with goTabs).
#include "TnGrid/TnInplaceEdit.h"

#include "TnGrid/TnCustomGrid.h"

#include <QApplication>
#include <QKeyEvent>

using namespace TnGrids;

TInplaceEdit::TInplaceEdit(TTnCustomGrid &grid) : ui::MaskEdit(grid.viewport()), grid(&grid)
{
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textEdited, this, &TInplaceEdit::Edited);
}

void TInplaceEdit::UpdateContents()
{
    clear();
    setEditMask(grid->GetEditMask(grid->Col(), grid->Row()));
    setText(grid->GetEditText(grid->Col(), grid->Row()));
    const int limit = grid->GetEditLimit();
    setMaxLength(limit > 0 ? limit : 32767);
}

void TInplaceEdit::Move(const QRect &rect)
{
    if (rect.isEmpty()) {
        hide();
        return;
    }
    setGeometry(rect);
    show();
    raise();
    if (grid->hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::keyToGrid(int key, Qt::KeyboardModifiers modifiers) { grid->KeyDown(key, modifiers); }

bool TInplaceEdit::event(QEvent *event)
{
    // Tab is a focus move for Qt; with goTabs it moves between cells.
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (grid->Options() & goTabs) &&
            !(keyEvent->modifiers() & Qt::AltModifier)) {
            keyToGrid(key, keyEvent->modifiers());
            return true;
        }
    }
    return ui::MaskEdit::event(event);
}

bool TInplaceEdit::forwardKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The horizontal keys leave the editor only while it stays open, and
    // only from the end of the text they point past.
    const bool stays = grid->Options() & goAlwaysShowEditor;
    const int length = static_cast<int>(text().size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const bool wholeOrNone = !hasSelectedText() || selectedText().size() == length;
    bool forward = false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape: forward = true; break;
    case Qt::Key_Insert: forward = modifiers == Qt::NoModifier; break;
    case Qt::Key_Left:
    case Qt::Key_Home: forward = stays && start == 0 && wholeOrNone; break;
    case Qt::Key_Right:
    case Qt::Key_End: forward = stays && end == length && wholeOrNone; break;
    case Qt::Key_Delete: forward = modifiers & Qt::ControlModifier; break;
    default: break;
    }
    if (forward)
        keyToGrid(event->key(), modifiers);
    return forward;
}

bool TInplaceEdit::handleCharacter(QKeyEvent *event)
{
    if (event->text().isEmpty())
        return false;
    QChar character = event->text().at(0);
    grid->KeyPress(character);
    if (character.isNull())
        return true;
    if (character.unicode() >= 32 && !grid->CanEditAcceptKey(character)) {
        QApplication::beep();
        return true;
    }
    if (character == u'\t' || character == QChar(0x1b))
        return true;
    if (character == u'\r') {
        // Enter in an editor that stays open flips between all and nothing selected.
        if (hasSelectedText() && selectedText().size() == text().size())
            deselect();
        else
            selectAll();
        return true;
    }
    return false;
}

void TInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    if (forwardKey(event) || handleCharacter(event))
        return;
    ui::MaskEdit::keyPressEvent(event);
    // A key the edit has no use for (a read-only edit ignores typing) ends
    // here; the grid already had its chance.
    event->accept();
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    ui::MaskEdit::mouseDoubleClickEvent(event);
    grid->DblClick();
}

void TInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    ui::MaskEdit::focusOutEvent(event);
    if (QApplication::focusWidget() != grid)
        grid->FocusLeft(event->reason());
}
