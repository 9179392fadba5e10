// The mouse on a cell of a data grid as a user's mouse reaches it: through
// the grid's top-level window, so each press lands on whatever lies under
// the pointer at that moment (the cell editor once it is open over the
// cell), and a second press in time makes Qt's double click.
#pragma once

#include "TnGrid/DataGridCore.h"

#include <QTest>
#include <QWindow>

namespace gridtest {

inline void mouseOnCell(QTest::MouseAction action, DataGridCore &grid, int col, int row)
{
    QWidget *top = grid.window();
    const QPoint at = grid.viewport()->mapTo(top, grid.CellRect(col, row).center());
    QTest::mouseEvent(action, top->windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace gridtest
