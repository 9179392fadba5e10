// The grid's in-place editor: a mask edit laid over the current cell that
// takes the cell's text, edit mask and length limit from the grid, hands
// the grid the keys that move between cells, and reports every change the
// user makes (Edited) so the grid writes it back at once.
//
// The grid owns the editor (it is a child of the grid's viewport) and
// creates it on first need; the editor never outlives the grid.
#pragma once

#include "platform/ui/MaskEdit.h"

class TTnCustomGrid;

class TInplaceEdit : public ui::MaskEdit {
    Q_OBJECT

public:
    explicit TInplaceEdit(TTnCustomGrid &grid);

    // Loads the current cell's mask, text and limit.
    virtual void UpdateContents();
    // Shows the editor on the rectangle (taking the focus when the grid has
    // it), or hides it for an empty one.
    void Move(const QRect &rect);

signals:
    // The user changed the text (typing, or an editor button).
    void Edited();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Hands a key to the grid as if it had been pressed there.
    void keyToGrid(int key, Qt::KeyboardModifiers modifiers);
    // Keys that leave the editor for the grid; true when the key went there.
    bool forwardKey(QKeyEvent *event);
    // Characters as the grid sees them first; true when one was used up.
    bool handleCharacter(QKeyEvent *event);

    TTnCustomGrid *grid;
};
