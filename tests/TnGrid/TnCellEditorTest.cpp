// The string grid's cell editor: its style per cell kind, the up-down
// arrows within their limits, the pick list (size, width, placement, keys,
// the drop-down event, the double click), the ellipsis button and the
// read-only columns.
#include "StringGridFixture.h"

#include "tests/support/CaseNames.h"

#include "TnGrid/TnPopupListbox.h"

#include <QScreen>
#include <QScrollBar>

using namespace strgridtest;
using namespace TnGrids;

namespace {

// An editing grid whose editor stays open on the current cell.
class CellEditor : public StringGridFixture {
protected:
    void SetUp() override
    {
        // The base class creates the grid, so its options can be changed only after this call.
        StringGridFixture::SetUp();
        grid->SetOptions(grid->Options() | goEditing | goAlwaysShowEditor);
    }
    TTnColumn *column(int col) const { return grid->Columns()->GetItem(col); }
    // Places the current cell and reloads the editor from the column.
    void edit(int col, int row)
    {
        // Call this after the column and cell are set up. The cell may already be current, and
        // then moving to it would not make the open editor read the new kind, so the editor is
        // invalidated explicitly.
        grid->FocusCell(col, row, true);
        grid->InvalidateEditor();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(editor()->isVisible());
    }
    // A point in the button at the editor's right edge, in the editor's own coordinates. With a
    // width of 100 and a button of 16, x is 92. The upper point is near the top edge and the lower
    // one near the bottom, so they hit different arrows of an up-down button.
    QPoint buttonPoint(bool upper = true) const
    {
        const int width = editor()->ButtonWidth();
        return {editor()->width() - width / 2, upper ? 2 : editor()->height() - 3};
    }
    void clickButton(bool upper = true) { QTest::mouseClick(editor(), Qt::LeftButton, {}, buttonPoint(upper)); }
};

// The kind is a plain number so that the table can also hold 9, which is no known kind and has to
// fall back to the simple style.
struct StyleCase {
    std::string name;
    quint8 kind;
    bool checked;
    quint8 style;
};

void PrintTo(const StyleCase &c, std::ostream *out) { *out << c.name; }

class EditStyles : public CellEditor, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(EditStyles, FollowTheCellKind)
{
    const StyleCase &c = GetParam();
    column(2)->CellKind = c.kind;
    column(2)->SetCheckBox(c.kind == TTnColumn::CheckBoxKind ? 1 : 0);
    // Row 3 is the row edited below; the check state belongs to the single row, not to the column.
    if (c.checked)
        column(2)->Checks()->SetChecked(3, true);
    edit(2, 3);
    EXPECT_EQ(editor()->EditStyle(), c.style);
    // A list object is active for the pick-list style and for no other, so the tests below may use
    // ActiveList() once such a cell is being edited.
    EXPECT_EQ(editor()->ActiveList() != nullptr, c.style == TInplaceEditList::esPickList);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditStyles,
    ::testing::Values(StyleCase{"PickList", 0, false, TInplaceEditList::esPickList},
                      StyleCase{"Plain", 1, false, TInplaceEditList::esSimple},
                      StyleCase{"Ellipsis", 2, false, TInplaceEditList::esEllipsis},
                      StyleCase{"CheckBoxChecked", 3, true, TInplaceEditList::esCheckBoxChecked},
                      StyleCase{"CheckBoxUnchecked", 3, false, TInplaceEditList::esCheckBoxUnchecked},
                      StyleCase{"UpDown", 4, false, TInplaceEditList::esUpDown},
                      StyleCase{"UnknownIsPlain", 9, false, TInplaceEditList::esSimple}),
    casenames::CaseName());

struct UpDownCase {
    std::string name;
    QString text;
    int min;
    bool up;
    QString expected;
};

void PrintTo(const UpDownCase &c, std::ostream *out) { *out << c.name; }

class UpDownArrows : public CellEditor, public ::testing::WithParamInterface<UpDownCase> {};

// The column is read-only on purpose: that blocks typing, but the arrows still have to change the
// cell.
TEST_P(UpDownArrows, StepTheCellWithinTheLimits)
{
    const UpDownCase &c = GetParam();
    column(1)->CellKind = TTnColumn::UpDownKind;
    column(1)->SetUpDown(1);
    column(1)->UpDown()->Min = c.min;
    column(1)->SetReadOnly(true);
    grid->SetCells(1, 2, c.text);
    // Comes after SetCells() so that the editor starts from the case's text.
    edit(1, 2);
    clickButton(c.up);
    EXPECT_EQ(grid->GetCells(1, 2), c.expected);
    EXPECT_EQ(editor()->text(), c.expected);
    // The direction is set for the one step and has to be back at None afterwards, or a later
    // Step() would move again.
    EXPECT_EQ(column(1)->UpDown()->Direction, TTnUpdown::None);
}

// Only the minimum comes from the table; 100 is the maximum a new column has. Text that is no
// number counts as 0, so one step up from 宽 gives 1.
INSTANTIATE_TEST_SUITE_P(Table, UpDownArrows,
                         ::testing::Values(UpDownCase{"Up", "5", 0, true, "6"}, UpDownCase{"Down", "5", 0, false, "4"},
                                           UpDownCase{"UpStopsAtMaximum", "100", 0, true, "100"},
                                           UpDownCase{"DownStopsAtMinimum", "1", 1, false, "1"},
                                           UpDownCase{"TextThatIsNoNumberStartsFromZero", "宽", 0, true, "1"}),
                         casenames::CaseName());

TEST_F(CellEditor, ReadOnlyColumnRefusesTypedText)
{
    column(1)->CellKind = TTnColumn::UpDownKind;
    column(1)->SetUpDown(1);
    column(1)->SetReadOnly(true);
    grid->SetCells(1, 1, "12");
    edit(1, 1);
    type("7");
    EXPECT_EQ(grid->GetCells(1, 1), "12");
    // Another column takes typed text again.
    edit(2, 1);
    type("7");
    EXPECT_EQ(grid->GetCells(2, 1), "7");
}

// A step that would pass a limit is dropped, not shortened: from 90 up by 30 would be 120, so the
// position stays 90 and does not become 100. Down goes 90, 60, 30, 0, and with no direction a step
// does nothing.
TEST(TnUpdown, StepsByTheIncrementUnlessThatPassesALimit)
{
    TTnUpdown upDown;
    upDown.Increment = 30;
    upDown.Position = 60;
    upDown.SetDirection(TTnUpdown::Up);
    upDown.Step();
    EXPECT_EQ(upDown.Position, 90);
    upDown.Step();
    EXPECT_EQ(upDown.Position, 90);
    upDown.SetDirection(TTnUpdown::Down);
    upDown.Step();
    upDown.Step();
    upDown.Step();
    EXPECT_EQ(upDown.Position, 0);
    upDown.SetDirection(TTnUpdown::None);
    upDown.Step();
    EXPECT_EQ(upDown.Position, 0);
}

QStringList items(int count, const QString &stem = "项")
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << stem + QString::number(i);
    return list;
}

