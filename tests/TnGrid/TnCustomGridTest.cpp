// The grid core under the string grid: counts and their errors, the column
// collection, keyboard moves, the editor opened by keys, the order of the
// events of a press, sizing and moving with the mouse, the wheel, the
// scroll bars and the colour of the data lines.
#include "StringGridFixture.h"

#include "tests/support/CaseNames.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <functional>

using namespace strgridtest;
using namespace TnGrids;

namespace {

using GridCore = StringGridFixture;

// Growing keeps the existing items and appends plain ones: the kind set on item 4 is still there
// at eight columns, and item 7 starts as PlainKind. The count is asserted first because GetItem(7)
// needs eight items.
TEST_F(GridCore, ColumnsFollowTheColumnCount)
{
    grid->Columns()->GetItem(4)->CellKind = TTnColumn::UpDownKind;
    grid->SetColCount(8);
    ASSERT_EQ(grid->Columns()->GetCount(), 8);
    EXPECT_EQ(grid->Columns()->GetItem(4)->CellKind, TTnColumn::UpDownKind);
    EXPECT_EQ(grid->Columns()->GetItem(7)->CellKind, TTnColumn::PlainKind);
    grid->SetColCount(3);
    EXPECT_EQ(grid->Columns()->GetCount(), 3);

    // Deleting a column removes the last item: settings stay with their position.
    grid->SetColCount(5);
    grid->Columns()->GetItem(1)->CellKind = TTnColumn::PickListKind;
    grid->DeleteColumn(1);
    EXPECT_EQ(grid->ColCount(), 4);
    ASSERT_EQ(grid->Columns()->GetCount(), 4);
    EXPECT_EQ(grid->Columns()->GetItem(1)->CellKind, TTnColumn::PickListKind);
}

// One refused call and the exact text it must raise. The action takes the grid as a parameter
// because the table is built before a fixture, and so a grid, exists.
struct ErrorCase {
    std::string name;
    std::function<void(TTnStringGrid &)> action;
    QString message;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase &c, std::ostream *out) { *out << c.name; }

class GridErrors : public StringGridFixture, public ::testing::WithParamInterface<ErrorCase> {};

// The test gets a new fixture for each table entry, so one refused call cannot affect the next.
// The four counts read afterwards show that the refusal came before any change: still five by five
// with one fixed column and one fixed row.
TEST_P(GridErrors, RaiseTheirTextAndKeepTheGrid)
{
    const ErrorCase &c = GetParam();
    // A try block instead of EXPECT_THROW, because the message is compared too. FAIL returns from
    // the test, so the counts are not looked at when nothing was thrown. An exception of another
    // type is not caught here and GoogleTest reports it as a failure.
    try {
        c.action(*grid);
        FAIL() << "no error";
    } catch (const EInvalidGridOperation &error) {
        EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
}

// The cases sit on the edges of the valid ranges. Columns run from 0 to 4, so 5 is the first bad
// index, and five fixed columns of five would leave none to scroll. A fixed count that is too high
// and one that is negative raise different texts.
INSTANTIATE_TEST_SUITE_P(
    Table, GridErrors,
    ::testing::Values(
        ErrorCase{"FixedColsAsManyAsColumns", [](TTnStringGrid &g) { g.SetFixedCols(5); },
                  "Fixed column count must be less than column count"},
        ErrorCase{"FixedRowsAsManyAsRows", [](TTnStringGrid &g) { g.SetFixedRows(5); },
                  "Fixed row count must be less than row count"},
        ErrorCase{"NegativeFixedCols", [](TTnStringGrid &g) { g.SetFixedCols(-1); }, "Grid index out of range"},
        ErrorCase{"WidthOfMissingColumn", [](TTnStringGrid &g) { g.SetColWidths(5, 10); }, "Grid index out of range"},
        ErrorCase{"HeightOfMissingRow", [](TTnStringGrid &g) { g.SetRowHeights(-1, 10); }, "Grid index out of range"},
        ErrorCase{"MoveBeyondTheColumns", [](TTnStringGrid &g) { g.MoveColumn(1, 5); }, "Grid index out of range"},
        ErrorCase{"TooManyRows", [](TTnStringGrid &g) { g.SetRowCount(134217726); }, "Grid too large for operation"},
        ErrorCase{"CellOutsideTheGrid", [](TTnStringGrid &g) { g.SetCells(5, 0, "x"); }, "Grid index out of range"}),
    casenames::CaseName());

// Shrinking the grid adjusts the fixed counts, whereas setting a fixed count too high is refused.
// With one row left the fixed rows drop from 1 to 0, since they must stay below the row count, and
// the current cell moves from (1, 1) to (0, 0).
TEST_F(GridCore, SmallCountsPullTheFixedCountsDown)
{
    grid->SetRowCount(1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    // Zero is no error here: it is raised to one column, which leaves the grid with a cell to be
    // current.
    grid->SetColCount(0);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(current(), QPoint(0, 0));
}

// Cells are written as (column, row) in start and expected. The extra options are added to those
// the fixture's grid already has, and an empty mods means no modifier key.
struct KeyCase {
    std::string name;
    QPoint start;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    TGridOptions extra;
    QPoint expected;
};

void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }

class GridKeys : public StringGridFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, MoveTheCurrentCell)
{
    const KeyCase &c = GetParam();
    // The options go in before the start cell is focused, so the cell is chosen under the same
    // rules as the key press that follows.
    grid->SetOptions(grid->Options() | c.extra);
    grid->FocusCell(c.start.x(), c.start.y(), true);
    key(c.key, c.mods);
    EXPECT_EQ(current(), c.expected);
}

// Column 0 and row 0 are fixed, so Home, Tab and the Ctrl variants stop at 1. Tab on (4, 1) runs
// out of columns and lands on (1, 2); on (4, 4) it also runs out of rows and returns to (1, 1). Qt
// reports Shift+Tab as Key_Backtab, hence that key with the Shift modifier. Under goRowSelect,
// Right moves the row from 1 to 2 and leaves the column alone.
INSTANTIATE_TEST_SUITE_P(
    Table, GridKeys,
    ::testing::Values(
        KeyCase{"Down", {1, 1}, Qt::Key_Down, {}, {}, {1, 2}},
        KeyCase{"UpOnFirstRowStays", {1, 1}, Qt::Key_Up, {}, {}, {1, 1}},
        KeyCase{"RightOnLastColumnStays", {4, 2}, Qt::Key_Right, {}, {}, {4, 2}},
        KeyCase{"EndGoesToLastColumn", {1, 2}, Qt::Key_End, {}, {}, {4, 2}},
        KeyCase{"HomeGoesToFirstScrollingColumn", {3, 2}, Qt::Key_Home, {}, {}, {1, 2}},
        KeyCase{"CtrlEndGoesToLastCell", {1, 1}, Qt::Key_End, Qt::ControlModifier, {}, {4, 4}},
        KeyCase{"CtrlHomeGoesToFirstCell", {3, 3}, Qt::Key_Home, Qt::ControlModifier, {}, {1, 1}},
        KeyCase{"TabWrapsToNextRow", {4, 1}, Qt::Key_Tab, {}, goTabs, {1, 2}},
        KeyCase{"TabOnLastCellGoesToFirst", {4, 4}, Qt::Key_Tab, {}, goTabs, {1, 1}},
        KeyCase{"ShiftTabOnFirstCellGoesToLast", {1, 1}, Qt::Key_Backtab, Qt::ShiftModifier, goTabs, {4, 4}},
        KeyCase{"RightMovesTheRowWithRowSelect", {1, 1}, Qt::Key_Right, {}, goRowSelect, {1, 2}},
        KeyCase{"PageDownStopsOnLastRow", {1, 2}, Qt::Key_PageDown, {}, {}, {1, 4}}),
    casenames::CaseName());

// Enter works as a switch. The first press shows the editor and hands it the focus, the second
// hides it and gives the focus back to the grid, without which later keys would not reach the
// grid.
TEST_F(GridCore, EnterOpensAndClosesTheEditor)
{
    grid->SetOptions(grid->Options() | goEditing);
    key(Qt::Key_Return);
    ASSERT_TRUE(grid->EditorMode());
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_TRUE(editor()->hasFocus());
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(grid->hasFocus());

    // An editor that stays open ignores Enter.
    grid->SetOptions(grid->Options() | goAlwaysShowEditor);
    // Setting the option is enough to show the editor again: no key was sent since it was hidden.
    ASSERT_TRUE(editor()->isVisible());
    key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(editor()->isVisible());
}

// The typed character opens the editor and replaces "old" instead of being added to it. The cell
// already holds "x" before the editor is left, because the edit is passed on as it happens.
TEST_F(GridCore, TypingEditsTheCellAndLeavingWritesItBack)
{
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetCells(1, 1, "old");
    recordEvents();
    type("x");
    EXPECT_EQ(grid->GetCells(1, 1), "x");
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(1, 2));
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->GetCells(1, 1), "x");
    // SetEditText comes twice for the same cell: once for the typed character and once when the
    // cell is left. On leaving, SelectCell is asked for the new cell first, then the old cell is
    // written back, and Click closes the move.
    EXPECT_EQ(events, QStringList({"KeyDown", "KeyPress x", "SetEditText 1,1 x", "KeyDown", "SelectCell 1,2",
                                   "SetEditText 1,1 x", "Click"}));
}

