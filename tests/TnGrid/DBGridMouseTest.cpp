// The data grid under the mouse: record moves and their events, the
// editor, check-box toggles, title and fixed-cell clicks.
#include "DBGridFixture.h"

#include "tests/support/CaseNames.h"

#include "platform/ui/MessageRecorder.h"

using namespace DBGridTn;

namespace {

using MouseTest = gridtest::GridFixture<TDBGridTn>;

// The test starts on column 1 of record 1 and presses in column 2 of record 3, so both the record
// and the column change and the order of their events can be seen.
TEST_F(MouseTest, APressOnAnotherRecordRaisesOnRowChangeAfterTheMove)
{
    open(5);
    addColumns();
    recordEvents();
    click(2, 3); // Qty of the third record
    EXPECT_EQ(data->recNo(), 3);
    EXPECT_EQ(grid->Col(), 2);
    // The first event still carries cell 1,1, where the test began. From RowChange on, the record
    // number is already 3, so even the exit events of the old column see the new record; the click
    // of the cell comes last.
    EXPECT_EQ(events, QStringList({"SelectCellClick(1,1)", "RowChange@3", "ColExit@3", "CellExit@3",
                                   "ColEnter@3", "CellClick:Qty"}));
}

// The expected values are those of a freshly opened grid: record 1, column 1 and no editor.
TEST_F(MouseTest, TheRightButtonNeitherMovesNorEdits)
{
    open(5);
    addColumns();
    click(1, 4, Qt::RightButton);
    EXPECT_EQ(data->recNo(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(MouseTest, APressOnTheCurrentCellOpensTheEditor)
{
    open(3);
    addColumns();
    // The first click moves from record 1 to record 2 and leaves the editor closed; the second
    // finds the cell current and opens it with that record's text, N2.
    click(1, 2);
    EXPECT_FALSE(grid->EditorMode());
    click(1, 2);
    EXPECT_TRUE(grid->EditorMode());
    ASSERT_TRUE(grid->InplaceEditor()->isVisible());
    EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("N2"));
}

TEST_F(MouseTest, FixedCellsAndTitlesRaiseTheirOwnClicks)
{
    open(3);
    addColumns();
    recordEvents();
    // The three clicks hit the corner above the indicators, the indicator of record 2 and the
    // title of Qty. The corner leaves record 1 current, the indicator moves to record 2 before its
    // own event, and the title adds no row change.
    click(0, 0);
    click(0, 2);
    click(2, 0);
    EXPECT_EQ(events, QStringList({"FixTitleClick@1", "RowChange@2", "FixColClick@2", "TitleClick:Qty"}));
    EXPECT_EQ(data->recNo(), 2); // the indicator of a record row moves to it
}

// One press and the setting that may forbid it. The three read-only flags are set at different
// levels, and the table turns on one at a time to show that each is enough to block the toggle.
struct ToggleCase {
    const char *name;
    int col;
    int row;            // grid row; 1..3 are records, 4 the footer
    bool gridReadOnly;
    bool columnReadOnly;
    bool fieldReadOnly;
    bool toggles;
};

void PrintTo(const ToggleCase &c, std::ostream *out) { *out << c.name; }

class ToggleTest : public gridtest::GridFixture<TDBGridTn>, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, OnlyAPressInAWritableCheckBoxCellToggles)
{
    const ToggleCase &c = GetParam();
    // The grid is given an explicit size because title, three records and a footer row must all
    // lie inside it for click() to reach them.
    open(3, QSize(420, 300));
    addColumns();
    grid->SetFooterRowCount(1);
    grid->FocusColumn(3); // the check-box column is current before the press
    grid->SetReadOnly(c.gridReadOnly);
    // Grid column 3 is Columns()[2], since the indicator takes column 0.
    if (c.columnReadOnly)
        grid->Columns()[2].SetReadOnly(true);
    data->fieldByName("Flag").setReadOnly(c.fieldReadOnly);
    // The title (row 0) and the footer (row 4) belong to no record, so record 1, the current one,
    // is watched instead.
    const int record = c.row >= 1 && c.row <= 3 ? c.row : 1;
    // Both indexes count from 0: grid row 2 is read with valueAt(1, 2). The value is compared with
    // its earlier state and not with a constant, because the starting flag need not be the same in
    // all records.
    const bool before = data->valueAt(record - 1, 2).toBool();
    click(c.col, c.row);
    const bool after = data->valueAt(record - 1, 2).toBool();
    EXPECT_EQ(after != before, c.toggles) << c.name;
    // A toggle leaves the record modified and not yet posted; a refused press must not even begin
    // an edit.
    EXPECT_EQ(grid->Modified(), c.toggles) << c.name;
    // A check box is switched in place, so no text editor may appear. The first test guards
    // against a grid that has not created one.
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ToggleTest,
    ::testing::Values(ToggleCase{"check-box cell of the current row", 3, 1, false, false, false, true},
                      ToggleCase{"check-box cell of another row", 3, 2, false, false, false, true},
                      ToggleCase{"indicator", 0, 2, false, false, false, false},
                      ToggleCase{"title", 3, 0, false, false, false, false},
                      ToggleCase{"footer", 3, 4, false, false, false, false},
                      ToggleCase{"another column", 2, 2, false, false, false, false},
                      ToggleCase{"read-only grid", 3, 2, true, false, false, false},
                      ToggleCase{"read-only column", 3, 2, false, true, false, false},
                      ToggleCase{"read-only field", 3, 2, false, false, true, false}),
    casenames::CaseName());

TEST_F(MouseTest, ARefusedToggleWritesNothingAndShowsTheError)
{
    open(2);
    addColumns();
    // The handler throws as the grid tries to begin the edit. The grid has to turn the exception
    // into a message, since one that escaped would fail the test.
    data->events.beforeEdit = [](db::DataSet &) { throw db::Error(QStringLiteral("不能修改")); };
    ui::MessageRecorder recorder;
    click(3, 1);
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
    EXPECT_TRUE(data->fieldByName("Flag").asBoolean());
    // Stops here if the count is wrong, because first() below needs an element.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().text, QStringLiteral("不能修改"));
}

TEST_F(MouseTest, CtrlClickTogglesARecordInTheMultiSelection)
{
    open(4);
    addColumns();
    grid->SetOptions(grid->Options() | dgMultiSelect);
    // The plain click selects record 2, so adding record 4 with Ctrl makes two. Ctrl on record 2
    // again removes it and leaves record 4. The plain click on record 3 then replaces the
    // selection, so the count stays 1 but the current row is the selected one.
    click(1, 2);
    click(1, 4, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid->SelectedRecords().Count(), 2);
    click(1, 2, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(grid->SelectedRecords().Count(), 1);
    click(1, 3);
    EXPECT_EQ(grid->SelectedRecords().Count(), 1);
    EXPECT_TRUE(grid->SelectedRecords().CurrentRowSelected());
    // Closing the data set empties the selection. Asking about the current row then raises an
    // error instead of answering false, as there is no current record.
    data->close();
    EXPECT_EQ(grid->SelectedRecords().Count(), 0);
    EXPECT_THROW(grid->SelectedRecords().CurrentRowSelected(), db::Error);
}

TEST_F(MouseTest, DraggingATitleBorderResizesTheColumn)
{
    open(2);
    addColumns();
    const QRect title = grid->CellRect(1, 0);
    // QRect::right() is the last pixel inside the title, so one more is the first pixel past it,
    // on the border that can be dragged.
    const QPoint border(title.right() + 1, title.center().y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, border);
    // Built by hand to state the drag exactly: no button changes in a move, but the left one is
    // held down. The release below uses the same offset of 30 pixels, so it adds no further
    // movement.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(30, 0)), QPointF(grid->viewport()->mapToGlobal(border + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(grid->Columns()[0].Width(), 100);
}

} // namespace