// The expected number of visible rows and whether the rest has to be scrolled to.
struct ListSizeCase {
    std::string name;
    int items;
    int rowsShown;
    bool scrolls;
};

void PrintTo(const ListSizeCase &c, std::ostream *out) { *out << c.name; }

class PickListSize : public CellEditor, public ::testing::WithParamInterface<ListSizeCase> {};

TEST_P(PickListSize, ShowsAtMostDropDownRows)
{
    column(1)->CellKind = TTnColumn::PickListKind;
    column(1)->PickList = items(GetParam().items);
    edit(1, 1);
    clickButton();
    TTnPopupListbox *list = editor()->ActiveList();
    ASSERT_TRUE(editor()->ListVisible());
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), GetParam().items);
    // The height follows the rows shown, not the item count: 10 items give the height of 7 rows
    // plus 4 pixels.
    EXPECT_EQ(list->height(), list->ItemHeight() * GetParam().rowsShown + 4);
    // A scroll bar whose maximum is 0 has nowhere to go, so a greater value means that some items
    // are hidden.
    EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, GetParam().scrolls);
    EXPECT_EQ(list->width(), editor()->width());
    // The cell is empty and matches no item, so the list opens without a current one.
    EXPECT_EQ(list->currentItem(), nullptr);
    // Below the cell.
    EXPECT_EQ(list->geometry().top(), editor()->mapToGlobal(QPoint(0, editor()->height())).y());
    // The list must not take the focus: keys go to the focused editor, which passes them on to the
    // open list.
    EXPECT_TRUE(editor()->hasFocus());
}

// The tests set no row limit, so the 7 rows for 10 items are the column's default.
INSTANTIATE_TEST_SUITE_P(Table, PickListSize,
                         ::testing::Values(ListSizeCase{"FewItems", 3, 3, false}, ListSizeCase{"ManyItems", 10, 7, true}),
                         casenames::CaseName());

TEST_F(CellEditor, PickListWidensForALongItem)
{
    column(1)->CellKind = TTnColumn::PickListKind;
    const QString wide = QString(30, u'宽');
    column(1)->PickList = {"a", wide};
    edit(1, 1);
    editor()->DropDown();
    TTnPopupListbox *list = editor()->ActiveList();
    const int textWidth = QFontMetrics(list->font()).horizontalAdvance(wide);
    // The width is measured in the list's own font, so the check holds whatever font is installed:
    // the longest text, 10 pixels more and the frame on both sides.
    EXPECT_EQ(list->width(), textWidth + 10 + 2 * list->frameWidth());
}

