// The draw grid's hooks, each raising its event when one is assigned.
#include "TnGrid/TnDrawGrid.h"

using namespace TnGrids;

void TTnCustomDrawGrid::DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TTnCustomDrawGrid::SelectCell(int ACol, int ARow)
{
    // Starts as true, so without a handler each cell may be selected; a handler refuses one by
    // setting it to false.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

QString TTnCustomDrawGrid::GetEditText(int ACol, int ARow)
{
    // Stays empty when no handler is assigned or the handler leaves it alone, and the caller then
    // gets an empty text.
    QString value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

QString TTnCustomDrawGrid::GetEditMask(int ACol, int ARow)
{
    QString value;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, value);
    return value;
}

void TTnCustomDrawGrid::SetEditText(int ACol, int ARow, const QString &Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

void TTnCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TTnCustomDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

void TTnCustomDrawGrid::TopLeftChanged()
{
    // The base class does its own work first, so the handler runs when the grid has already dealt
    // with the change.
    TTnCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}
