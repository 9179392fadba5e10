// Prepared pages: page breaks, groups, tails, columns, aggregates and the
// page variables written when a page is output.
#include "ReportFixture.h"

#include "platform/db/MemoryDataSet.h"
#include "report/RCFormat.h"

#include <QStringList>

#include <tuple>

namespace {

class PageEngine : public reporttest::SheetTest {
protected:
    PageEngine()
        : data({{QStringLiteral("部门"), db::FieldKind::String, 10},
                {QStringLiteral("姓名"), db::FieldKind::String, 10},
                {QStringLiteral("金额"), db::FieldKind::Float}})
    {
        // The data set is open but empty from here on, so a test that adds no records runs the
        // report over an empty set, not over a missing one.
        data.createDataSet();
    }

    // The department list must not be empty when count is above zero, since it is indexed for each
    // record.
    void addRecords(int count, const QStringList &departments)
    {
        for (int i = 0; i < count; ++i) {
            data.append();
            // Integer division cuts the records into runs in list order, so a group's records are
            // adjacent. With 30 records and 3 departments, i from 0 to 9 gives index 0, 10 to 19
            // gives 1 and 20 to 29 gives 2.
            data.fieldByName(QStringLiteral("部门")).setValue(departments[i * departments.size() / count]);
            data.fieldByName(QStringLiteral("姓名")).setValue(QStringLiteral("员工%1").arg(i + 1));
            // The amount equals the record's number, so sums can be worked out by hand: n records
            // add up to n(n+1)/2.
            data.fieldByName(QStringLiteral("金额")).setValue(double(i + 1));
            data.post();
        }
    }

    // One cell per row in each band named; the detail row shows 姓名 and 金额.
    void buildSheet(bool grouped)
    {
        // Two columns are set before any band is added, because setRow writes cells 0 and 1 of
        // every row it finds.
        sheet->SetDefaultColumns(2);
        sheet->AddPageHeader(1);
        setRow(report::PageHeaderBand, QStringLiteral("#[页码]"), QStringLiteral("#[总页数]"),
               QStringLiteral("第0页 共0页"));
        // setRow gives its format to the second cell only, so the first gets it here. With the
        // shared format one cell writes 第2页 and the other 共3页. Row 0 is the page header, the only
        // band so far.
        sheet->GetCell(0, 0)->SetDisplayFormat(QStringLiteral("第0页 共0页"));
        if (grouped) {
            sheet->AddGroupHeader(1);
            sheet->GroupHeader()->GroupField = QStringLiteral("部门");
            setRow(report::GroupHeaderBand, QStringLiteral("#部门#"), QString());
        }
        sheet->AddDetailGrid(1);
        setRow(report::DetailBand, QStringLiteral("#姓名#"), QStringLiteral("#金额#"), QStringLiteral("#,###.##"));
        if (grouped) {
            sheet->AddGroupTail(1);
            // The same sum stands twice, plain and in capitals, so a test can check the figure 155
            // and the text 壹佰伍拾伍元整 in one row.
            setRow(report::GroupTailBand, QStringLiteral("Sum(#金额#)"), QStringLiteral("Sum(#金额#)"),
                   report::capitalAmountFormat());
        }
        sheet->AddReportTail(1);
        setRow(report::ReportTailBand, QStringLiteral("合计"), QStringLiteral("Sum(#金额#)"));
        sheet->SetMasterDataSet(&data);
        sheet->UpdateLayout();
    }

    // Fills the first two cells of every row of the band. A band that has not been added matches
    // no row and nothing is written, so the Add call must come first. Leaving out the format
    // clears that of the second cell.
    void setRow(unsigned char kind, const QString &first, const QString &second, const QString &format = {})
    {
        for (const auto &row : sheet->Rows)
            if (row->BandKind == kind) {
                row->GetCell(0)->SetText(first);
                row->GetCell(1)->SetText(second);
                row->GetCell(1)->SetDisplayFormat(format);
            }
    }

