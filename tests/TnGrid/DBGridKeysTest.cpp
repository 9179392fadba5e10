// Keys of the data grid: row and column moves with their event order, the
// Enter-as-Tab and append rules, new records nobody wrote into, Escape and
// Ctrl+Delete.
#include "DBGridFixture.h"

#include "tests/support/CaseNames.h"

#include "platform/ui/MessageRecorder.h"

using namespace DBGridTn;

namespace {

using KeysTest = gridtest::GridFixture<TDBGridTn>;

// The recorder notes the record number current when an event fires. The moves 1 to 2, 2 to 3 and 3
// to 2 therefore note 1, 2 and 3: each time the record being left.
TEST_F(KeysTest, KeyboardRowMovesRaiseOnRowChangeBeforeTheRecordMoves)
{
    open(5);
    addColumns();
    recordEvents();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    EXPECT_EQ(events, QStringList({"RowChange@1", "RowChange@2", "RowChange@3"}));
    EXPECT_EQ(data->recNo(), 2);
    // Row 0 holds the titles, so record 2 of an unscrolled window sits on row 2.
    EXPECT_EQ(grid->Row(), 2);
}

// Column 0 is the fixed column, so the fields start at column 1. Right goes from 1 to 2 and Home
// back to 1, each raising ColExit, CellExit and ColEnter in that order; the record number stays 1
// throughout.
TEST_F(KeysTest, ColumnMovesRaiseExitEventsThenEnter)
{
    open(3);
    addColumns();
    recordEvents();
    key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    key(Qt::Key_Home);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(events, QStringList({"ColExit@1", "CellExit@1", "ColEnter@1", "ColExit@1", "CellExit@1", "ColEnter@1"}));
    events.clear();
    key(Qt::Key_Left); // already the first column: a move to the same column
    // CellExit is raised even when the column stays the same; ColExit and ColEnter need a real
    // change of column.
    EXPECT_EQ(events, QStringList({"CellExit@1"}));
}

// One key pressed in the last cell of three records: an expected count of 4 means a record was
// appended, 3 that none was.
struct AppendCase {
    const char *name;
    Qt::Key key;
    TDBGridOptionExs optionExs;
    bool readOnly;
    int expectedCount;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const AppendCase &c, std::ostream *out) { *out << c.name; }

class AppendTest : public gridtest::GridFixture<TDBGridTn>, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTest, MovingPastTheLastRecordAppendsOnlyWithAppendAsTab)
{
    const AppendCase &c = GetParam();
    open(3);
    addColumns();
    // The grid starts with both options on, so each case replaces the whole set; an empty set
    // switches both off.
    grid->SetOptionExs(c.optionExs);
    grid->SetReadOnly(c.readOnly);
    data->last();
    // With four stored columns after the fixed one this is column 4, the last cell, from which Tab
    // and Enter as well as Down lead past the end.
    grid->FocusColumn(grid->ColCount() - 1);
    key(c.key);
    EXPECT_EQ(data->recordCount(), c.expectedCount) << c.name;
    // Down is left out because it does not move between columns, so there is no wrap to look for.
    if (c.expectedCount == 3 && c.key != Qt::Key_Down) {
        // Without an append the focus wraps to the first column of the same record.
        EXPECT_EQ(grid->Col(), 1) << c.name;
        EXPECT_EQ(data->recNo(), 3) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AppendTest,
    ::testing::Values(AppendCase{"Down, append", Qt::Key_Down, dghAppendAsTab, false, 4},
                      AppendCase{"Down, no append option", Qt::Key_Down, {}, false, 3},
                      AppendCase{"Down, read-only grid", Qt::Key_Down, dghAppendAsTab, true, 3},
                      AppendCase{"Enter as Tab, append", Qt::Key_Return, dghEnterAsTab | dghAppendAsTab, false, 4},
                      AppendCase{"Enter as Tab, wrap", Qt::Key_Return, dghEnterAsTab, false, 3},
                      AppendCase{"Tab, wrap", Qt::Key_Tab, {}, false, 3}),
    casenames::CaseName());

TEST_F(KeysTest, ANewRecordNobodyWroteIntoIsDroppedWhenLeft)
{
    open(3);
    addColumns();
    grid->SetOptionExs(dghAppendAsTab);
    data->last();
    // Down on the last record appends a fourth one. The second Down finds that record still
    // untouched and must not append again, which would give 5, and Up takes the count back to 3.
    key(Qt::Key_Down); // appends
    ASSERT_EQ(data->state(), db::DataSetState::Insert);
    key(Qt::Key_Down); // at the end: nothing happens
    EXPECT_EQ(data->recordCount(), 4);
    key(Qt::Key_Up); // leaving it cancels it
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
    EXPECT_EQ(data->recordCount(), 3);

    // Here the new record has a follower, so Down can leave it. The untouched record is dropped
    // just as it was on the way up.
    data->setRecNo(2);
    key(Qt::Key_Insert); // a new record before the second one
    ASSERT_EQ(data->state(), db::DataSetState::Insert);
    key(Qt::Key_Down); // a record follows: the new one is cancelled
    EXPECT_EQ(data->recordCount(), 3);
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
}

TEST_F(KeysTest, TypingEditsTheCellAndMovingWritesTheField)
{
    open(3);
    addColumns();
    // The letters are sent one at a time to whatever has the focus: Z reaches the grid and opens
    // the editor, and the rest goes to the editor.
    type(QStringLiteral("Zed"));
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->Modified());
    EXPECT_EQ(data->state(), db::DataSetState::Edit);
    EXPECT_EQ(data->fieldByName("Name").asString(), QStringLiteral("N1")); // not yet written
    // Moving off the record writes the editor's text into the field and posts it. The move ends on
    // record 2, so the test returns to the first record to read the result.
    key(Qt::Key_Down);
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
    data->first();
    EXPECT_EQ(data->fieldByName("Name").asString(), QStringLiteral("Zed"));
}

