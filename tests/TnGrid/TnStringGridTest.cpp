// The string grid's storage (cells, objects, row and column views, row
// deletion, shrinking), its check-box columns (toggling by presses, the
// disabled rows, drawing) and the indented cell texts.
#include "StringGridFixture.h"

using namespace strgridtest;
using namespace TnGrids;

namespace {

using StringGrid = StringGridFixture;

// A row view is indexed by column and a column view by row, so item 1 of row 2 and item 2 of
// column 1 are the same cell (1, 2). A write through one shows up in the other because neither
// keeps a copy.
TEST_F(StringGrid, ViewsReadAndWriteThroughTheCells)
{
    // A cell that was not written yet reads as an empty text and a null object, without an error.
    EXPECT_EQ(grid->GetCells(3, 3), "");
    EXPECT_EQ(grid->GetObjects(3, 3), nullptr);
    TStringGridStrings *row = grid->GetRows(2);
    TStringGridStrings *col = grid->GetCols(1);
    EXPECT_EQ(row->Count(), 5);
    EXPECT_EQ(row->Strings(1), "");
    row->SetStrings(1, "甲");
    EXPECT_EQ(grid->GetCells(1, 2), "甲");
    EXPECT_EQ(col->Strings(2), "甲");
    QObject tag;
    col->SetObjects(4, &tag);
    EXPECT_EQ(grid->GetObjects(1, 4), &tag);
    // Asking again gives the same view object, not a new one.
    EXPECT_EQ(grid->GetRows(2), row);
}

// Column 2 is filled as a control. Clearing the view empties the texts and objects of its cells,
// and the column itself stays in the grid.
TEST_F(StringGrid, ClearingAColumnEmptiesOnlyThatColumn)
{
    QObject tag;
    for (int r = 0; r < 5; ++r) {
        grid->SetCells(1, r, "a");
        grid->SetCells(2, r, "b");
    }
    grid->SetObjects(1, 3, &tag);
    grid->GetCols(1)->Clear();
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(grid->GetCells(1, r), "");
        EXPECT_EQ(grid->GetCells(2, r), "b");
    }
    EXPECT_EQ(grid->GetObjects(1, 3), nullptr);
}

// A row can be filled from a plain list or from another row, and the latter brings the objects
// along. Items start at column 0, the fixed one. The list has three items for five columns, so
// column 3 stays empty.
TEST_F(StringGrid, AssigningARowCopiesItsItems)
{
    QObject tag;
    grid->GetRows(1)->Assign(QStringList{"a", "b", "c"});
    // Set before row 3 copies row 1, so that there is an object to copy.
    grid->SetObjects(2, 1, &tag);
    grid->GetRows(3)->Assign(*grid->GetRows(1));
    EXPECT_EQ(grid->GetCells(0, 3), "a");
    EXPECT_EQ(grid->GetCells(2, 3), "c");
    EXPECT_EQ(grid->GetObjects(2, 3), &tag);
    EXPECT_EQ(grid->GetCells(3, 3), "");
}

// Texts and objects must shift together: with row 1 gone, "r2" moves from row 2 to row 1 and the
// object from row 3 to row 2.
TEST_F(StringGrid, DeletingARowMovesTheRowsBelowUp)
{
    QObject tag;
    for (int r = 0; r < 5; ++r)
        grid->SetCells(1, r, QStringLiteral("r%1").arg(r));
    grid->SetObjects(2, 3, &tag);
    grid->DeleteRow(1);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(QStringList({grid->GetCells(1, 0), grid->GetCells(1, 1), grid->GetCells(1, 2), grid->GetCells(1, 3)}),
              QStringList({"r0", "r2", "r3", "r4"}));
    EXPECT_EQ(grid->GetObjects(2, 2), &tag);

    // The deleted row does not come back when the grid grows again.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->GetCells(1, 4), "");
}

// Cells (4, 1) and (1, 4) lie outside a three by three grid. Growing back to five must show them
// empty, so their texts have to be dropped on shrinking and not merely hidden.
TEST_F(StringGrid, ShrinkingEmptiesTheCellsThatFallOutside)
{
    grid->SetCells(4, 1, "col");
    grid->SetCells(1, 4, "row");
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetColCount(5);
    grid->SetRowCount(5);
    EXPECT_EQ(grid->GetCells(4, 1), "");
    EXPECT_EQ(grid->GetCells(1, 4), "");
}

TEST_F(StringGrid, EditTextPassesThroughItsEvents)
{
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetCells(1, 1, "stored");
    // The text is passed by reference, so the handler changes what the editor loads and not the
    // stored cell.
    grid->OnGetEditText = [](QObject *, int, int, QString &value) { value += "!"; };
    key(Qt::Key_F2);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->text(), "stored!");
    // Closing stores what the editor holds, so the added mark reaches the cell although nothing
    // was typed.
    key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCells(1, 1), "stored!");
}