    // Loads the page, counted from 1, into PageRows and returns its texts row by row and cell by
    // cell, so comparing whole lists checks the order too. The page stays loaded afterwards.
    QStringList pageTexts(int page)
    {
        sheet->LoadPageForOutput(page);
        QStringList texts;
        for (const auto &row : sheet->PageRows)
            for (const auto &cell : row->Cells)
                texts << cell->Text;
        return texts;
    }

    // Counts cells whose whole text matches, not parts of texts: 员工1 does not count 员工10 or 员工120.
    int countOnPages(const QString &text)
    {
        int found = 0;
        for (int page = 1; page <= sheet->PageCount(); ++page)
            found += int(pageTexts(page).count(text));
        return found;
    }

    db::MemoryDataSet data;
};

TEST_F(PageEngine, WithoutDataEveryBandOnce)
{
    buildSheet(false);
    // buildSheet has linked the data set, so it is taken away again. Without one the field names
    // stay as written, and the sum over nothing shows 0.
    sheet->SetMasterDataSet(nullptr);
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 1);
    EXPECT_EQ(pageTexts(1), (QStringList{"第1页", "共1页", "#姓名#", "#金额#", "合计", "0"}));
}

TEST_F(PageEngine, DataWithoutDetailBandGivesOneEmptyPage)
{
    sheet->SetDefaultColumns(1);
    sheet->AddPageHeader(1);
    sheet->SetMasterDataSet(&data);
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 1);
    // Without a detail band not even the page header is written, though the page itself exists.
    EXPECT_TRUE(pageTexts(1).isEmpty());
}

TEST_F(PageEngine, AnEmptyDataSetGivesHeadersAndTails)
{
    buildSheet(false);
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 1);
    // Unlike the run without a data set, the detail row is missing here, because there is no
    // record to fill it.
    EXPECT_EQ(pageTexts(1), (QStringList{"第1页", "共1页", "合计", "0"}));
}

TEST_F(PageEngine, EveryRecordLandsOnceAcrossPages)
{
    addRecords(120, {QStringLiteral("甲")});
    buildSheet(false);
    sheet->PrepareReport();
    // Fewer than two pages would leave the checks on page 2 without a page to read.
    ASSERT_GE(sheet->PageCount(), 2);
    int records = 0;
    for (const int count : sheet->PageRecordCounts)
        records += count;
    EXPECT_EQ(records, 120);
    EXPECT_EQ(countOnPages(QStringLiteral("员工1")), 1);
    EXPECT_EQ(countOnPages(QStringLiteral("员工120")), 1);
    EXPECT_TRUE(pageTexts(2).contains(QStringLiteral("第2页")));
    EXPECT_TRUE(pageTexts(2).contains(QStringLiteral("共%1页").arg(sheet->PageCount())));
    // 120 × 121 / 2 = 7260, the report tail's sum, which must cover the records of all pages and
    // not only those of the last.
    EXPECT_TRUE(pageTexts(sheet->PageCount()).contains(QStringLiteral("7260")));
    // Loading each page for output must not move the page the user is on.
    EXPECT_EQ(sheet->CurrentPage, 1);
}

TEST_F(PageEngine, GroupsBreakPagesAndSumTheirOwnRecords)
{
    addRecords(30, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    buildSheet(true);
    // Set before PrepareReport, which decides the page breaks: three groups of ten records give
    // three pages.
    sheet->GroupHeader()->PageBreak = true;
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 3);
    const QStringList second = pageTexts(2);
    EXPECT_EQ(second.mid(0, 3), (QStringList{"第2页", "共3页", "乙"}));
    EXPECT_TRUE(second.contains(QStringLiteral("155"))); // 11 + … + 20
    EXPECT_TRUE(second.contains(QStringLiteral("壹佰伍拾伍元整")));
    // Record 21 is the first of the third group, so its absence shows that the break falls exactly
    // between the groups.
    EXPECT_FALSE(second.contains(QStringLiteral("员工21")));
    // The report tail stands on the last page and sums all 30 records: 30 × 31 / 2 = 465.
    EXPECT_TRUE(pageTexts(3).contains(QStringLiteral("465")));
}

