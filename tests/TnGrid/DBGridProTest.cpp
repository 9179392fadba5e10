// The framed grid: its always-open editor with selected text and the black
// ring, and the pick list of a column.
#include "DBGridFixture.h"

#include "TnGrid/DBGridTnInplaceEdit.h"
#include "TnGrid/TnPopupListbox.h"

#include <QFrame>
#include <QImage>

using namespace DBGridTn;

namespace {

using ProTest = gridtest::GridFixture<TDBGridPro>;

// Follows the one editor object through several cells: the pointer is fetched once and stays good
// because the grid moves the editor instead of making a new one.
TEST_F(ProTest, EveryNewCellOpensTheEditorWithItsTextSelectedInsideTheRing)
{
    open(3);
    addColumns();
    key(Qt::Key_Right);
    ui::MaskEdit *editor = grid->InplaceEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    // Right goes from Name to Qty, whose value in record 1 is 10.
    EXPECT_EQ(editor->text(), QStringLiteral("10"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("10"));
    EXPECT_TRUE(grid->Frame()->isVisible());
    // The frame reaches 2 pixels beyond the editor on each side: an editor at (50, 20) has its
    // frame at (48, 18).
    EXPECT_EQ(grid->Frame()->geometry(), editor->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_FALSE(grid->Frame()->mask().contains(grid->Frame()->rect().center())); // a ring, not a box
    const QImage shown = grid->viewport()->grab().toImage();
    // The frame's corner lies outside the editor, so the grabbed pixel shows the ring itself.
    EXPECT_EQ(shown.pixelColor(grid->Frame()->geometry().topLeft()), QColor(Qt::black));

    key(Qt::Key_Down);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("20"));
    // Checked again after the move, since the frame has to follow the editor to the next record.
    EXPECT_EQ(grid->Frame()->geometry(), editor->geometry().adjusted(-2, -2, 2, 2));

    key(Qt::Key_Left); // a fully selected text hands Left to the grid
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("N2"));
    key(Qt::Key_Right);
    // Setting the caret drops the selection. Left then moves the caret from 1 to 0 and the grid
    // stays in column 2.
    editor->setCursorPosition(1); // the caret inside the text keeps Left for itself
    key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(editor->cursorPosition(), 0);
}

TEST_F(ProTest, ABooleanColumnOpensNoEditorAndOwnDrawOpensNone)
{
    open(3);
    addColumns();
    key(Qt::Key_Right);
    key(Qt::Key_Right); // the Flag column
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
    EXPECT_FALSE(grid->Frame()->isVisible());
    // With own drawing on, Left arrives in the Qty column, where the framed grid would otherwise
    // open its editor.
    grid->SetOwnDraw(true);
    key(Qt::Key_Left);
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
}

TEST_F(ProTest, OwnDrawHandlersSeeEveryNonBooleanCell)
{
    open(2);
    addColumns();
    QStringList drawn;
    // The handler is set before own drawing is turned on and the grid is grabbed, so it sees that
    // whole painting. It notes the column's index from 0, the field and the text.
    grid->OnOwnDrawColumnCell = [&](QObject *, const QRect &, int dataCol, TColumnTn *column, TGridDrawState) {
        drawn << QStringLiteral("%1:%2:%3").arg(dataCol).arg(column->FieldName(), grid->PaintingText(*column));
    };
    grid->SetOwnDraw(true);
    grid->grab();
    // Record 1 is current, yet N2 appears: PaintingText() gives the text of the record being
    // painted, not of the current one.
    EXPECT_TRUE(drawn.contains(QStringLiteral("0:Name:N2")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("1:Qty:20")));
    EXPECT_FALSE(drawn.join(u' ').contains(QStringLiteral("Flag")));
}

class PickListTest : public ProTest {
protected:
    // Opens the pick list of the Name column over record 1 and returns the editor, which stays the
    // grid's property.
    TDBGridTnInplaceEdit *openList(const QStringList &items)
    {
        open(2);
        addColumns();
        grid->Columns()[0].GetPickList() = items;
        grid->Columns()[0].SetDropDownRows(7);
        // The items are written straight into the column's list, so the layout is renewed to let
        // the editor take up the pick-list style checked below.
        grid->LayoutChanged();
        auto *editor = static_cast<TDBGridTnInplaceEdit *>(grid->InplaceEditor());
        EXPECT_EQ(editor->Style(), TDBGridTnInplaceEdit::EditStyle::PickList);
        key(Qt::Key_Down, Qt::AltModifier);
        return editor;
    }
};

TEST_F(PickListTest, TheListIsAsHighAsItsItemsUpToDropDownRows)
{
    TDBGridTnInplaceEdit *editor = openList({"甲", "乙", "丙"});
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_EQ(editor->PickList()->height(), 3 * editor->PickList()->ItemHeight() + 4);
    // The list is closed first, because it takes the column's items when it opens; the second
    // Alt+Down then shows the 20 new ones, cut to 7 rows.
    key(Qt::Key_Escape);
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("项%1").arg(i);
    grid->Columns()[0].GetPickList() = many;
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(editor->PickList()->height(), 7 * editor->PickList()->ItemHeight() + 4);
}

TEST_F(PickListTest, TypingSearchesWithinTwoSecondsAndEnterTakesTheItem)
{
    TDBGridTnInplaceEdit *editor = openList({"apple", "banana", "bandana", "cherry"});
    ASSERT_TRUE(editor->ListVisible());
    qint64 now = 10000;
    // The list asks this clock for the time in milliseconds, so the pauses are made by raising the
    // variable and the test need not wait.
    editor->PickList()->Clock = [&now] { return now; };
    type(QStringLiteral("b"));
    now += 500;
    // Half a second later the letters extend the search to "band", which passes over banana and
    // finds bandana.
    type(QStringLiteral("and"));
    EXPECT_EQ(editor->PickList()->currentItem()->text(), QStringLiteral("bandana"));
    now += 2500; // a pause: the next letter starts a new search
    // Joined to the old search this would be "bandc", which matches no item; cherry is found
    // because the pause of 2500 ms exceeds two seconds.
    type(QStringLiteral("c"));
    EXPECT_EQ(editor->PickList()->currentItem()->text(), QStringLiteral("cherry"));
    key(Qt::Key_Return);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("cherry"));
    key(Qt::Key_Down); // moving on writes the chosen item
    // Down has left record 1, so the cursor returns there to read what was stored.
    data->first();
    EXPECT_EQ(data->fieldByName("Name").asString(), QStringLiteral("cherry"));
}

} // namespace