// A grid with a check-box column 2, rows 1 and 2 ticked, row 3 disabled and ticked.
class CheckColumn : public StringGridFixture {
protected:
    void SetUp() override
    {
        // The base class makes the grid, so it has to run before a column is fetched.
        StringGridFixture::SetUp();
        column = grid->Columns()->GetItem(2);
        column->SetCheckBox(1);
        // Taken after the check box is switched on, which is what sizes the list to the five rows
        // and makes indexes 1 to 4 usable below.
        checks = column->Checks();
        checks->SetChecked(1, true);
        checks->SetChecked(2, true);
        checks->SetChecked(3, true);
        checks->SetEnabled(3, false);
    }
    // Leaves out row 0, the title, so the first element stands for row 1. The fixture starts as
    // true, true, true, false.
    std::vector<bool> states() const
    {
        return {checks->GetChecked(1), checks->GetChecked(2), checks->GetChecked(3), checks->GetChecked(4)};
    }
    TTnColumn *column = nullptr;
    TTnCheckBox *checks = nullptr;
};

// The list covers the title row too, giving indexes 0 to 4, and 5 throws. Rows start enabled. A
// column set to 0 still has a list, but an empty one.
TEST_F(CheckColumn, IsSizedToTheRowsWhenMade)
{
    EXPECT_EQ(checks->Count(), 5);
    EXPECT_TRUE(checks->GetEnabled(4));
    grid->Columns()->GetItem(3)->SetCheckBox(0);
    EXPECT_EQ(grid->Columns()->GetItem(3)->Checks()->Count(), 0);
    EXPECT_THROW(checks->GetChecked(5), EInvalidGridOperation);
}

// Row 1 goes from ticked to clear and row 4 from clear to ticked. The press still moves the
// current cell, but MouseDown is held back.
TEST_F(CheckColumn, PressTogglesTheRowWithoutTheGridsPressEvents)
{
    recordEvents();
    click(2, 1);
    click(2, 4);
    EXPECT_EQ(states(), std::vector<bool>({false, true, true, true}));
    EXPECT_EQ(current(), QPoint(2, 4));
    EXPECT_EQ(events.count("MouseDown"), 0);
}

// A disabled row is cleared, not toggled: the second press leaves it clear where an enabled row
// would be ticked again.
TEST_F(CheckColumn, PressOnADisabledRowClearsIt)
{
    click(2, 3);
    EXPECT_EQ(states(), std::vector<bool>({true, true, false, false}));
    click(2, 3);
    EXPECT_FALSE(checks->GetChecked(3));
}

TEST_F(CheckColumn, PressOnTheTitleTogglesTheCurrentRow)
{
    // Makes row 2 current, since a press on the title acts on the current row and not on the
    // title's own.
    grid->FocusCell(2, 2, true);
    click(2, 0);
    EXPECT_EQ(states(), std::vector<bool>({true, false, true, false}));
    // Another column's cells are not touched.
    recordEvents();
    click(1, 1);
    EXPECT_EQ(states(), std::vector<bool>({true, false, true, false}));
    EXPECT_EQ(events.count("MouseDown"), 1);
}

// Row 1 is ticked and row 4 is not, so the same offset inside both cells must give a black tick in
// one and the background in the other. The title cell has no box frame.
TEST_F(CheckColumn, DrawsTheBoxesBelowTheTitleRowAndIndentsEveryText)
{
    grid->SetCells(2, 0, "标题");
    grid->SetCells(1, 2, "WWW");
    const QImage image = grid->viewport()->grab().toImage();
    const QRect title = grid->CellRect(2, 0);
    const QRect ticked = grid->CellRect(2, 1);
    const QRect blank = grid->CellRect(2, 4);
    // The box frame's top-left pixel, and the tick's middle.
    EXPECT_EQ(image.pixelColor(ticked.left() + 1, ticked.top() + 2), clGray);
    EXPECT_EQ(image.pixelColor(ticked.left() + 1 + 5, ticked.top() + 2 + 8), clBlack);
    EXPECT_EQ(image.pixelColor(blank.left() + 1 + 5, blank.top() + 2 + 8), clWindow);
    EXPECT_NE(image.pixelColor(title.left() + 1, title.top() + 2), clGray);

    // Looks for text by its dark pixels. Lightness runs from 0 to 255 and mid gray is about 128,
    // so a limit of 100 leaves out gray frames and lines.
    auto darkIn = [&image](const QRect &area) {
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    };
    const QRect text = grid->CellRect(1, 2);
    // The width kept free at the left of a text. It applies to column 1 as well, which has no
    // boxes, and to the title: the strip must hold no dark pixel, and the next 20 pixels must hold
    // some.
    const int indent = 2 + TTnStringGrid::CheckImageSize;
    EXPECT_FALSE(darkIn(QRect(text.left(), text.top() + 1, indent, text.height() - 2)));
    EXPECT_TRUE(darkIn(QRect(text.left() + indent, text.top() + 1, 20, text.height() - 2)));
    EXPECT_FALSE(darkIn(QRect(title.left(), title.top() + 2, indent, title.height() - 4)));
    EXPECT_TRUE(darkIn(QRect(title.left() + indent, title.top() + 2, 20, title.height() - 4)));
}

} // namespace