TEST_F(PageEngine, TotalTailsShowTheTotalOfAllRecordsAfterEveryGroup)
{
    addRecords(30, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    buildSheet(true);
    sheet->AddTotalTail(1);
    setRow(report::TotalTailBand, QStringLiteral("合计"), QStringLiteral("Sum(#金额#)"));
    sheet->GroupHeader()->PageBreak = true;
    // The total tail was added after buildSheet had laid the sheet out, so the layout is brought
    // up to date before the pages are prepared.
    sheet->UpdateLayout();
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 3);
    // Each entry holds a page, its group's sum and how often the total 465 appears there. Only the
    // first entry names std::tuple; the type is deduced from it and the others are converted.
    for (const auto &[page, group, totals] : {std::tuple{1, "55", 1}, {2, "155", 1}, {3, "255", 2}}) {
        const QStringList texts = pageTexts(page);
        EXPECT_EQ(texts.count(QString::fromLatin1(group)), 1) << page;
        EXPECT_EQ(texts.count(QStringLiteral("465")), totals) << page; // the report tail's too on the last
    }
}

TEST_F(PageEngine, RowNumbersCountWithinTheGroup)
{
    addRecords(6, {QStringLiteral("甲"), QStringLiteral("乙")});
    buildSheet(true);
    for (const auto &row : sheet->Rows)
        if (row->BandKind == report::DetailBand)
            row->GetCell(0)->SetText(QStringLiteral("#[行号]"));
    sheet->GroupHeader()->PageBreak = true;
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 2);
    for (const int page : {1, 2}) {
        const QStringList texts = pageTexts(page);
        // Two groups of three must both count 1 to 3. Amounts are written as 1.00 to 6.00 and the
        // sums are 6, 15 and 21, so a bare 1 or 3 can only be a row number. A 4 would mean that
        // the count ran on into the next group.
        EXPECT_TRUE(texts.contains(QStringLiteral("1")) && texts.contains(QStringLiteral("3")));
        EXPECT_FALSE(texts.contains(QStringLiteral("0")) || texts.contains(QStringLiteral("4")));
    }
}

TEST_F(PageEngine, GroupsWithoutPageBreakFollowOnTheSamePage)
{
    addRecords(6, {QStringLiteral("甲"), QStringLiteral("乙")});
    buildSheet(true);
    sheet->PrepareReport();
    ASSERT_EQ(sheet->PageCount(), 1);
    const QStringList texts = pageTexts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("6")));  // 1 + 2 + 3
    EXPECT_TRUE(texts.contains(QStringLiteral("15"))); // 4 + 5 + 6
    // The second group has its tail here but no header row with its name; compare the test with
    // page breaks, where 乙 opens page 2.
    EXPECT_EQ(texts.count(QStringLiteral("乙")), 0);
}

TEST_F(PageEngine, PageScopeAggregatesReadThePagesRecords)
{
    addRecords(120, {QStringLiteral("甲")});
    buildSheet(false);
    sheet->AddPageLayoutTail(1);
    setRow(report::PageLayoutTailBand, QStringLiteral("Max(#金额#)"), QStringLiteral("Count(#金额#)"));
    sheet->PrepareReport();
    ASSERT_GE(sheet->PageCount(), 2);
    const int first = sheet->PageRecordCounts.at(0);
    // Amounts equal record numbers, so the largest amount on page 1 is also the number of its
    // records. Detail amounts carry two decimals, so these bare figures come from the tail.
    EXPECT_TRUE(pageTexts(1).contains(QString::number(first)));
    // Page 1 is not the last page, so 120 cannot be a figure of its own records; it covers the
    // whole data set.
    EXPECT_TRUE(pageTexts(1).contains(QStringLiteral("120")));
    // The largest amount on page 2 is the number of the last record there, which is the record
    // counts of both pages added up.
    EXPECT_TRUE(pageTexts(2).contains(QString::number(first + sheet->PageRecordCounts.at(1))));
}