// With the editor permanently open it holds the focus, yet Down still moves the grid's current
// cell. The editor must then store "ab" in (1, 1), load "second" and move over (1, 2). If the load
// came before the store, the typed text would be lost.
TEST_F(GridCore, EditorKeepsTheEditedTextAcrossCells)
{
    grid->SetOptions(grid->Options() | goEditing | goAlwaysShowEditor);
    grid->SetCells(1, 2, "second");
    ASSERT_TRUE(editor()->hasFocus());
    type("ab");
    key(Qt::Key_Down);
    EXPECT_EQ(grid->GetCells(1, 1), "ab");
    EXPECT_EQ(editor()->text(), "second");
    EXPECT_EQ(editor()->geometry(), grid->CellRect(1, 2));
}

// The options to add and the full event log expected from a single click.
struct PressCase {
    std::string name;
    TGridOptions extra;
    QStringList expected;
};

void PrintTo(const PressCase &c, std::ostream *out) { *out << c.name; }

class GridPress : public StringGridFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(GridPress, RaisesItsEventsInOrder)
{
    grid->SetOptions(grid->Options() | GetParam().extra);
    recordEvents();
    click(2, 3);
    EXPECT_EQ(current(), QPoint(2, 3));
    EXPECT_EQ(events, GetParam().expected);
}