TEST_F(KeysTest, TheEditorTakesTheFieldsEditMask)
{
    open(2);
    addColumns();
    data->fieldByName("Day").setEditMask(QStringLiteral("!9999/99/00;1;_"));
    grid->FocusColumn(4);
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->InplaceEditor()->isVisible());
    // Selecting everything lets the eight digits replace the old date. They are typed without
    // slashes; the mask splits 20230315 into 2023/03/15.
    grid->InplaceEditor()->selectAll();
    type(QStringLiteral("20230315"));
    key(Qt::Key_Down);
    data->first();
    EXPECT_EQ(data->fieldByName("Day").asDate(), QDate(2023, 3, 15));
}

// Escape works in two stages: the first press drops the typed text but leaves the data set in Edit
// and Modified set, the second cancels the edit. Closing and reopening the data set leaves
// Modified clear.
TEST_F(KeysTest, EscapeForgetsTheTypedTextButKeepsModified)
{
    open(2);
    addColumns();
    type(QStringLiteral("Q"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(grid->Modified());
    EXPECT_EQ(data->state(), db::DataSetState::Edit);
    key(Qt::Key_Escape); // nothing typed any more: the edit is cancelled
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
    EXPECT_EQ(data->fieldByName("Name").asString(), QStringLiteral("N1"));
    data->close();
    data->open();
    EXPECT_FALSE(grid->Modified());
}

TEST_F(KeysTest, OnKeyDownSeesKeysFirstAndCanSwallowThem)
{
    open(3);
    addColumns();
    QList<int> seen;
    // Inside the handler, key is the parameter and not the fixture's helper. It comes by
    // reference, so setting it to 0 keeps the grid from acting on Insert, which would otherwise
    // start a new record.
    grid->OnKeyDown = [&seen](QObject *, int &key, Qt::KeyboardModifiers) {
        seen << key;
        if (key == Qt::Key_Insert)
            key = 0;
    };
    key(Qt::Key_Insert);
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
    // With this option an Enter pressed in the editor reaches the handler already turned into a
    // Tab, and the focus goes from column 1 to 2.
    grid->SetOptionExs(dghEnterAsTab);
    type(QStringLiteral("x"));
    key(Qt::Key_Return); // from the editor: the grid hears a Tab
    EXPECT_EQ(seen.last(), int(Qt::Key_Tab));
    EXPECT_EQ(grid->Col(), 2);
}

// How many records are selected, how the question is answered, and the wording and record count
// expected out of five.
struct DeleteCase {
    const char *name;
    int selected; // records selected before Ctrl+Delete
    ui::Button answer;
    const char *question;
    int remaining;
};

void PrintTo(const DeleteCase &c, std::ostream *out) { *out << c.name; }

class DeleteTest : public gridtest::GridFixture<TDBGridTn>, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, CtrlDeleteAsksAndDeletesTheSelectedOrCurrentRecords)
{
    const DeleteCase &c = GetParam();
    open(5);
    addColumns();
    grid->SetOptions(grid->Options() | dgMultiSelect);
    // Selection starts at record 2, so three selected records are 2, 3 and 4, leaving N1 and N5.
    // With none selected the current record, the first, is the one deleted.
    for (int i = 0; i < c.selected; ++i) {
        data->setRecNo(i + 2);
        grid->SelectedRecords().SetCurrentRowSelected(true);
    }
    // The recorder has to exist before the key is pressed, since it answers the question with the
    // case's button.
    ui::MessageRecorder recorder({c.answer});
    key(Qt::Key_Delete, Qt::ControlModifier);
    // This one is an ASSERT because the next lines read the first message, which an empty list
    // does not have.
    ASSERT_EQ(recorder.messages().size(), 1) << c.name;
    EXPECT_EQ(recorder.messages().first().text, QString::fromLatin1(c.question)) << c.name;
    EXPECT_EQ(recorder.messages().first().buttons, ui::Button::Ok | ui::Button::Cancel) << c.name;
    EXPECT_EQ(data->recordCount(), c.remaining) << c.name;
    if (c.selected == 3 && c.answer == ui::Button::Ok) {
        QStringList names;
        for (data->first(); !data->eof(); data->next())
            names << data->fieldByName("Name").asString();
        EXPECT_EQ(names, QStringList({"N1", "N5"}));
    }
}

// A single selected record gets the same question as no selection; the plural wording needs more
// than one. Cancel leaves all five records.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteTest,
    ::testing::Values(DeleteCase{"three selected", 3, ui::Button::Ok, "Delete all selected records?", 2},
                      DeleteCase{"current only", 0, ui::Button::Ok, "Delete record?", 4},
                      DeleteCase{"one selected", 1, ui::Button::Ok, "Delete record?", 4},
                      DeleteCase{"cancelled", 3, ui::Button::Cancel, "Delete all selected records?", 5}),
    casenames::CaseName());

// The first record is the anchor. Two Shift+Down select records 1 to 3, Shift+Up gives up record 3
// and leaves two, and Down without Shift clears them all.
TEST_F(KeysTest, ShiftDownExtendsTheSelectionFromItsAnchor)
{
    open(5);
    addColumns();
    grid->SetOptions(grid->Options() | dgMultiSelect);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->SelectedRecords().Count(), 3);
    key(Qt::Key_Up, Qt::ShiftModifier); // back towards the anchor: unselects
    EXPECT_EQ(grid->SelectedRecords().Count(), 2);
    key(Qt::Key_Down); // a plain move clears the selection
    EXPECT_EQ(grid->SelectedRecords().Count(), 0);
}

} // namespace
