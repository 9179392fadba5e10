// A data grid over an in-memory data set, shown offscreen in an active
// window with the keyboard focus, and helpers that drive it as a user
// would (QTest clicks on cells, key presses) and record the grid's events.
#pragma once

#include "GridMouse.h"

#include "TnGrid/DBGridPro.h"
#include "TnGrid/TnGridDataLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemoryDataSet.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace gridtest {

// Records of "Name" (text), "Qty" (integer), "Flag" (Boolean), "Day" (date).
inline std::unique_ptr<db::MemoryDataSet> makeDataSet(int records)
{
    auto data = std::make_unique<db::MemoryDataSet>(std::vector<db::FieldDef>{
        {"Name", db::FieldKind::String, 10}, {"Qty", db::FieldKind::Integer},
        {"Flag", db::FieldKind::Boolean}, {"Day", db::FieldKind::Date}});
    data->createDataSet();
    for (int i = 1; i <= records; ++i) {
        data->append();
        data->fieldByName("Name").setAsString(QStringLiteral("N%1").arg(i));
        data->fieldByName("Qty").setAsInteger(i * 10);
        data->fieldByName("Flag").setAsBoolean(i % 2 == 1);
        data->fieldByName("Day").setAsDate(QDate(2024, 1, i % 28 + 1));
        data->post();
    }
    data->first();
    return data;
}

template <typename Grid>
class GridFixture : public ::testing::Test {
protected:
    void open(int records, QSize size = QSize(420, 240)) { openOn(makeDataSet(records), size); }
    // The grid over records of the test's own fields.
    void openOn(std::unique_ptr<db::MemoryDataSet> records, QSize size = QSize(420, 240))
    {
        data = std::move(records);
        source.setDataSet(data.get());
        grid = std::make_unique<Grid>();
        grid->resize(size);
        grid->SetDataSource(&source);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }

    // Stored columns over the four fields, as the windows build them.
    void addColumns(bool checkBoxFlag = true)
    {
        for (const char *name : {"Name", "Qty", "Flag", "Day"}) {
            TColumnTn &column = grid->Columns().Add();
            column.SetFieldName(QString::fromLatin1(name));
            column.SetWidth(70);
        }
        grid->Columns()[2].SetCheckBox(checkBoxFlag);
    }

    QPoint cellCenter(int col, int row) const { return grid->CellRect(col, row).center(); }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), button, mods, cellCenter(col, row));
    }
    // Through the window, as the mouse gives it (GridMouse.h).
    void windowClick(int col, int row) { mouseOnCell(QTest::MouseClick, *grid, col, row); }
    void windowDoubleClick(int col, int row) { mouseOnCell(QTest::MouseDClick, *grid, col, row); }
    void press(int col, int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(grid->viewport(), button, mods, cellCenter(col, row));
    }
    // Keys go where the focus is: the grid or its editor.
    void key(Qt::Key which, Qt::KeyboardModifiers mods = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid.get();
        QTest::keyClick(target, which, mods);
    }
    // Each character goes where the focus is at that moment.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid.get();
            QTest::keyClicks(target, QString(c));
        }
    }
    // Records each named event with the record number current at that moment.
    void recordEvents()
    {
        auto note = [this](const char *name) {
            return [this, name](QObject *) { events << QStringLiteral("%1@%2").arg(name).arg(data->recNo()); };
        };
        grid->OnRowChange = note("RowChange");
        grid->OnColEnter = note("ColEnter");
        grid->OnColExit = note("ColExit");
        grid->OnCellExit = note("CellExit");
        grid->OnFixTitleClick = note("FixTitleClick");
        grid->OnFixColClick = note("FixColClick");
        grid->OnCellClick = [this](TColumnTn *column) { events << "CellClick:" + column->FieldName(); };
        grid->OnTitleClick = [this](TColumnTn *column) { events << "TitleClick:" + column->FieldName(); };
        grid->OnSelectCellClick = [this](int col, int row) { events << QStringLiteral("SelectCellClick(%1,%2)").arg(col).arg(row); };
    }

    std::unique_ptr<db::MemoryDataSet> data;
    db::DataSource source;

    std::unique_ptr<Grid> grid;
    QStringList events;
};

} // namespace gridtest
