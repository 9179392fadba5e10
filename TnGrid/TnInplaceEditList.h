// The string grid's cell editor: the in-place editor with the style of the
// current column's cell kind. Plain text; a pick list (a drop-down arrow
// and a list that opens below the cell, or above it near the screen's
// bottom); an ellipsis button (OnElippsisclicked); a check box drawn before
// the text; up-down arrows that step the cell's number within the column's
// limits, also in a read-only column.
//
// The style, read-only state and text margins are taken from the column
// each time the editor is filled for a cell. Every value that a button or
// the list puts in is reported as Edited, so it reaches the cell as typed
// text does.
#pragma once

#include "TnGrid/TnInplaceEdit.h"

class TTnColumn;
class TTnPopupListbox;
class TTnStringGrid;

class TInplaceEditList : public TInplaceEdit {
    Q_OBJECT

public:
    enum : quint8 {
        esSimple = 0,
        esEllipsis = 1,
        esPickList = 2,
        esCheckBoxChecked = 3,
        esCheckBoxUnchecked = 4,
        esUpDown = 5,
    };

    explicit TInplaceEditList(TTnStringGrid &grid);

    quint8 EditStyle() const { return editStyle; }
    void SetEditStyle(quint8 value);
    void UpdateContents() override;

    // The system's scroll bar width.
    int ButtonWidth() const;
    // The pick list while the style is the pick list, else none. The list is
    // made the first time that style is set, as a tool window of the editor.
    TTnPopupListbox *ActiveList() const { return activeList; }
    bool ListVisible() const { return listVisible; }
    void DropDown();
    // Closes the list; with accept the selected item becomes the text.
    void CloseUp(bool accept);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TTnColumn *column() const;
    QRect buttonRect() const;
    bool hasButton() const;
    void updateMargins();
    // The column's items, as OnPicklistDropdown leaves them.
    void loadItems();
    // Steps the up-down from the number the editor shows.
    void stepUpDown(bool up);
    // Puts a value in as the user would.
    void putValue(const QString &value);
    bool dropDownKey(QKeyEvent *event);
    void paintUpDown(QPainter &painter, const QRect &button);
    void paintEllipsis(QPainter &painter, const QRect &button);
    void paintPickButton(QPainter &painter, const QRect &button);

    TTnStringGrid *stringGrid;
    quint8 editStyle = esSimple;
    TTnPopupListbox *pickList = nullptr;
    TTnPopupListbox *activeList = nullptr;
    bool listVisible = false;
    bool itemsLoaded = false;
    bool tracking = false;
    bool pressed = false;
};
