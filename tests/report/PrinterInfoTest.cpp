// Papers taken from the printer, the paper a report chooses, and the
// millimetre conversion.
#include "ReportFixture.h"

#include "report/RCVar.h"
#include "tests/support/CaseNames.h"

#include <QPageSize>

namespace {

using report::PaperEntry;
using report::PrinterDescription;

// The default code is stored without checking that the list has it, so a case can ask for a
// missing paper, such as 70.
PrinterDescription printerWith(std::vector<PaperEntry> papers, int defaultCode, bool landscape = false)
{
    PrinterDescription printer;
    printer.name = QStringLiteral("P");
    printer.papers = std::move(papers);
    printer.defaultPaperCode = defaultCode;
    printer.defaultLandscape = landscape;
    return printer;
}

const PaperEntry a4{QStringLiteral("A4"), 9, {210, 297}};
const PaperEntry a5{QStringLiteral("A5"), 11, {148, 210}};
const PaperEntry letter{QStringLiteral("Letter"), 1, {215.9, 279.4}};

// The sides are those expected after a landscape swap, and listed is the expected length of the
// name list and of the code list.
struct PaperCase {
    const char *name;
    PrinterDescription printer;
    int code;
    double widthMM;
    double heightMM;
    int listed;
};

void PrintTo(const PaperCase &c, std::ostream *out) { *out << c.name; }

class LoadPapers : public testing::TestWithParam<PaperCase> {};

TEST_P(LoadPapers, TakesTheDefaultPaperOrA4)
{
    const PaperCase &c = GetParam();
    reporttest::PrintersScope printers({c.printer});
    TRCPrinterInfo info;
    info.LoadPapers();
    EXPECT_EQ(info.PaperCode, c.code);
    EXPECT_DOUBLE_EQ(info.PageWidthMM, c.widthMM);
    EXPECT_DOUBLE_EQ(info.PageHeightMM, c.heightMM);
    EXPECT_EQ(info.PageWidthPx, RCReport::MmToPixels(c.widthMM));
    EXPECT_EQ(info.PaperNameList.size(), c.listed);
    EXPECT_EQ(info.PaperCodeList.size(), c.listed);
    // A landscape default shows in the swapped sides alone: 297 by 210 is still loaded with
    // Portrait set.
    EXPECT_TRUE(info.Portrait);
}

// A4 comes last, behind count other papers. With 300 it sits at position 300, past the 256 entries
// that are kept, so the default code 9 finds no match and the size stays 0.
std::vector<PaperEntry> manyPapers(int count)
{
    std::vector<PaperEntry> papers;
    for (int i = 0; i < count; ++i)
        papers.push_back({QStringLiteral("纸%1").arg(i), 300 + i, {100, 200}});
    papers.push_back(a4);
    return papers;
}

INSTANTIATE_TEST_SUITE_P(
    Printers, LoadPapers,
    testing::Values(PaperCase{"DefaultListed", printerWith({a4, a5, letter}, 11), 11, 148, 210, 3},
                    PaperCase{"DefaultMissingTakesA4", printerWith({letter, a4}, 70), 9, 210, 297, 2},
                    PaperCase{"NeitherListed", printerWith({letter, a5}, 70), 0, 0, 0, 2},
                    PaperCase{"OnePaperTakesNothing", printerWith({a4}, 9), 0, 0, 0, 0},
                    PaperCase{"LandscapeSwapsSides", printerWith({a4, a5}, 9, true), 9, 297, 210, 2},
                    PaperCase{"PastTheTableDropped", printerWith(manyPapers(300), 9), 0, 0, 0, 256}),
    casenames::CaseName());

TEST(PaperTables, HoldCodesAndSizesAtTheListPositions)
{
    reporttest::PrintersScope printers({printerWith({letter, a4}, 9)});
    TRCPrinterInfo info;
    info.LoadPapers();
    EXPECT_EQ(RCVar::PaperCodes[1], 9);
    // Sizes are in tenths of a millimetre, so 210 by 297 becomes 2100 by 2970. The entry behind
    // the last paper has code 0.
    EXPECT_EQ(RCVar::PaperSizes[1], QPoint(2100, 2970));
    EXPECT_EQ(RCVar::PaperCodes[2], 0);
    EXPECT_EQ(info.PaperCodeList.at(1), QStringLiteral("9"));
}

// At 25.4 mm to the inch, 20 mm is 75.59 pixels and 297 mm is 1122.52; both lose their fraction,
// where rounding would give 76 and 1123.
TEST(MmToPixels, TruncatesAt96PixelsPerInch)
{
    EXPECT_EQ(RCReport::MmToPixels(20), 75);
    EXPECT_EQ(RCReport::MmToPixels(210), 793);
    EXPECT_EQ(RCReport::MmToPixels(297), 1122);
}

TEST(SetPaper, GivesTheNextJobItsPaperAndOrientation)
{
    reporttest::PrintersScope printers;
    TRCPrinterInfo info;
    info.PageWidthMM = 100;
    info.PageHeightMM = 150;
    // For code 255 the page size comes from the two millimetre fields, so they are set before the
    // call.
    info.SetPaper(255);
    EXPECT_EQ(info.nextJobLayout().pageSize().size(QPageSize::Millimeter), QSizeF(100, 150));
    EXPECT_EQ(info.PageHeightPx, RCReport::MmToPixels(150));

    info.Portrait = false;
    info.PageWidthMM = 297;
    info.PageHeightMM = 210;
    info.SetPaper(9);
    EXPECT_EQ(info.nextJobLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(info.nextJobLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(info.PageWidthPx, 1122);
}

TEST(PrinterInstalled, FollowsTheCatalogue)
{
    {
        // The empty list is passed explicitly because the default argument installs an A4 printer.
        // The inner block ends the scope, so the last check sees the previous catalogue again.
        reporttest::PrintersScope none(std::vector<report::PrinterDescription>{});
        EXPECT_FALSE(RCReport::PrinterInstalled());
        TRCReportControl sheet;
        EXPECT_EQ(sheet.PageWidth, 768);
        EXPECT_EQ(sheet.PageHeight, 1058);
    }
    EXPECT_TRUE(report::printerCatalogue().printerNames().contains(report::pdfPrinterName()));
}

} // namespace
