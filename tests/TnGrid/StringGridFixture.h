// A string grid shown offscreen in an active window with the keyboard
// focus, opened up for tests that must place the current cell directly,
// and helpers that drive it as a user would (QTest clicks, drags and keys)
// and record its events in order.
#pragma once

#include "TnGrid/TnGrids.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace strgridtest {

class TestStringGrid : public TTnStringGrid {
public:
    using TTnStringGrid::FocusCell;
};

class StringGridFixture : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    void open(QSize size = QSize(400, 200))
    {
        grid = std::make_unique<TestStringGrid>();
        grid->resize(size);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }

    TInplaceEditList *editor() const { return static_cast<TInplaceEditList *>(grid->InplaceEditor()); }
    QPoint cellCenter(int col, int row) const { return grid->CellRect(col, row).center(); }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), button, mods, cellCenter(col, row));
    }
    // Press at one point, move to the other, release there.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid->viewport(), to);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    }
    // Keys go where the focus is: the grid or its editor.
    void key(Qt::Key which, Qt::KeyboardModifiers mods = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid.get();
        QTest::keyClick(target, which, mods);
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid.get();
            QTest::keyClicks(target, QString(c));
        }
    }
    void recordEvents()
    {
        grid->OnSelectCell = [this](QObject *, int col, int row, bool &) {
            events << QStringLiteral("SelectCell %1,%2").arg(col).arg(row);
        };
        grid->OnSetEditText = [this](QObject *, int col, int row, const QString &value) {
            events << QStringLiteral("SetEditText %1,%2 %3").arg(col).arg(row).arg(value);
        };
        grid->OnClick = [this](QObject *) { events << "Click"; };
        grid->OnDblClick = [this](QObject *) { events << "DblClick"; };
        grid->OnKeyDown = [this](QObject *, int &, Qt::KeyboardModifiers) { events << "KeyDown"; };
        grid->OnKeyPress = [this](QObject *, QChar &key) { events << "KeyPress " + QString(key); };
        grid->OnMouseDown = [this](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { events << "MouseDown"; };
        grid->OnMouseUp = [this](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { events << "MouseUp"; };
    }
    QPoint current() const { return {grid->Col(), grid->Row()}; }

    std::unique_ptr<TestStringGrid> grid;
    QStringList events;
};

} // namespace strgridtest