TEST_F(CellEditor, PickListOpensAboveACellNearTheScreensBottom)
{
    const int screenHeight = grid->screen()->geometry().height();
    // Puts the grid's lower edge 20 pixels below the screen: with a screen of 800 and a grid of
    // 200 it starts at 620 and ends at 820. A list under row 4 would then not fit.
    grid->move(0, screenHeight - grid->height() + 20);
    // Lets the pending events of the move be handled before positions on the screen are used.
    QTest::qWait(0);
    column(1)->CellKind = TTnColumn::PickListKind;
    column(1)->PickList = items(5);
    edit(1, 4);
    editor()->DropDown();
    TTnPopupListbox *list = editor()->ActiveList();
    // The list's lower edge meets the top of the cell, so the cell stays visible.
    EXPECT_EQ(list->geometry().top(), editor()->mapToGlobal(QPoint(0, 0)).y() - list->height());
}

// "old" is not among the items, so nothing is current at first: Down goes to 甲, the second Down to
// 乙, and Return writes it. The editor stays open afterwards.
TEST_F(CellEditor, PickListKeysChooseAndCancel)
{
    column(1)->CellKind = TTnColumn::PickListKind;
    column(1)->PickList = {"甲", "乙", "丙"};
    grid->SetCells(1, 1, "old");
    edit(1, 1);
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(editor()->ListVisible());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(editor()->ListVisible());
    EXPECT_EQ(grid->GetCells(1, 1), "乙");
    EXPECT_TRUE(grid->EditorMode());

    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor()->ListVisible());
    // Down had already moved on in the list, so this shows that moving alone writes nothing and
    // Escape drops the choice. The current cell stays put because the open list takes the arrow
    // keys from the grid.
    EXPECT_EQ(grid->GetCells(1, 1), "乙");
    EXPECT_EQ(current(), QPoint(1, 1));
}

TEST_F(CellEditor, DropDownEventSuppliesTheItems)
{
    column(3)->CellKind = TTnColumn::PickListKind;
    column(3)->PickList = {"own"};
    QString asked;
    // The handler receives the column's own items and may replace them through the reference; the
    // list then shows what the handler left there.
    grid->OnPicklistDropdown = [&](QObject *sender, int col, int row, QStringList &list) {
        asked = QStringLiteral("%1 %2,%3 %4").arg(sender == editor()).arg(col).arg(row).arg(list.join(u','));
        list = QStringList{"男", "女"};
    };
    edit(3, 2);
    editor()->DropDown();
    // The leading 1 is the comparison of the sender: this event comes from the editor, not from
    // the grid. Then follow column 3, row 2 and the items as they were before the handler changed
    // them.
    EXPECT_EQ(asked, "1 3,2 own");
    ASSERT_EQ(editor()->ActiveList()->count(), 2);
    EXPECT_EQ(editor()->ActiveList()->item(1)->text(), "女");
}

TEST_F(CellEditor, DoubleClickMovesToTheNextItem)
{
    column(1)->CellKind = TTnColumn::PickListKind;
    column(1)->PickList = {"a", "b", "c"};
    grid->SetCells(1, 1, "b");
    edit(1, 1);
    // Near the left edge, so the double click falls on the text and not on the button.
    const QPoint text(5, editor()->height() / 2);
    QTest::mouseDClick(editor(), Qt::LeftButton, {}, text);
    EXPECT_EQ(grid->GetCells(1, 1), "c");
    QTest::mouseDClick(editor(), Qt::LeftButton, {}, text);
    // After the last item the choice wraps round to the first: b, c, a.
    EXPECT_EQ(grid->GetCells(1, 1), "a");

    // The grid's own double-click handler takes precedence.
    int doubleClicks = 0;
    grid->OnDblClick = [&doubleClicks](QObject *) { ++doubleClicks; };
    QTest::mouseDClick(editor(), Qt::LeftButton, {}, text);
    EXPECT_EQ(doubleClicks, 1);
    // Without the handler this double click would have gone from a to b.
    EXPECT_EQ(grid->GetCells(1, 1), "a");
}

TEST_F(CellEditor, EllipsisButtonAndCtrlEnterRaiseTheEvent)
{
    column(2)->CellKind = TTnColumn::EllipsisKind;
    QStringList clicks;
    // Here the sender is the grid, unlike the drop-down event, which names the editor.
    grid->OnElippsisclicked = [&](QObject *sender, int col, int row) {
        clicks << QStringLiteral("%1 %2,%3").arg(sender == grid.get()).arg(col).arg(row);
    };
    edit(2, 3);
    clickButton();
    key(Qt::Key_Return, Qt::ControlModifier);
    // The button and Ctrl+Enter have to give the same event with the same cell.
    EXPECT_EQ(clicks, QStringList({"1 2,3", "1 2,3"}));
    // A press that leaves the button before its release clicks nothing.
    QTest::mousePress(editor(), Qt::LeftButton, {}, buttonPoint());
    // The point is at the far left of the editor, well away from the button, and the release
    // happens there too. The count staying at 2 shows that the click is decided on release, not on
    // the press.
    QTest::mouseMove(editor(), QPoint(2, 2));
    QTest::mouseRelease(editor(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks.size(), 2);
}

} // namespace