// SelectCell comes first and MouseUp last in both cases. What goEditing changes is the middle:
// Click is raised before MouseDown instead of after it, so a handler cannot count on one order for
// both modes.
INSTANTIATE_TEST_SUITE_P(
    Table, GridPress,
    ::testing::Values(PressCase{"Selecting", {}, {"SelectCell 2,3", "MouseDown", "Click", "MouseUp"}},
                      PressCase{"Editing", goEditing, {"SelectCell 2,3", "Click", "MouseDown", "MouseUp"}}),
    casenames::CaseName());

// The clicks hit the title row and the fixed column. The mouse events are still raised, but
// neither SelectCell nor Click, and the current cell stays at (1, 1).
TEST_F(GridCore, PressOnAFixedCellMovesNothing)
{
    recordEvents();
    click(2, 0);
    click(0, 3);
    EXPECT_EQ(current(), QPoint(1, 1));
    EXPECT_EQ(events, QStringList({"MouseDown", "MouseUp", "MouseDown", "MouseUp"}));
}

// The drag distance in pixels and the width that column 1 must have afterwards, starting from 64.
struct SizingCase {
    std::string name;
    int dx;
    int expected;
};

void PrintTo(const SizingCase &c, std::ostream *out) { *out << c.name; }

class GridSizing : public StringGridFixture, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(GridSizing, DragsTheColumnBorder)
{
    grid->SetOptions(grid->Options() | goColSizing);
    const QRect title = grid->CellRect(1, 0);
    // QRect::right() is the last pixel inside the rectangle: a cell 64 wide starting at 0 has
    // right() 63, so the border is at 64. The height is the middle of the title cell, which keeps
    // the press in the fixed row.
    const QPoint border(title.right() + 1, title.center().y());
    drag(border, border + QPoint(GetParam().dx, 0));
    EXPECT_EQ(grid->ColWidths(1), GetParam().expected);
    // The next column keeps its width, so a drag shifts the columns to the right instead of taking
    // space from them.
    EXPECT_EQ(grid->ColWidths(2), 64);
}

