// The data grid's in-place editor: the field's edit mask and length limit,
// a button at its right edge for pick lists (a drop-down arrow) and for the
// ellipsis style (three dots raising the grid's EditButtonClick), and the
// keys that belong to the grid handed to it.
//
// Nothing is typed into the field before the grid agrees (CanEditModify
// puts the data set into edit state); the typed text reaches the field only
// when the grid writes its pending edit.
#pragma once

#include "platform/ui/MaskEdit.h"

class TColumnTn;
class TCustomDBGridTn;
class TTnPopupListbox;

class TDBGridTnInplaceEdit : public ui::MaskEdit {
    Q_OBJECT

public:
    enum class EditStyle { Simple, Ellipsis, PickList };

    explicit TDBGridTnInplaceEdit(TCustomDBGridTn &grid);

    EditStyle Style() const { return editStyle; }
    // Takes the style, read-only flag and font of the column being edited.
    void UpdateContents(TColumnTn *column);
    bool ListVisible() const { return listVisible; }
    // Null until the list is opened the first time; a child window of the editor.
    TTnPopupListbox *PickList() const { return pickList; }
    void DropDown();
    // Closes the list; with accept the chosen item becomes the editor's text.
    void CloseUp(bool accept);
    int ButtonWidth() const;
    QRect ButtonRect() const;
    // The grid is going away: from now on the editor tells it nothing.
    void Detach() { grid = nullptr; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void keyToGrid(int key, Qt::KeyboardModifiers modifiers);
    bool listKey(QKeyEvent *event);
    bool allSelected() const;
    bool atLeftSide() const;
    bool atRightSide() const;

    TCustomDBGridTn *grid;
    TColumnTn *column = nullptr;
    EditStyle editStyle = EditStyle::Simple;
    TTnPopupListbox *pickList = nullptr;
    bool listVisible = false;
    bool tracking = false;
    bool pressed = false;
};
