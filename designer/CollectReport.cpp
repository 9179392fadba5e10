// The summary report's layout; see CollectReport.h.
#include "designer/CollectReport.h"

#include "report/RCFont.h"
#include "report/RCReportControl.h"

#include <QFont>
#include <QFontMetrics>

#include <cmath>
#include <numeric>
#include <utility>

namespace collectreport {

namespace {

constexpr double marginMM = 10.0;
constexpr int textSize = 10;
constexpr int centred = 1;

// The report's rows by their place on the sheet.
enum SheetRow { Title = 1, DateLine = 2, Headings = 3, Detail = 4, Statistics = 5, Signatures = 6 };

int widthSum(const std::vector<Column> &columns)
{
    return std::accumulate(columns.begin(), columns.end(), 0,
                           [](int sum, const Column &column) { return sum + column.width; });
}

void setCell(TRCReportCell &cell, const QString &text, int size = textSize, bool bold = false)
{
    TRCFont &font = cell.GetFont();
    font.Name = QStringLiteral("宋体");
    font.Size = size;
    font.Bold = bold;
    cell.HAlign = centred;
    cell.VAlign = centred;
    cell.SetText(text);
    cell.CalcHeight();
}

// Rows of equal cells without borders, as the title, date, signature and
// empty rows are made.
TRCReportLine &plainRow(TRCReportControl &sheet, int sheetRow, unsigned char band, int ordinal, int cells)
{
    sheet.GetRow(sheetRow)->ClearBorders();
    sheet.SetRowCells(ordinal, band, cells);
    TRCReportLine &row = *sheet.GetRow(sheetRow);
    row.ClearBorders();
    for (const auto &cell : row.Cells)
        setCell(*cell, QString());
    return row;
}

// The columns' cells of a row with default cells: texts and widths.
template <typename TextOf>
void fillColumns(TRCReportLine &row, const std::vector<Column> &columns, const std::vector<int> &widths, TextOf textOf)
{
    const size_t count = std::min(columns.size(), size_t(row.CellCount()));
    for (size_t i = 0; i < count; ++i) {
        TRCReportCell &cell = *row.GetCell(int(i));
        cell.SetWidth(widths[i]);
        setCell(cell, textOf(i));
    }
}

// Widths of the columns on a usable width: Trunc(width x scale), the last
// one what the others leave, so they add up to the usable width.
std::vector<int> ColumnWidths(int usableWidth, const std::vector<Column> &columns)
{
    std::vector<int> widths;
    const int total = widthSum(columns);
    if (columns.empty() || total <= 0)
        return std::vector<int>(columns.size(), 0);
    const double scale = double(usableWidth) / total;
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        widths.push_back(int(std::trunc(columns[i].width * scale)));
    // What the others leave, counted from their truncated widths: scaling
    // their sum instead would leave a pixel or two of the row unfilled.
    widths.push_back(usableWidth - std::accumulate(widths.begin(), widths.end(), 0));
    return widths;
}

// The text of the statistics row's cell under the column; `firstGroup`
// says whether no group column stands left of it.
QString StatisticText(const Column &column, Statistic statistic, bool firstGroup)
{
    if (column.grouped)
        return firstGroup ? quickreport::totalLabels[int(statistic)] : QString();
    return quickreport::aggregateOf(statistic, column.name);
}

} // namespace

void SetupReportPage(TRCReportControl &sheet, const report::PaperEntry *paper, bool landscape)
{
    TRCPrinterInfo &printer = sheet.PrinterInfo;
    if (paper) {
        double width = paper->sizeMM.width();
        double height = paper->sizeMM.height();
        printer.Portrait = !landscape;
        if (landscape)
            std::swap(width, height);
        printer.PageWidthMM = width;
        printer.PageHeightMM = height;
        printer.SetPaper(paper->code);
    }
    printer.SetLeftMargin(marginMM);
    printer.SetRightMargin(marginMM);
    printer.SetTopMargin(marginMM);
    printer.SetBottomMargin(marginMM);
    sheet.UpdatePageSize();
}

int CharWidth(int resolution)
{
    // The printer canvas draws a point size at its own resolution.
    QFont font = report::platformFont(TRCFont{});
    font.setPixelSize(int(std::lround(textSize * resolution / 72.0)));
    const int measured = QFontMetrics(font).horizontalAdvance(QStringLiteral("岗位工资"));
    return int(std::trunc(double(measured / 8) * 0.75));
}

void BuildCollectReport(TRCReportControl &sheet, const CollectReport &report, db::DataSet *master, int charWidth)
{
    using namespace report;
    sheet.ClearReport();
    sheet.SetMasterDataSet(master);
    sheet.SetDefaultColumns(report.fieldCount > 0 ? report.fieldCount : 8);
    const int content = widthSum(report.columns) * charWidth;
    if (sheet.UsableWidth >= content)
        sheet.UsableWidth = content;
    const std::vector<int> widths = ColumnWidths(sheet.UsableWidth, report.columns);

    sheet.AddPageHeader(1);
    sheet.AddReportHeader(1);
    sheet.AddPageLayoutHeader(2);
    sheet.AddDetailGrid(1);
    sheet.AddPageLayoutTail(2);
    sheet.PageLayoutTail()->PrintOnLastPage = true;
    sheet.AddReportTail(1);
    sheet.AddPageFooter(1);

    plainRow(sheet, 0, PageHeaderBand, 0, 1);
    TRCReportLine &title = plainRow(sheet, Title, ReportHeaderBand, 0, 1);
    setCell(*title.GetCell(0), report.title + QStringLiteral("汇总表"), 16, true);
    title.SetHeight(25);
    sheet.ReportHeader()->RepeatOnEachPage = true;
    TRCReportCell &date = *plainRow(sheet, DateLine, PageLayoutHeaderBand, 0, 3).GetCell(1);
    date.SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    setCell(date, QStringLiteral("制表日期：#[日期]"));

    const auto &columns = report.columns;
    fillColumns(*sheet.GetRow(Headings), columns, widths, [&](size_t i) { return columns[i].name; });
    fillColumns(*sheet.GetRow(Detail), columns, widths,
                [&](size_t i) { return QStringLiteral("#") + columns[i].name + QStringLiteral("#"); });
    bool firstGroup = true;
    fillColumns(*sheet.GetRow(Statistics), columns, widths, [&](size_t i) {
        const QString text = StatisticText(columns[i], report.statistic, firstGroup);
        firstGroup = firstGroup && !columns[i].grouped;
        return text;
    });

    TRCReportLine &signatures = plainRow(sheet, Signatures, PageLayoutTailBand, 1, 3);
    const QString signers[] = {QStringLiteral("负责人："), QStringLiteral("复核："), QStringLiteral("制表人：")};
    for (int i = 0; i < 3; ++i)
        setCell(*signatures.GetCell(i), signers[i]);
    plainRow(sheet, Signatures + 1, ReportTailBand, 0, 1);
    plainRow(sheet, Signatures + 2, PageFooterBand, 0, 3);
    sheet.UpdateLayout();
}

} // namespace collectreport