// The distance is added to the width: 64 + 20 = 84 and 64 - 30 = 34. A drag of -63 would leave 1,
// and such a result is dropped, so the column returns to 64 and not to some smallest width.
INSTANTIATE_TEST_SUITE_P(Table, GridSizing,
                         ::testing::Values(SizingCase{"Wider", 20, 84}, SizingCase{"Narrower", -30, 34},
                                           SizingCase{"ToNothingKeepsTheWidth", -63, 64}),
                         casenames::CaseName());

// The same drag as the "Wider" case, without goColSizing: the border cannot be grabbed and the
// width stays at 64.
TEST_F(GridCore, SizingNeedsTheOption)
{
    const QRect title = grid->CellRect(1, 0);
    const QPoint border(title.right() + 1, title.center().y());
    drag(border, border + QPoint(20, 0));
    EXPECT_EQ(grid->ColWidths(1), 64);
}

struct MovingCase {
    std::string name;
    bool columns;
};

void PrintTo(const MovingCase &c, std::ostream *out) { *out << c.name; }

class GridMoving : public StringGridFixture, public ::testing::WithParamInterface<MovingCase> {};

TEST_P(GridMoving, CarriesTextsAndObjects)
{
    const bool columns = GetParam().columns;
    grid->SetOptions(grid->Options() | (columns ? goColMoving : goRowMoving));
    QObject tag;
    for (int i = 0; i < 5; ++i)
        grid->SetCells(columns ? i : 1, columns ? 1 : i, QString::number(i));
    grid->SetObjects(columns ? 1 : 1, 1, &tag);
    QStringList moves;
    // Both handlers share this log, so the single entry "1->3" also shows that the move is
    // reported once and not as both a column and a row move.
    auto note = [&moves](QObject *, int from, int to) { moves << QStringLiteral("%1->%2").arg(from).arg(to); };
    grid->OnColumnMoved = note;
    grid->OnRowMoved = note;

    // The drag starts and ends on fixed cells: columns are carried by the title row, rows by the
    // fixed column.
    const QPoint from = columns ? cellCenter(1, 0) : cellCenter(0, 1);
    const QPoint to = columns ? cellCenter(3, 0) : cellCenter(0, 3);
    drag(from, to);

    EXPECT_EQ(moves, QStringList{"1->3"});
    auto text = [&](int i) { return columns ? grid->GetCells(i, 1) : grid->GetCells(1, i); };
    // The moved line is taken out and put back at position 3, so those between close up: 0 1 2 3 4
    // becomes 0 2 3 1 4. It is not a swap of 1 and 3, which would give 0 3 2 1 4.
    EXPECT_EQ(QStringList({text(0), text(1), text(2), text(3), text(4)}), QStringList({"0", "2", "3", "1", "4"}));
    EXPECT_EQ(columns ? grid->GetObjects(3, 1) : grid->GetObjects(1, 3), &tag);
    EXPECT_EQ(grid->GetObjects(1, 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, GridMoving,
                         ::testing::Values(MovingCase{"Columns", true}, MovingCase{"Rows", false}), casenames::CaseName());

// Sends a wheel turn given as an angle delta, where 120 is one notch of a usual wheel and a
// negative value turns it down. The pixel delta is left empty. sendEvent delivers before it
// returns, so the event may live on the stack and the caller can check the grid at once.
void wheel(QWidget *target, int delta)
{
    const QPointF point(20, 40);
    QWheelEvent event(point, target->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// One notch moves one row. From row 4, 240 is two notches and gives row 2; 360 would then give -1,
// but the move stops at row 1, below the fixed row. At the bottom it stops at row 4.
TEST_F(GridCore, WheelMovesTheRowWithinTheScrollingRows)
{
    wheel(grid->viewport(), -120);
    EXPECT_EQ(grid->Row(), 2);
    grid->SetRow(4);
    wheel(grid->viewport(), -120);
    EXPECT_EQ(grid->Row(), 4);
    wheel(grid->viewport(), 240);
    EXPECT_EQ(grid->Row(), 2);
    wheel(grid->viewport(), 360);
    EXPECT_EQ(grid->Row(), 1);

    bool asked = false;
    // The last parameter is a reference, so setting it tells the grid that the turn is dealt with.
    // The row then stays at 1, although a notch down would have moved it to 2.
    grid->OnMouseWheelDown = [&asked](QObject *, Qt::KeyboardModifiers, const QPoint &, bool &handled) {
        asked = handled = true;
    };
    wheel(grid->viewport(), -120);
    EXPECT_TRUE(asked);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridCore, ScrollBarFollowsTheTopRow)
{
    grid->SetRowCount(100);
    grid->SetRow(50);
    // Asked from the grid because it depends on the widget's height. If seven rows fit, row 50 is
    // shown as the last of them with 44 on top, the bar stands at 43 because it leaves out the
    // fixed row, and its maximum is 92, which puts rows 93 to 99 in view.
    const int visible = grid->VisibleRowCount();
    EXPECT_EQ(grid->TopRow(), 50 - visible + 1);
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->TopRow() - 1);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 100 - visible - 1);

    // Scrolling by the bar or with Ctrl+Down moves the top row and leaves the current row at 50,
    // even when that is out of view. A plain Down moves on from 50, not from the visible rows, and
    // scrolls until 51 is the last row shown.
    grid->verticalScrollBar()->setValue(10);
    EXPECT_EQ(grid->TopRow(), 11);
    EXPECT_EQ(grid->Row(), 50);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid->TopRow(), 12);
    EXPECT_EQ(grid->Row(), 50);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 51);
    EXPECT_EQ(grid->TopRow(), 51 - visible + 1);
}