TEST_F(PageEngine, AveragesHalveToEvenAndEmptyScopesShowNothing)
{
    addRecords(2, {QStringLiteral("甲")});
    // Appending left the cursor on the last record, so first goes back before the edit. Each
    // change runs edit, setValue, post.
    data.first();
    data.edit();
    data.fieldByName(QStringLiteral("金额")).setValue(0.00005);
    data.post();
    data.next();
    data.edit();
    data.fieldByName(QStringLiteral("金额")).setValue(0.0);
    data.post();
    buildSheet(false);
    // The last row is the report tail. The reference is used until the end of the test, during
    // which no row is added or removed.
    const TRCReportLine &tail = *sheet->GetRow(sheet->RowCount() - 1);
    // The mean of 0.00005 and 0 is 0.000025, which is too small to show and comes out as 0.
    EXPECT_EQ(sheet->AggregateText(tail, QStringLiteral("Avg(#金额#)"), true), QStringLiteral("0"));
    EXPECT_EQ(sheet->AggregateText(tail, QStringLiteral("Sum(#)"), true), QStringLiteral("0"));
    // No report has been prepared at this point. With false as the last argument the result is an
    // empty text, though the data set holds two records.
    EXPECT_EQ(sheet->AggregateText(tail, QStringLiteral("Max(#金额#)"), false), QString());
    while (!data.isEmpty()) {
        // Each pass removes the first record, so the loop ends when the set is empty. An average
        // over no records is then an empty text, not 0.
        data.first();
        data.deleteRecord();
    }
    EXPECT_EQ(sheet->AggregateText(tail, QStringLiteral("Avg(#金额#)"), true), QString());
}

TEST_F(PageEngine, TwoColumnsHoldEveryRecordOnce)
{
    addRecords(150, {QStringLiteral("甲")});
    buildSheet(false);
    // Only the detail cells are narrowed, to 2 × 150 = 300 per row, so that a second column fits
    // beside the first.
    for (const auto &row : sheet->Rows)
        if (row->BandKind == report::DetailBand)
            for (const auto &cell : row->Cells)
                cell->SetWidth(150);
    sheet->UpdateLayout();
    sheet->DetailGrid()->ColumnCount = 2;
    sheet->DetailGrid()->ColumnGap = 10;
    sheet->PrepareReport();
    EXPECT_EQ(countOnPages(QStringLiteral("员工1")), 1);
    EXPECT_EQ(countOnPages(QStringLiteral("员工150")), 1);
    int records = 0;
    for (const int count : sheet->PageRecordCounts)
        records += count;
    // The sum over the pages would exceed 150 if a record were counted once for each column.
    EXPECT_EQ(records, 150);
    sheet->LoadPageForOutput(1);
    int rightmost = 0;
    for (const auto &row : sheet->PageRows)
        if (row->BandKind == report::DetailBand)
            rightmost = std::max(rightmost, row->Cells.front()->CellRect.Left);
    // The second column starts one row width and one gap to the right of the first: the margin
    // plus 300 plus 10.
    EXPECT_EQ(rightmost, sheet->LeftMargin + 300 + 10);
}

