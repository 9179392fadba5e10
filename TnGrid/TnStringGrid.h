// The string grid: a draw grid that keeps a text and an object for every
// cell, stored sparsely (rows and cells never written take no memory and
// read as empty), with row and column views, and per-column cell kinds:
// check-box columns that the grid draws and toggles itself, and pick-list,
// ellipsis and up-down editors (TInplaceEditList).
//
// Invariants: only cells inside the grid hold data; when the grid shrinks,
// the cells that fall outside are emptied, so a row or column added later
// starts empty. Row and column moves carry texts and objects along;
// the column settings (Columns) stay with their position.
#pragma once

#include "TnGrid/TnDrawGrid.h"
#include "TnGrid/TnSparseList.h"
#include "TnGrid/TnStringGridStrings.h"

#include <QPixmap>
#include <memory>

namespace TnGrids {

struct TCellItem {
    QString Text;
    QObject *Object = nullptr;
};

inline bool IsEmptySlot(const TCellItem &item) { return item.Text.isEmpty() && !item.Object; }

using TStringSparseList = TSparseList<TCellItem>;

} // namespace TnGrids

class TTnStringGrid : public TTnDrawGrid {
    Q_OBJECT

public:
    explicit TTnStringGrid(QWidget *parent = nullptr);
    ~TTnStringGrid() override;

    // Reading outside the grid gives empty text and no object; writing
    // there raises "Grid index out of range".
    QString GetCells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &Value);
    QObject *GetObjects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, QObject *Value);
    TStringGridStrings *GetRows(int Index);
    TStringGridStrings *GetCols(int Index);

    // The side of the check images, which also indents every cell text.
    static constexpr int CheckImageSize = 13;
    const QPixmap &CheckImage(bool checked) const { return checkImages[checked ? 1 : 0]; }

    // Raised by the cell editor: its ellipsis button was clicked.
    void EllipsisClicked();

    TnGrids::TTnGriddropdownEvent OnPicklistDropdown;
    TnGrids::TTnGridCellEvent OnElippsisclicked;

protected:
    TInplaceEdit *CreateEditor() override;
    void DrawCell(int ACol, int ARow, const QRect &ARect, TnGrids::TGridDrawState AState) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString &Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void MousePress(QMouseEvent *event, bool doubleClick) override;

private:
    friend class TStringGridStrings;

    using RowList = TnGrids::TSparseList<std::unique_ptr<TnGrids::TStringSparseList>>;
    using ViewList = TnGrids::TSparseList<std::unique_ptr<TStringGridStrings>>;

    const TnGrids::TCellItem *findCell(int col, int row) const;
    TnGrids::TCellItem &ensureCell(int col, int row);
    TStringGridStrings *ensureView(ViewList &views, int position, int viewIndex);
    // After a cell was written: repaint it (or note it while updating) and
    // refresh the editor when it shows that cell.
    void cellChanged(int col, int row);
    void SetUpdateState(bool updating);
    // Toggles the current row of a check-box column; false for another column.
    bool toggleCheck();

    std::unique_ptr<RowList> data;
    std::unique_ptr<ViewList> rowViews;
    std::unique_ptr<ViewList> colViews;
    int editUpdate = 0;
    bool updating = false;
    bool needsUpdating = false;
    QPixmap checkImages[2];
};
