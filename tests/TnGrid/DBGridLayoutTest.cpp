// Layout of the data grid: defaults, columns, footer rows, frozen columns,
// the record window and the record-based vertical scroll bar.
#include "DBGridFixture.h"

#include "tests/support/CaseNames.h"

#include <QScrollBar>
#include <ostream>
#include <string>

using namespace DBGridTn;

namespace {

using LayoutTest = gridtest::GridFixture<TDBGridTn>;

// No columns are added here, so these are the values of a freshly made grid. The options are
// compared as one number, so a change to any single default option fails the test.
TEST_F(LayoutTest, StartsWithTheDocumentedDefaults)
{
    open(3);
    EXPECT_EQ(int(grid->Options().toInt()), 3325);
    EXPECT_EQ(grid->OptionExs(), dghEnterAsTab | dghAppendAsTab);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FooterRowCount(), 0);
    // Frozen and footer cells keep their black text readable on button face.
    EXPECT_EQ(grid->FrozenColor(), QColor(240, 240, 240));
    EXPECT_EQ(grid->FooterColor(), QColor(240, 240, 240));
    EXPECT_EQ(grid->LineColor(), QColor(Qt::black));
    EXPECT_EQ(grid->ColWidths(0), 11);
}

// Without stored columns the grid makes one for each visible field. Hiding a field takes effect at
// the next layout, here asked for by hand, and turns four columns into three.
TEST_F(LayoutTest, DefaultColumnsFollowTheVisibleFieldsAndStoredOnesTheirNames)
{
    open(3);
    ASSERT_EQ(grid->Columns().Count(), 4);
    EXPECT_EQ(grid->Columns().GetState(), TDBGridTnColumns::State::Default);
    EXPECT_EQ(grid->Columns()[1].GetField(), &data->fieldByName("Qty"));
    data->fieldByName("Qty").setVisible(false);
    grid->LayoutChanged();
    EXPECT_EQ(grid->Columns().Count(), 3);

    // The first stored column replaces all the default ones, so the count is 1 and not 4. A name
    // that matches no field is allowed: the column has a null field, its caption falls back to the
    // name and its width to the default.
    TColumnTn &missing = grid->Columns().Add(); // the collection becomes customised
    missing.SetFieldName(QStringLiteral("Nowhere"));
    EXPECT_EQ(grid->Columns().Count(), 1);
    EXPECT_EQ(missing.GetField(), nullptr);
    EXPECT_EQ(missing.Title().Caption(), QStringLiteral("Nowhere"));
    EXPECT_EQ(missing.Width(), grid->DefaultColWidth());
    EXPECT_EQ(grid->FieldCount(), 1);
    EXPECT_EQ(grid->Fields(0), nullptr);
}

TEST_F(LayoutTest, TitleDefaultsAndFieldBackedSettings)
{
    open(3);
    // The title colour checked below stays as it was, whatever the fixed colour is set to.
    grid->SetFixedColor(Qt::red);
    TColumnTn &name = grid->Columns()[0]; // a default column writes into its field
    name.Title().SetCaption(QStringLiteral("姓名"));
    EXPECT_EQ(data->fieldByName("Name").displayLabel(), QStringLiteral("姓名"));
    EXPECT_EQ(name.Title().Color(), QColor(240, 240, 240));
    name.SetWidth(100);
    const int average = QFontMetrics(grid->Font()).averageCharWidth();
    // The field keeps its width in characters, so the pixels are converted with rounding after 3
    // are taken off. With an average character of 8 pixels, (100 + 4 - 3) / 8 gives 12. Measuring
    // the grid's own font keeps the test independent of the fonts installed.
    EXPECT_EQ(data->fieldByName("Name").displayWidth(), (100 + average / 2 - 3) / average);
    // The caption survives a new layout because it is held by the field.
    grid->LayoutChanged();
    EXPECT_EQ(grid->Columns()[0].Title().Caption(), QStringLiteral("姓名"));
}

TEST_F(LayoutTest, FootersBelongToTheirColumnAndFallBackToTheSingleFooter)
{
    open(2);
    addColumns();
    TColumnTn &qty = grid->Columns()[1];
    qty.Footer().SetValue(QStringLiteral("合计"));
    // While the collection is empty, any index gives the single footer. After one footer is added,
    // index 0 gives that one and index 1, past the end, still falls back.
    EXPECT_EQ(&qty.Footers(1), &qty.Footer());
    TColumnFooter &second = qty.Footers().Add();
    second.SetValue(QStringLiteral("30"));
    EXPECT_EQ(&qty.Footers(0), &second);
    EXPECT_EQ(&qty.Footers(1), &qty.Footer());

    TColumnTn &copy = grid->Columns().Add();
    copy.Assign(qty);
    EXPECT_EQ(copy.Footer().Value(), QStringLiteral("合计"));
    ASSERT_EQ(copy.Footers().Count(), 1);
    EXPECT_EQ(copy.Footers(0).Value(), QStringLiteral("30"));
    EXPECT_NE(&copy.Footers(0), &second); // a copy, not the same object
    // This deletes the Qty column, so qty and second must not be used from here on. The reference
    // copy stays good although its column moves from index 4 to 3.
    grid->Columns().Delete(1);            // the source column goes with its footers
    EXPECT_EQ(copy.Footers(0).Value(), QStringLiteral("30"));
}

// The taller window has room for the title, three records and two footers. QRect::bottom() is the
// last pixel inside the cell, so bottom + 2 as the next top leaves exactly one pixel between the
// rows.
TEST_F(LayoutTest, FooterRowsFollowTheLastRecordRow)
{
    open(3, QSize(420, 400));
    EXPECT_EQ(grid->RowCount(), 1 + 3);
    grid->SetFooterRowCount(2);
    EXPECT_EQ(grid->RowCount(), 1 + 3 + 2);
    grid->SetFooterRowCount(-1); // ignored
    EXPECT_EQ(grid->FooterRowCount(), 2);
    // The footer rows sit right under the last record, not at the bottom edge.
    EXPECT_EQ(grid->CellRect(1, 4).top(), grid->CellRect(1, 3).bottom() + 2);
}

