// The draw grid: the grid core with its hooks raised as events, so a form
// can draw cells, refuse a cell, supply and receive edit texts and masks,
// and hear of moves and scrolling without a class of its own.
#pragma once

#include "TnGrid/TnCustomGrid.h"

class TTnCustomDrawGrid : public TTnCustomGrid {
    Q_OBJECT

public:
    using TTnCustomGrid::TTnCustomGrid;

    TnGrids::TDrawCellEvent OnDrawCell;
    TnGrids::TSelectCellEvent OnSelectCell;
    TnGrids::TGetEditEvent OnGetEditText;
    TnGrids::TGetEditEvent OnGetEditMask;
    TnGrids::TSetEditEvent OnSetEditText;
    TnGrids::TMovedEvent OnColumnMoved;
    TnGrids::TMovedEvent OnRowMoved;
    // Raised after the editor has followed the scroll.
    TnGrids::TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int ACol, int ARow, const QRect &ARect, TnGrids::TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    QString GetEditMask(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString &Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void TopLeftChanged() override;
};

// The draw grid as forms place it.
class TTnDrawGrid : public TTnCustomDrawGrid {
    Q_OBJECT

public:
    using TTnCustomDrawGrid::TTnCustomDrawGrid;
};
