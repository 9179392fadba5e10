// The quick report's sheet: the column widths, and the rows each style
// puts in each band, with the flags of the bands it relies on.
#include "designer/QuickReportLayout.h"

#include "report/RCReportControl.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

#include <map>

using quickreport::PrintedField;

namespace {

// Checks how the quick report shares out its column widths and which rows it lays into which band
// of a sheet. The style and flag tests start from one common set of choices, change what they are
// about, work out the widths and hand both to buildQuickReport. They then read the result back
// from the sheet, by band kind or by row index. UpdatePageSize is called before UsableWidth is
// read, since the widths depend on it.
struct WidthCase {
    std::string name;
    int usable, halfChar;
    bool serial;
    std::vector<int> units;
    int expectedUsable, expectedSerial;
    std::vector<int> expected;
};
void PrintTo(const WidthCase &c, std::ostream *out) { *out << c.name; }

class ColumnWidths : public testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidths, ShareTheUsableWidthAndFillIt)
{
    std::vector<PrintedField> fields;
    for (int units : GetParam().units)
        fields.push_back({QStringLiteral("f"), units, false});
    const quickreport::ColumnWidths widths =
        quickreport::columnWidths(GetParam().usable, GetParam().halfChar, GetParam().serial, fields);
    EXPECT_EQ(widths.usable, GetParam().expectedUsable);
    EXPECT_EQ(widths.serial, GetParam().expectedSerial);
    EXPECT_EQ(widths.fields, GetParam().expected);
}

// The columns ask for their units times halfChar and get at most the page. Units 10 and 20 at 8
// ask for 240 of the 600, so usable shrinks to 240 and splits into 80 and 160; at 30 they would
// need 900, so they share the full 600. A serial column is taken off first: 720 less 120 leaves
// 600. Three equal columns in 100 get 33 each, and the last takes the odd pixel. With a halfChar
// of 0 the page width is kept.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnWidths,
                         testing::Values(WidthCase{"page narrower than needed", 600, 30, false, {10, 20}, 600, 0, {200, 400}},
                                         WidthCase{"page wider than needed", 600, 8, false, {10, 20}, 240, 0, {80, 160}},
                                         WidthCase{"serial column inside the page", 720, 50, true, {10, 20}, 720, 120,
                                                   {200, 400}},
                                         WidthCase{"last column takes the rest", 100, 50, false, {1, 1, 1}, 100, 0,
                                                   {33, 33, 34}},
                                         WidthCase{"no printer measure", 500, 0, false, {5, 5}, 500, 0, {250, 250}}),
                         casenames::CaseName{});

// The texts of each row of the band, cells joined by "|".
QStringList bandRows(const TRCReportControl &sheet, unsigned char band)
{
    // Rows come in sheet order, and an empty cell still brings its separator, so "||" stands for
    // three empty cells.
    QStringList rows;
    for (const auto &row : sheet.Rows)
        if (row->BandKind == band) {
            QStringList cells;
            for (const auto &cell : row->Cells)
                cells << cell->Text;
            rows << cells.join(u'|');
        }
    return rows;
}

struct StyleCase {
    std::string name;
    std::function<void(quickreport::ReportChoices &)> choose;
    std::map<int, QStringList> bands; // band kind -> its rows; kinds not listed hold none
};
void PrintTo(const StyleCase &c, std::ostream *out) { *out << c.name; }

quickreport::ReportChoices baseChoices()
{
    quickreport::ReportChoices choices;
    choices.title = QStringLiteral("工资月报");
    // The header texts end in a colon and the footer texts don't, yet each prints with exactly
    // one: 填报单位： stays as it is, and 负责人 becomes 负责人：.
    choices.headerLeft = QStringLiteral("填报单位：");
    choices.headerMiddle = QStringLiteral("制表日期：");
    choices.footerLeft = QStringLiteral("负责人");
    choices.footerMiddle = QStringLiteral("复核");
    choices.footerRight = QStringLiteral("制表人");
    choices.groupField = QStringLiteral("部门");
    choices.groupCaption = QStringLiteral("部门：");
    // The flag that is true for 工资 decides which column gets the statistic: 姓名 never receives a
    // Sum or Max.
    choices.fields = {{QStringLiteral("姓名"), 8, false}, {QStringLiteral("工资"), 10, true}};
    return choices;
}

class ReportStyles : public testing::TestWithParam<StyleCase> {
protected:
    // Members are built in this order and destroyed in reverse, so the printers scope is there for
    // the sheet's whole life.
    reporttest::PrintersScope printers;
    TRCReportControl sheet;
};