// Each page is read into the rows and cells of the page read before it:
// nothing of that page may show through.
TEST_F(PageEngine, APageReadAfterAnotherKeepsNothingOfIt)
{
    addRecords(120, {QStringLiteral("甲")});
    buildSheet(false);
    sheet->AddReportHeader(1);
    // The report header goes in below the page header at row 0 and above the bands already there,
    // although it is added last; the ASSERT confirms the place.
    const int header = 1;
    ASSERT_EQ(sheet->Rows[header]->BandKind, report::ReportHeaderBand);
    sheet->GetCell(header, 0)->SetText(QStringLiteral("工资清单"));
    sheet->GetCell(header, 0)->GetFont().Bold = true;
    sheet->GetCell(header, 0)->WordWrap = true;
    TRCReportCell &picture = *sheet->GetCell(header, 1);
    picture.Picture = QImage(8, 6, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before use.
    picture.Picture.fill(Qt::red);
    picture.Kind = TRCReportCell::PictureKind;
    sheet->UpdateLayout();
    sheet->PrepareReport();
    ASSERT_GE(sheet->PageCount(), 3);

    // Every cell as drawn and linked, rows by band and place.
    const auto pageAsRead = [this](int page) {
        // Turns the page into texts that outlive it, since the next load reuses the same rows and
        // cells. Besides the look of each cell, the texts record that it links to its own row and
        // its own font.
        sheet->LoadPageForOutput(page);
        QStringList seen;
        for (const auto &row : sheet->PageRows) {
            seen << QStringLiteral("row %1 %2 %3").arg(row->BandKind).arg(row->Top).arg(row->GetHeight());
            for (const auto &cell : row->Cells)
                seen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(cell->Text, cell->Font->Name)
                            .arg(cell->Font->Bold)
                            .arg(cell->WordWrap)
                            .arg(cell->Picture.isNull())
                            .arg(cell->Kind)
                            .arg(cell->Line == row.get() && cell->Font == cell->OwnFont)
                            .arg(cell->CellRect.Right - cell->CellRect.Left);
        }
        return seen;
    };
    // Page 2 is read before page 1 on purpose: this copy cannot hold anything of the title, bold
    // font or picture, so it serves as the measure for the later read.
    const QStringList second = pageAsRead(2);
    const QStringList first = pageAsRead(1);
    // The first page holds the bold, wrapped title and the picture.
    const TRCReportLine &title = *sheet->PageRows[header];
    // Page 1 was the last one read, so PageRows still holds it. These checks make sure there is
    // something that could show through.
    ASSERT_EQ(title.BandKind, report::ReportHeaderBand);
    ASSERT_EQ(title.Cells[0]->Text, QStringLiteral("工资清单"));
    EXPECT_TRUE(title.Cells[0]->Font->Bold);
    EXPECT_TRUE(title.Cells[0]->WordWrap);
    EXPECT_EQ(title.Cells[1]->Picture.size(), QSize(8, 6));
    sheet->ClearSelection();
    // Selection and CurrentCell are pointed at cells of page 1. Loading another page must clear
    // both, or they would refer to cells that now hold different content.
    sheet->Selection.push_back(sheet->PageRows[header]->Cells[0].get());
    sheet->CurrentCell = sheet->PageRows[header]->Cells[1].get();
    // Same page as the first copy, but now read into the cells that have just held the title and
    // the picture.
    EXPECT_EQ(pageAsRead(2), second);
    EXPECT_TRUE(sheet->Selection.empty());
    EXPECT_EQ(sheet->CurrentCell, nullptr);
    EXPECT_EQ(pageAsRead(1), first);
    // One of the two reads follows page 1 and the other follows page 3 itself; the result must not
    // depend on which page was there before.
    EXPECT_EQ(pageAsRead(3), pageAsRead(3));
}

TEST_F(PageEngine, PageStepsStayInsideThePages)
{
    addRecords(120, {QStringLiteral("甲")});
    buildSheet(false);
    sheet->PrepareReport();
    // The sheet is on page 1 after preparing, so a step back has nowhere to go and must leave it
    // there.
    sheet->PriorPage();
    EXPECT_EQ(sheet->CurrentPage, 1);
    // Ten steps are meant to run past the end; they reach the last page as long as there are no
    // more than 11.
    for (int i = 0; i < 10; ++i)
        sheet->NextPage();
    EXPECT_EQ(sheet->CurrentPage, sheet->PageCount());
}

} // namespace
