// Papers of the current printer, the chosen paper and the margin copies.
#include "report/RCPrinterInfo.h"

#include "report/PrinterCatalogue.h"
#include "report/RCReportControl.h"
#include "report/RCVar.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace RCReport {

// Drops the fraction rather than rounding: 210 mm is 793.7 and gives 793, and 297 mm is 1122.5 and
// gives 1122.
int MmToPixels(double millimetres) { return int(std::trunc(96.0 * millimetres / 25.4)); }

bool PrinterInstalled() { return !report::printerCatalogue().printerNames().isEmpty(); }

} // namespace RCReport

namespace {

constexpr int customPaper = 255;

} // namespace

TRCPrinterInfo::TRCPrinterInfo()
{
    // Without a printer the name stays empty, and the other fields keep their zero defaults.
    if (RCReport::PrinterInstalled())
        PrinterName = report::printerCatalogue().currentPrinter();
}

// The getters read the sheet's margins, not the copies kept here, so without a sheet they answer 0
// even after a setter has stored a value.
double TRCPrinterInfo::GetLeftMargin() const { return Sheet ? Sheet->LeftMarginMM : 0; }
double TRCPrinterInfo::GetTopMargin() const { return Sheet ? Sheet->TopMarginMM : 0; }
double TRCPrinterInfo::GetRightMargin() const { return Sheet ? Sheet->RightMarginMM : 0; }
double TRCPrinterInfo::GetBottomMargin() const { return Sheet ? Sheet->BottomMarginMM : 0; }

void TRCPrinterInfo::LoadPapers()
{
    const report::PrinterDescription printer = report::printerCatalogue().describe(PrinterName);
    // The shared tables hold 256 papers; a printer offering more is taken
    // with its first 256 everywhere, so positions stay parallel.
    const int count = std::min<int>(int(printer.papers.size()), RCVar::PaperTableSize);
    // A printer with no paper or just one changes nothing: the shared tables, the lists and the
    // chosen paper stay as they were.
    if (count < 2)
        return;
    // The tables are shared, so entries left by a printer with a longer list have to go before the
    // new ones are written.
    RCVar::PaperCodes.fill(0);
    RCVar::PaperSizes.fill(QPoint());
    for (int i = 0; i < count; ++i) {
        const report::PaperEntry &paper = printer.papers[size_t(i)];
        RCVar::PaperCodes[size_t(i)] = std::uint16_t(paper.code);
        // Sizes are kept in whole tenths of a millimetre, so 215.9 mm becomes 2159; the division
        // by 10.0 below turns them back.
        RCVar::PaperSizes[size_t(i)] = QPoint(int(std::lround(paper.sizeMM.width() * 10)),
                                              int(std::lround(paper.sizeMM.height() * 10)));
        PaperNameList.append(paper.name);
        PaperCodeList.append(QString::number(paper.code));
    }
    const auto positionOf = [&](int code) {
        for (int i = 0; i < count; ++i)
            if (RCVar::PaperCodes[size_t(i)] == code)
                return i;
        return -1;
    };
    // The printer's default paper is preferred and code 9 is the second choice. If neither is
    // among the loaded papers, PaperCode becomes 0 and the page size stays as it was.
    int chosen = positionOf(printer.defaultPaperCode);
    if (chosen < 0)
        chosen = positionOf(9);
    if (chosen < 0) {
        PaperCode = 0;
        return;
    }
    PaperCode = RCVar::PaperCodes[size_t(chosen)];
    const QPoint size = RCVar::PaperSizes[size_t(chosen)];
    // In landscape the sides are swapped: a table entry of 2100 x 2970 gives a page 297 mm wide
    // and 210 mm high.
    PageWidthMM = (printer.defaultLandscape ? size.y() : size.x()) / 10.0;
    PageHeightMM = (printer.defaultLandscape ? size.x() : size.y()) / 10.0;
    updatePixels();
}

void TRCPrinterInfo::SetLeftMargin(double millimetres)
{
    // The copy is stored even without a sheet, while the getter sees the new value only through
    // the sheet.
    LeftMarginMM = millimetres;
    if (Sheet)
        Sheet->SetLeftMarginMM(millimetres);
}

void TRCPrinterInfo::SetTopMargin(double millimetres)
{
    TopMarginMM = millimetres;
    if (Sheet)
        Sheet->SetTopMarginMM(millimetres);
}

void TRCPrinterInfo::SetRightMargin(double millimetres)
{
    RightMarginMM = millimetres;
    if (Sheet)
        Sheet->SetRightMarginMM(millimetres);
}

void TRCPrinterInfo::SetBottomMargin(double millimetres)
{
    BottomMarginMM = millimetres;
    if (Sheet)
        Sheet->SetBottomMarginMM(millimetres);
}

void TRCPrinterInfo::SetPaper(int paperCode)
{
    // Only the code and the job layout are chosen here. Portrait, PageWidthMM and PageHeightMM are
    // read, not set, so the caller has to set them first.
    PaperCode = paperCode;
    const QPageSize::PageSizeId id = QPageSize::id(paperCode);
    // QPageSize describes paper upright and the layout turns it, so a landscape page of 297 x 210
    // mm is handed over as 210 x 297.
    const QSizeF portraitMM = Portrait ? QSizeF(PageWidthMM, PageHeightMM) : QSizeF(PageHeightMM, PageWidthMM);
    // A code that Qt can't map to a standard size is treated like the custom paper and takes its
    // size from the page; ExactMatch keeps it from being replaced by a similar standard size.
    const QPageSize size = paperCode == customPaper || id == QPageSize::Custom
                               ? QPageSize(portraitMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                               : QPageSize(id);
    jobLayout = QPageLayout(size, Portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF());
    updatePixels();
}

void TRCPrinterInfo::updatePixels()
{
    // Has to run after each change of the millimetre sizes, because the pixel sizes are stored and
    // not worked out on reading.
    PageHeightPx = RCReport::MmToPixels(PageHeightMM);
    PageWidthPx = RCReport::MmToPixels(PageWidthMM);
}
