// The summary report on a sheet laid out on the fixed A4 test printer: its
// page, its rows and bands, the statistics row of each statistic, and
// columns that fit, that are scaled down and that have no data to size by.
#include "designer/CollectReport.h"
#include "report/RCPrinterInfo.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/CaseNames.h"

#include <numeric>

namespace {

using namespace collectreport;

// Builds the summary report on a test sheet and reads the sheet back row by row. The fixture first
// sets up an A4 portrait page, then lets BuildCollectReport fill it, and offers the texts and cell
// widths of a row as plain lists to compare. Rows are addressed by index throughout: 1 is the
// title, 3 the headings, 4 the fields and 5 the statistics. Further tests cover the page setup and
// CharWidth by themselves, and a parameterized suite runs the statistics row through its
// statistics and column orders.
class CollectReportSheet : public reporttest::SheetTest {
protected:
    // A report of the columns on an A4 page in portrait.
    void build(const std::vector<Column> &columns, int fieldCount, Statistic statistic = Statistic::Sum)
    {
        // The page comes first, because its usable width is the limit the columns are fitted to.
        setUpPage();
        BuildCollectReport(*sheet, {QStringLiteral("工资"), columns, statistic, fieldCount}, nullptr, charWidth);
    }
    // The usable width of the A4 page.
    int setUpPage()
    {
        // Width and height are in millimetres for the upright sheet; the false below keeps it
        // upright.
        const report::PaperEntry a4{QStringLiteral("A4"), 9, {210, 297}};
        SetupReportPage(*sheet, &a4, false);
        return sheet->UsableWidth;
    }
    QStringList texts(int row) const
    {
        QStringList shown;
        for (const auto &cell : sheet->GetRow(row)->Cells)
            shown << cell->Text;
        return shown;
    }
    std::vector<int> widths(int row) const
    {
        std::vector<int> shown;
        for (const auto &cell : sheet->GetRow(row)->Cells)
            shown.push_back(cell->Width);
        return shown;
    }
    // A fixed width per character, so expected pixels can be worked out by hand: a column of 10
    // characters is 50 pixels wide.
    static constexpr int charWidth = 5;
    // Heading, width in characters, and whether the column is a group. 部门 is grouped by and 工资 is
    // summed.
    const std::vector<Column> payColumns{{QStringLiteral("部门"), 10, true}, {QStringLiteral("工资"), 8, false}};
};

TEST_F(CollectReportSheet, HasTheRowsOfEachBandInOrder)
{
    build(payColumns, 2);
    std::vector<int> bands, cells;
    for (const auto &row : sheet->Rows) {
        bands.push_back(row->BandKind);
        cells.push_back(row->CellCount());
    }
    // One entry per row, so a repeated number is a band with two rows: rows 2 and 3 are of kind 3,
    // rows 5 and 6 of kind 6.
    EXPECT_EQ(bands, (std::vector<int>{1, 2, 3, 3, 5, 6, 6, 7, 8}));
    // Rows 3, 4 and 5 have a cell per report column, here 2; the other rows have cell counts of
    // their own.
    EXPECT_EQ(cells, (std::vector<int>{1, 1, 3, 2, 2, 2, 3, 1, 3}));
    const TRCReportCell &title = *sheet->GetCell(1, 0);
    // The title is the name handed to the builder, 工资, with 汇总表 put after it.
    EXPECT_EQ(title.Text, QStringLiteral("工资汇总表"));
    EXPECT_EQ(title.Font->Size, 16);
    EXPECT_TRUE(title.Font->Bold);
    EXPECT_GE(sheet->GetRow(1)->GetHeight(), 25);
    EXPECT_TRUE(sheet->ReportHeader()->RepeatOnEachPage);
    EXPECT_TRUE(sheet->PageLayoutTail()->PrintOnLastPage);
    // The cell holds a placeholder for the date, and how the date is written is kept apart from it
    // in DisplayFormat.
    EXPECT_EQ(texts(2), QStringList({"", "制表日期：#[日期]", ""}));
    EXPECT_EQ(sheet->GetCell(2, 1)->DisplayFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(texts(3), QStringList({"部门", "工资"}));
    EXPECT_EQ(texts(4), QStringList({"#部门#", "#工资#"}));
    EXPECT_EQ(texts(6), QStringList({"负责人：", "复核：", "制表人："}));
    EXPECT_FALSE(sheet->GetCell(6, 0)->TopBorder);
    EXPECT_FALSE(sheet->GetCell(0, 0)->LeftBorder);
    EXPECT_TRUE(sheet->GetCell(3, 0)->LeftBorder);
    EXPECT_EQ(sheet->GetCell(4, 1)->HAlign, 1);
}

TEST_F(CollectReportSheet, ColumnsThatFitMakeTheReportAsWideAsThey)
{
    build(payColumns, 2);
    // 10 and 8 characters make 18, at 5 pixels 90: the usable width shrinks from that of the page
    // to that of the columns.
    EXPECT_EQ(sheet->UsableWidth, 18 * charWidth);
    // Headings, fields and statistics must share the same widths, or the columns would not line
    // up.
    for (int row : {3, 4, 5})
        EXPECT_EQ(widths(row), (std::vector<int>{50, 40}));
}

TEST_F(CollectReportSheet, WideColumnsAreScaledDownTheLastTakingTheRest)
{
    // Called here just to learn the page's width; build() sets up the same page again.
    const int pageWidth = setUpPage();
    // 100, 100 and 50 characters ask for 1250 pixels, more than the page has.
    build({{QStringLiteral("甲"), 100}, {QStringLiteral("乙"), 100}, {QStringLiteral("丙"), 50}}, 3);
    EXPECT_EQ(sheet->UsableWidth, pageWidth);
    // Pixels per character once scaled. On a page of 718 pixels this is 2.872, so the first two
    // columns get int(287.2) = 287 and the last 718 - 574 = 144. Giving the last one the remainder
    // keeps truncation from leaving a gap at the edge.
    const double scale = double(pageWidth) / 250;
    const int first = int(100 * scale);
    EXPECT_EQ(widths(4), (std::vector<int>{first, first, pageWidth - 2 * first}));
    const std::vector<int> shown = widths(4);
    EXPECT_EQ(std::accumulate(shown.begin(), shown.end(), 0), pageWidth);
}

TEST_F(CollectReportSheet, ARecordCountColumnLeavesOneEmptyCellAfterTheReportColumns)
{
    // A field count of 3 with two columns stands for one field more than the report shows.
    build(payColumns, 3);
    for (int row : {3, 4, 5}) {
        ASSERT_EQ(sheet->GetRow(row)->CellCount(), 3);
        EXPECT_EQ(sheet->GetCell(row, 2)->Text, QString());
    }
}

TEST_F(CollectReportSheet, LandscapeSwapsThePaperAndMarginsAreTenMillimetres)
{
    // Wider and higher differ, so a swap shows: 100 by 150 upright becomes 150 by 100.
    const report::PaperEntry custom{QStringLiteral("自定义"), 255, {100, 150}};
    SetupReportPage(*sheet, &custom, true);
    EXPECT_FALSE(sheet->PrinterInfo.Portrait);
    EXPECT_EQ(sheet->PrinterInfo.PageWidthMM, 150);
    EXPECT_EQ(sheet->PrinterInfo.PageHeightMM, 100);
    EXPECT_EQ(sheet->PrinterInfo.PaperCode, 255);
    EXPECT_EQ(sheet->PageWidth, RCReport::MmToPixels(150));
    EXPECT_EQ(sheet->UsableWidth, sheet->PageWidth - sheet->LeftMargin - sheet->RightMargin);
    EXPECT_EQ(sheet->TopMarginMM, 10.0);
}

TEST(CharWidth, IsMeasuredAtThePrintersResolution)
{
    EXPECT_GT(CharWidth(300), 0);
    // The tolerance leaves room for rounding: 12.4 taken as 12 doubles to 24, while 24.8 measured
    // directly is taken as 25.
    EXPECT_NEAR(CharWidth(600), 2 * CharWidth(300), 2);
}

struct StatisticCase {
    const char *name;
    Statistic statistic;
    std::vector<Column> columns;
    QStringList expected;
};
// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// bytes of the struct.
void PrintTo(const StatisticCase &c, std::ostream *out) { *out << c.name; }

class StatisticsRow : public CollectReportSheet, public ::testing::WithParamInterface<StatisticCase> {};

TEST_P(StatisticsRow, LabelsTheFirstGroupColumnAndAggregatesTheSummedOnes)
{
    // The field count equals the number of columns, so no empty extra cell appears in the expected
    // texts.
    build(GetParam().columns, int(GetParam().columns.size()), GetParam().statistic);
    EXPECT_EQ(texts(5), GetParam().expected);
}

const std::vector<Column> twoGroups{{"部门", 10, true}, {"岗位", 10, true}, {"工资", 8, false}, {"奖金", 8, false}};
// Without a group column there is no cell for the label, so the row consists of aggregates alone.
const std::vector<Column> noGroup{{"工资", 8, false}, {"奖金", 8, false}};

// The label goes to the first group column wherever that stands, and further group columns stay
// empty. In the last case the groups are cells 1 and 2, so 合计 lands in cell 1 behind the sum in
// cell 0.
INSTANTIATE_TEST_SUITE_P(
    Table, StatisticsRow,
    ::testing::Values(StatisticCase{"maximum", Statistic::Max, twoGroups, {"最大", "", "Max(#工资#)", "Max(#奖金#)"}},
                      StatisticCase{"sum", Statistic::Sum, twoGroups, {"合计", "", "Sum(#工资#)", "Sum(#奖金#)"}},
                      StatisticCase{"average", Statistic::Avg, twoGroups, {"平均", "", "Avg(#工资#)", "Avg(#奖金#)"}},
                      StatisticCase{"minimum", Statistic::Min, twoGroups, {"最小", "", "Min(#工资#)", "Min(#奖金#)"}},
                      StatisticCase{"no group", Statistic::Sum, noGroup, {"Sum(#工资#)", "Sum(#奖金#)"}},
                      StatisticCase{"group moved right",
                                    Statistic::Sum,
                                    {{"工资", 8, false}, {"部门", 10, true}, {"岗位", 10, true}},
                                    {"Sum(#工资#)", "合计", ""}}),
    casenames::CaseName());

} // namespace