TEST_F(GridCore, ShiftAndDraggingExtendTheSelection)
{
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(current(), QPoint(2, 2));
    // The selection spans the anchor (1, 1), where the first Shift press began, and the current
    // cell. Both corners belong to it.
    EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 1), QPoint(2, 2)));

    // A drag keeps the current cell where the press was and moves the anchor.
    drag(cellCenter(3, 3), cellCenter(1, 2));
    EXPECT_EQ(current(), QPoint(3, 3));
    // The drag ran up and to the left, but the rectangle still comes back with its top-left corner
    // first.
    EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 2), QPoint(3, 3)));
}

// With one column there is no other column to scroll to, so the bar counts pixels and its maximum
// is the part of the 1000 that does not fit. At 100 the column starts at -100, and x = 5 in the
// view still hits column 0.
TEST_F(GridCore, SingleColumnScrollsByPixels)
{
    grid->SetColCount(1);
    grid->SetColWidths(0, 1000);
    QScrollBar *bar = grid->horizontalScrollBar();
    EXPECT_EQ(bar->maximum(), 1000 - grid->viewport()->width());
    bar->setValue(100);
    EXPECT_EQ(grid->CellRect(0, 2).left(), -100);
    EXPECT_EQ(grid->MouseCoord(5, grid->CellRect(0, 2).center().y()), QPoint(0, 2));
}

// The grid's own colour and the line colour it must lead to.
struct LineCase {
    std::string name;
    QColor color;
    QColor line;
};

void PrintTo(const LineCase &c, std::ostream *out) { *out << c.name; }

class GridLines : public StringGridFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GridLines, TakeTheColourThatStandsOut)
{
    grid->SetColor(GetParam().color);
    // The picture is read at the widget's own coordinates, which match its pixels as long as the
    // device pixel ratio is 1.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->CellRect(2, 2);
    // The lines run just outside the cell, one pixel past right() and bottom(). Sampling at the
    // middle of a side stays clear of the crossings.
    EXPECT_EQ(image.pixelColor(cell.right() + 1, cell.center().y()), GetParam().line);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.bottom() + 1), GetParam().line);
    // The fixed cells' lines are black.
    const QRect fixed = grid->CellRect(0, 2);
    EXPECT_EQ(image.pixelColor(fixed.right() + 1, fixed.center().y()), clBlack);
}

// Silver is the usual line colour; on a silver grid it would vanish, so gray takes its place.
INSTANTIATE_TEST_SUITE_P(Table, GridLines,
                         ::testing::Values(LineCase{"OnWindow", clWindow, clSilver},
                                           LineCase{"OnSilver", clSilver, clGray}),
                         casenames::CaseName());

} // namespace