TEST_P(ReportStyles, PutTheirRowsInTheirBands)
{
    quickreport::ReportChoices choices = baseChoices();
    GetParam().choose(choices);
    sheet.UpdatePageSize();
    // With 1000 for halfChar the two fields alone ask for 18000, so that the page and not the text
    // limits the width.
    const quickreport::ColumnWidths widths =
        quickreport::columnWidths(sheet.UsableWidth, 1000, choices.serialColumn, choices.fields);
    quickreport::buildQuickReport(sheet, choices, widths);
    // Every kind is visited, not just the listed ones, so a row that lands in an unexpected band
    // fails as well.
    for (int band = 1; band <= report::highestBandKind; ++band) {
        const auto expected = GetParam().bands.find(band);
        EXPECT_EQ(bandRows(sheet, band), expected == GetParam().bands.end() ? QStringList() : expected->second)
            << "band " << band;
    }
    // Every row of columns is as wide as the page's usable width.
    for (const auto &row : sheet.Rows) {
        // Rows have different numbers of cells, from the single title cell to the three header
        // cells, and each must add up to the same width in spite of rounding.
        int width = 0;
        for (const auto &cell : row->Cells)
            width += cell->Width;
        EXPECT_EQ(width, widths.usable) << "band " << int(row->BandKind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportStyles,
    testing::Values(
        StyleCase{"grid without groups",
                  [](quickreport::ReportChoices &c) { c.pageNumber = true; },
                  {{1, {"||#[页码]/#[总页数]"}},
                   {2, {"工资月报"}},
                   {3, {"填报单位：|制表日期：#[日期]|", "姓名|工资"}},
                   {5, {"#姓名#|#工资#"}},
                   {7, {"合计|Sum(#工资#)"}},
                   {8, {"负责人：|复核：|制表人："}}}},
        StyleCase{"grid grouped with the title repeated",
                  [](quickreport::ReportChoices &c) {
                      // With the title repeated, it moves from band 2 into the group header, band
                      // 9, along with the header line and the column captions. The statistic's
                      // label stands in the serial column, which leaves the cell under 姓名 empty.
                      c.grouping = c.repeatTitle = c.serialColumn = true;
                      c.statistic = quickreport::Statistic::Max;
                      // An empty footer text keeps its cell, so the row still has three.
                      c.footerMiddle.clear();
                      c.headerRight = QStringLiteral("金额单位");
                  },
                  {{1, {"||"}},
                   {9, {"工资月报", "部门：|#部门#|", "填报单位：|制表日期：#[日期]|金额单位：", "序号|姓名|工资"}},
                   {5, {"#[记录号]|#姓名#|#工资#"}},
                   {10, {"最大||Max(#工资#)"}},
                   {12, {"最大||Max(#工资#)"}},
                   {7, {"最大||Max(#工资#)"}},
                   {8, {"负责人：||制表人："}}}},
        StyleCase{"grid grouped with the title once",
                  [](quickreport::ReportChoices &c) {
                      // Without repeatTitle only the title stays in band 2; the header line and
                      // the column captions still go to band 9.
                      c.grouping = true;
                      c.headerLeft.clear();
                      c.headerMiddle = QStringLiteral("制表日期");
                      c.statistic = quickreport::Statistic::Avg;
                  },
                  {{1, {"||"}},
                   {2, {"工资月报"}},
                   {9, {"部门：|#部门#|", "|制表日期：#[日期]|", "姓名|工资"}},
                   {5, {"#姓名#|#工资#"}},
                   {10, {"平均|Avg(#工资#)"}},
                   {12, {"平均|Avg(#工资#)"}},
                   {7, {"平均|Avg(#工资#)"}},
                   {8, {"负责人：|复核：|制表人："}}}},
        StyleCase{"strip with page statistics",
                  [](quickreport::ReportChoices &c) {
                      // The strip repeats the column captions above each record and ends it with
                      // an empty spacer row. It prints no title.
                      c.gridStyle = false;
                      c.pieceStatistics = true;
                      // With 工资 first there is no free cell before the statistic, so the row is
                      // Sum(#工资#) without a label.
                      std::swap(c.fields[0], c.fields[1]);
                  },
                  {{1, {"||"}},
                   {5, {"工资|姓名", "#工资#|#姓名#", "|"}},
                   {6, {"工资|姓名", "Sum(#工资#)|"}},
                   {7, {"工资|姓名", "Sum(#工资#)|"}},
                   {8, {"||"}}}},
        StyleCase{"strip grouped with serial numbers",
                  [](quickreport::ReportChoices &c) {
                      c.gridStyle = false;
                      // Restarting per group changes the serial cell from #[记录号] to #[行号]. With
                      // grouping on, the statistics go to the group footer, band 10, as 本组最小, and
                      // band 6 stays empty.
                      c.pieceStatistics = c.grouping = c.serialColumn = c.serialRestartsPerGroup = true;
                      c.statistic = quickreport::Statistic::Min;
                  },
                  {{1, {"||"}},
                   {9, {"部门：|#部门#|"}},
                   {5, {"序号|姓名|工资", "#[行号]|#姓名#|#工资#", "||"}},
                   {10, {"序号|姓名|工资", "本组最小||Min(#工资#)"}},
                   {7, {"序号|姓名|工资", "最小||Min(#工资#)"}},
                   {8, {"||"}}}},
        StyleCase{"strip without statistics",
                  [](quickreport::ReportChoices &c) { c.gridStyle = false; },
                  {{1, {"||"}}, {5, {"姓名|工资", "#姓名#|#工资#", "|"}}, {8, {"||"}}}}),
    casenames::CaseName{});

class ReportFlags : public testing::Test {
protected:
    // Tests call this several times on one sheet and then look rows up by index, so each build has
    // to replace the report before it.
    void build(const std::function<void(quickreport::ReportChoices &)> &choose)
    {
        quickreport::ReportChoices choices = baseChoices();
        choose(choices);
        sheet.UpdatePageSize();
        // The widths are worked out without a serial column, so choose mustn't turn serialColumn
        // on here.
        quickreport::buildQuickReport(sheet, choices,
                                      quickreport::columnWidths(sheet.UsableWidth, 1000, false, choices.fields));
    }
    reporttest::PrintersScope printers;
    TRCReportControl sheet;
};

TEST_F(ReportFlags, TitleRepeatsAndGroupsBreakAsChosen)
{
    build([](quickreport::ReportChoices &c) {
        c.underlineTitle = true;
        c.headerFont = QStringLiteral("黑体");
    });
    ASSERT_TRUE(sheet.ReportHeader());
    EXPECT_TRUE(sheet.ReportHeader()->RepeatOnEachPage);
    // Row 0 belongs to the page header, which has its row even without a page number, so the title
    // is row 1.
    const TRCReportCell &title = *sheet.GetCell(1, 0);
    EXPECT_EQ(title.Text, QStringLiteral("工资月报"));
    EXPECT_TRUE(title.Font->Bold && title.Font->Underline);
    EXPECT_EQ(title.Font->Name, QStringLiteral("黑体"));
    EXPECT_EQ(sheet.GetRow(1)->GetHeight(), 25);
    EXPECT_FALSE(title.LeftBorder || title.TopBorder || title.RightBorder || title.BottomBorder);

    build([](quickreport::ReportChoices &c) {
        c.grouping = true;
        c.newPagePerGroup = false;
    });
    ASSERT_TRUE(sheet.GroupHeader());
    EXPECT_EQ(sheet.GroupHeader()->GroupField, QStringLiteral("部门"));
    EXPECT_FALSE(sheet.GroupHeader()->PageBreak);
    EXPECT_TRUE(sheet.GroupHeader()->Leading);

    build([](quickreport::ReportChoices &c) {
        c.gridStyle = false;
        c.pieceStatistics = true;
        c.dateFormat = 3;
    });
    ASSERT_TRUE(sheet.PageLayoutTail());
    EXPECT_TRUE(sheet.PageLayoutTail()->PrintOnLastPage);
    // Row 0 is the page header, and rows 1 and 2 are the captions and the values of the record.
    for (const auto &cell : sheet.GetRow(3)->Cells) // the spacer row
        EXPECT_FALSE(cell->LeftBorder || cell->BottomBorder);
}

TEST_F(ReportFlags, DateCellsFollowTheChosenForm)
{
    build([](quickreport::ReportChoices &c) { c.dateFormat = 3; });
    // Row 2 is the header line, after the page header and the title, and its middle cell holds the
    // date.
    const TRCReportCell &printed = *sheet.GetCell(2, 1);
    EXPECT_EQ(printed.DisplayFormat, QStringLiteral("yyyy-mm-dd"));
    build([](quickreport::ReportChoices &c) {
        // A fixed date is written into the text during the build, so no display format is left to
        // apply. Form 0 writes month and day without leading zeros.
        c.fixedDate = true;
        c.date = QDate(2026, 3, 7);
        c.dateFormat = 0;
    });
    EXPECT_EQ(sheet.GetCell(2, 1)->Text, QStringLiteral("制表日期：2026年3月7日"));
    EXPECT_TRUE(sheet.GetCell(2, 1)->DisplayFormat.isEmpty());
}

} // namespace
