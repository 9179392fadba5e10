// The framed data grid of the main window, the field-table editor and
// several dialogs: while it holds the focus, the current cell is always
// open in the editor, ringed by a 2-pixel black frame, and the editor's text
// is selected whenever another cell or record becomes current.
//
// Check-box, memo and picture cells never show the editor (nor its frame),
// and cells of Boolean fields do not open it by themselves; with OwnDraw the grid opens nothing and leaves
// the cells' drawing to OnOwnDrawColumnCell. The editor is opened after a
// move, not while painting.
#pragma once

#include "TnGrid/DBGridTn.h"

#include <QPointer>

class QFrame;

class TDBGridPro : public TCustomDBGridTn {
    Q_OBJECT

public:
    explicit TDBGridPro(QWidget *parent = nullptr);

    bool OwnDraw() const { return ownDraw; }
    void SetOwnDraw(bool value);
    // The ring round the editor; a child of the grid's viewport.
    QFrame *Frame() const { return frame; }

    // Raised for every non-Boolean data cell after the grid drew it.
    DBGridTn::TTnDrawColumnCellEvent OnOwnDrawColumnCell;

protected:
    void DrawColumnCell(const QRect &Rect, int DataCol, TColumnTn *Column, DBGridTn::TGridDrawState State) override;
    void CurrentCellChanged() override;
    void EditorUpdated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isBooleanColumn(TColumnTn *column) const;
    void placeFrame();

    bool ownDraw = false;
    QPointer<QFrame> frame;
    int lastColumn = -1;
    int lastRecNo = -1;
    bool preparing = false;
};