// The two rows are the title and the footer: an empty data set adds no blank record row between
// them.
TEST_F(LayoutTest, AnEmptyDataSetShowsOneFooterRowUnderTheTitles)
{
    open(0);
    grid->SetFooterRowCount(1);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->DataLink().recordCount(), 0);
}

TEST_F(LayoutTest, TheRecordWindowLeavesRoomForTheFooterRows)
{
    open(200);
    const int withoutFooter = grid->VisibleDataRowCount();
    EXPECT_EQ(grid->DataLink().bufferCount(), withoutFooter);
    grid->SetFooterRowCount(1);
    // One footer row takes two rows from the record window, not one.
    EXPECT_EQ(grid->DataLink().bufferCount(), withoutFooter - 2);
    // Going to the last of 200 records scrolls the window, so the grid row no longer equals the
    // record number. It is the title offset plus the record's place within the window.
    data->last();
    // The current record is a record row, never a footer position.
    EXPECT_EQ(grid->Row(), grid->TitleOffset() + grid->DataLink().activeRecord());
    EXPECT_LT(grid->Row(), grid->RowCount() - grid->FooterRowCount());
}

struct FixedColsCase {
    int fixedCols;
    int baseFixedCols;
};

// The same text names the test case and describes it in a failure, so the two cannot differ.
std::string fixedColsKey(const FixedColsCase &c)
{
    return "fixed " + std::to_string(c.fixedCols) + " base " + std::to_string(c.baseFixedCols);
}

void PrintTo(const FixedColsCase &c, std::ostream *out) { *out << fixedColsKey(c); }

class FixedColsTest : public gridtest::GridFixture<TDBGridTn>, public ::testing::WithParamInterface<FixedColsCase> {};

// Four stored columns and the leading one make five, and at least one must stay unfixed, so the
// base count stops at 4: asking for 3 gives 3, while 5 and 9 both give 4.
TEST_P(FixedColsTest, BaseFixedColumnsStayBelowTheColumnCount)
{
    open(3);
    addColumns();
    grid->SetFixedCols(GetParam().fixedCols);
    EXPECT_EQ(grid->BaseFixedCols(), GetParam().baseFixedCols);
    grid->LayoutChanged(); // and survive a layout
    EXPECT_EQ(grid->BaseFixedCols(), GetParam().baseFixedCols);
}

INSTANTIATE_TEST_SUITE_P(Counts, FixedColsTest,
                         ::testing::Values(FixedColsCase{1, 1}, FixedColsCase{3, 3}, FixedColsCase{5, 4},
                                           FixedColsCase{9, 4}),
                         casenames::KeyName{fixedColsKey});

TEST_F(LayoutTest, FrozenColumnsStayWhileTheOthersScroll)
{
    // The columns need 11 + 4 x 70 = 291 pixels, more than the 220 of the window, so there is
    // something to scroll.
    open(3, QSize(220, 200));
    addColumns();
    grid->SetFixedCols(2); // the Name column is frozen
    const QRect frozen = grid->CellRect(1, 1);
    // With column 3 as the first scrolled one, column 2 is out of view and its rectangle is empty,
    // while frozen column 1 keeps the rectangle taken before.
    grid->SetLeftCol(3);
    EXPECT_EQ(grid->CellRect(1, 1), frozen);
    EXPECT_TRUE(grid->CellRect(2, 1).isEmpty());
    // The frozen column takes the current cell without scrolling back.
    grid->FocusColumn(1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->LeftCol(), 3);
}

// The bar's range is record numbers, 1 to 100, and not rows or pixels, so its value follows the
// current record and its page is the number of visible records.
TEST_F(LayoutTest, ScrollBarCountsRecordsAndItsThumbPicksTheRecordItShows)
{
    open(100);
    QScrollBar *bar = grid->verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->pageStep(), grid->VisibleDataRowCount());
    data->setRecNo(50);
    EXPECT_EQ(bar->value(), 50);
    // Plays a drag of the thumb: the position is set first, then the move action makes the grid go
    // to that record.
    bar->setSliderPosition(70);
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(data->recNo(), 70);
    EXPECT_EQ(bar->value(), 70);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(data->recNo(), 1);
    // A page step moves the current record itself by a windowful: with 10 visible records, from 1
    // to 11.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(data->recNo(), 1 + grid->VisibleDataRowCount());
}

TEST_F(LayoutTest, TitleImageIndexLaysTheGridOutAtOnce)
{
    open(2);
    ASSERT_EQ(grid->Columns().Count(), 4);
    // Hiding the field does not lay the grid out by itself, so the drop to three columns below can
    // only come from setting the image index.
    data->fieldByName("Day").setVisible(false); // nothing tells the grid yet
    grid->Columns()[0].Title().SetImageIndex(0);
    EXPECT_EQ(grid->Columns().Count(), 3);
}

// One column's larger title font raises the whole title row, to the height of that font plus 4
// pixels.
TEST_F(LayoutTest, TitleRowsAreAsHighAsTheirLargestTitleFont)
{
    open(2);
    const int before = grid->RowHeights(0);
    QFont big = grid->TitleFont();
    big.setPixelSize(30);
    grid->Columns()[0].Title().SetFont(big);
    EXPECT_EQ(grid->RowHeights(0), QFontMetrics(big).height() + 4);
    EXPECT_GT(grid->RowHeights(0), before);
}

} // namespace
