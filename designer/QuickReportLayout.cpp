// Builds the two styles of quick report on a sheet; see QuickReportLayout.h.
//
// Rows are laid out band by band in the sheet's band order; a row "without
// borders" has every border of every cell off. Every row, serial column
// included, is exactly the usable width wide, so the columns of all rows
// line up and the page holds them.
#include "designer/QuickReportLayout.h"

#include "report/PrinterCatalogue.h"
#include "report/RCReportControl.h"

#include <QFontMetrics>

#include <cmath>
#include <numeric>
#include <stdexcept>

namespace quickreport {

// Measures half the width of one full-width character in the current printer's pixels, the unit in
// which columnWidths scales its columns. Without a printer it returns 0, which columnWidths
// answers by using the whole usable width.
int HalfCharWidth(const QString &fontName, int pointSize)
{
    const report::PrinterCatalogue &catalogue = report::printerCatalogue();
    const QString printer = catalogue.currentPrinter();
    if (printer.isEmpty())
        return 0;
    TRCFont record;
    record.Name = fontName;
    record.Size = pointSize;
    QFont font = report::platformFont(record);
    // A point is 1/72 inch, so size 9 at 600 dots per inch is 75 pixels. Setting pixels avoids the
    // screen's resolution, and at least 1 is needed because Qt refuses a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * catalogue.describe(printer).resolution / 72.0))));
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("宽")) / 2;
}

// Shares the width out by units, with 6 for the serial column. With a usable width of 1000, a half
// character of 10 and fields of 10 and 20 units, the 36 units need 360, giving 60, 100 and 200.
ColumnWidths columnWidths(int usableWidth, int halfCharWidth, bool serialColumn, const std::vector<PrintedField> &fields)
{
    const int serialUnits = serialColumn ? 6 : 0;
    const int units = std::accumulate(fields.begin(), fields.end(), serialUnits,
                                      [](int sum, const PrintedField &field) { return sum + field.units; });
    ColumnWidths widths;
    widths.usable = std::min(usableWidth, units * halfCharWidth);
    // A half character width of 0 or a lack of columns would leave no width at all, so the full
    // usable width is taken.
    if (widths.usable <= 0 || units == 0)
        widths.usable = usableWidth;
    const double perUnit = units > 0 ? double(widths.usable) / units : 0;
    widths.serial = int(serialUnits * perUnit);
    int used = widths.serial;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Widths are cut to whole pixels and the last field takes what is left. For 100 pixels
        // over 6, 7 and 10 units the columns are 26, 30 and 44; cutting the last as well would
        // give 43 and lose a pixel.
        const int width = i + 1 == fields.size() ? widths.usable - used : int(fields[i].units * perUnit);
        widths.fields.push_back(width);
        used += width;
    }
    return widths;
}

QString aggregateOf(Statistic statistic, const QString &field)
{
    // Indexed by the number of the statistic, so this list and the label lists have to keep the
    // order of the enum. For a field F the first entry gives Sum(#F#).
    static const QStringList functions = {QStringLiteral("Sum"), QStringLiteral("Avg"), QStringLiteral("Min"),
                                          QStringLiteral("Max")};
    return functions[int(statistic)] + QStringLiteral("(#") + field + QStringLiteral("#)");
}

const QStringList totalLabels = {QStringLiteral("合计"), QStringLiteral("平均"), QStringLiteral("最小"),
                                 QStringLiteral("最大")};

namespace {

using report::BandKind;

// The statistic labels of the other kinds of row, by statistic.
const QStringList groupLabels = {QStringLiteral("小计"), QStringLiteral("平均"), QStringLiteral("最小"),
                                 QStringLiteral("最大")};
const QStringList stripGroupLabels = {QStringLiteral("本组小计"), QStringLiteral("本组平均"),
                                      QStringLiteral("本组最小"), QStringLiteral("本组最大")};
const QStringList stripPageLabels = {QStringLiteral("本页小计"), QStringLiteral("本页平均"),
                                     QStringLiteral("本页最小"), QStringLiteral("本页最大")};

// The numbers are stored directly in a cell's HAlign, so they must not be renumbered.
enum Align : unsigned char { Left = 0, Centre = 1, Right = 2 };

// A label followed by its colon: the default texts (填报单位：, 制表日期：)
// bring their own, and a label left empty gets none, so no cell ever shows
// "：：" or a colon alone.
QString labelled(const QString &text)
{
    if (text.isEmpty() || text.endsWith(u'：') || text.endsWith(u':'))
        return text;
    return text + u'：';
}

// Fills the sheet in one of two styles. grid and strip first add the bands with their row counts
// and then fill the rows through row, so a count and the rows filled have to agree. The sheet,
// choices and widths are held by reference and must outlive the builder; r is the common row
// height in pixels.
class Builder {
public:
    Builder(TRCReportControl &sheet, const ReportChoices &choices, const ColumnWidths &widths)
        : sheet(sheet), c(choices), w(widths), r(int(std::lround(sheet.MmToPixels(choices.rowHeightMM))))
    {
    }

    void grid()
    {
        // The title moves into the group header only when groups exist; otherwise it gets a report
        // header of its own, whatever repeatTitle says.
        const bool titleInGroup = c.grouping && c.repeatTitle;
        sheet.AddPageHeader(1);
        if (!titleInGroup)
            sheet.AddReportHeader(1);
        if (!c.grouping)
            sheet.AddPageLayoutHeader(2);
        else
            sheet.AddGroupHeader(titleInGroup ? 4 : 3);
        sheet.AddDetailGrid(1);
        if (c.grouping) {
            sheet.AddGroupTail(1);
            sheet.AddTotalTail(1);
        }
        sheet.AddReportTail(1);
        sheet.AddPageFooter(1);

        pageHeader();
        if (!titleInGroup) {
            titleRow(BandKind::ReportHeaderBand, 0, 25);
            // Here the title is in no group, so this flag is what brings it back on later pages.
            sheet.ReportHeader()->RepeatOnEachPage = true;
        }
        if (!c.grouping) {
            infoRow(BandKind::PageLayoutHeaderBand, 0, false);
            fieldRow(BandKind::PageLayoutHeaderBand, 1, namesOfFields(), QStringLiteral("序号"), true);
        } else {
            TRCGroupHeader &group = *sheet.GroupHeader();
            group.GroupField = c.groupField;
            group.PageBreak = c.newPagePerGroup;
            group.Leading = true;
            // Counts the rows as they are filled, so the column titles land in row 2, or in row 3
            // below a repeated title.
            int at = 0;
            if (titleInGroup)
                titleRow(BandKind::GroupHeaderBand, at++, r);
            groupCaption(at++);
            infoRow(BandKind::GroupHeaderBand, at++, true);
            fieldRow(BandKind::GroupHeaderBand, at, namesOfFields(), QStringLiteral("序号"), true);
        }
        fieldRow(BandKind::DetailBand, 0, valuesOfFields(), serialVariable(), true);
        if (c.grouping) {
            statisticRow(BandKind::GroupTailBand, 0, groupLabels, true);
            statisticRow(BandKind::TotalTailBand, 0, totalLabels, true);
        }
        statisticRow(BandKind::ReportTailBand, 0, totalLabels, true);
        footer(true);
    }

    // The strip prints names and values for each record instead of one heading, so its detail band
    // has three rows: names, values and a spacer.
    void strip()
    {
        sheet.AddPageHeader(1);
        if (c.grouping)
            sheet.AddGroupHeader(1);
        sheet.AddDetailGrid(3);
        // Piece statistics go under each group, or under each page when there are no groups.
        // Without them neither this band nor the report tail is added, and block is not used.
        const BandKind block = c.grouping ? BandKind::GroupTailBand : BandKind::PageLayoutTailBand;
        if (c.pieceStatistics) {
            if (c.grouping)
                sheet.AddGroupTail(2);
            else
                sheet.AddPageLayoutTail(2);
            sheet.AddReportTail(2);
        }
        sheet.AddPageFooter(1);

        pageHeader();
        if (c.grouping) {
            sheet.GroupHeader()->GroupField = c.groupField;
            // The strip does not start a new page per group, even when newPagePerGroup is chosen.
            sheet.GroupHeader()->PageBreak = false;
            groupCaption(0);
        }
        fieldRow(BandKind::DetailBand, 0, namesOfFields(), QStringLiteral("序号"), false);
        fieldRow(BandKind::DetailBand, 1, valuesOfFields(), serialVariable(), false);
        // One empty text per field, so the spacer row gets the same column widths as the rows
        // above it; its borders are then turned off.
        fieldRow(BandKind::DetailBand, 2, QStringList(QList<QString>(qsizetype(c.fields.size()))), QString(), false);
        row(BandKind::DetailBand, 2)->ClearBorders();
        if (c.pieceStatistics) {
            if (block == BandKind::PageLayoutTailBand)
                sheet.PageLayoutTail()->PrintOnLastPage = true;
            stripStatistics(block, c.grouping ? stripGroupLabels : stripPageLabels);
            stripStatistics(BandKind::ReportTailBand, totalLabels);
        }
        footer(false);
    }

private:
    TRCReportLine *row(BandKind band, int ordinal) const
    {
        // The ordinal counts down only on rows of the wanted band, as the band is tested first.
        // For ordinal 1 the first match lowers it to 0 and the second is returned. The sheet keeps
        // ownership of the row.
        for (const auto &candidate : sheet.Rows)
            if (candidate->BandKind == band && ordinal-- == 0)
                return candidate.get();
        throw std::logic_error("quick report: a band lacks the row it was made with");
    }
    // Sets text, font name, size and alignment, but leaves bold and underline alone, so titleRow
    // sets those itself.
    void style(TRCReportCell &cell, const QString &text, Align align, bool header = false) const
    {
        cell.SetText(text);
        TRCFont &font = cell.GetFont();
        font.Name = header ? c.headerFont : c.gridFont;
        font.Size = header ? c.headerSize : c.gridSize;
        cell.HAlign = align;
        cell.VAlign = 1;
    }
    // A row of one or three equal cells without borders.
    TRCReportLine &plainRow(BandKind band, int ordinal, int cells, int height)
    {
        // The number of cells is set before they are visited, so that all of them, also those that
        // stay empty, get the grid font.
        sheet.SetRowCells(ordinal, band, cells);
        TRCReportLine &line = *row(band, ordinal);
        line.SetHeight(height);
        line.ClearBorders();
        for (const auto &cell : line.Cells) {
            TRCFont &font = cell->GetFont();
            font.Name = c.gridFont;
            font.Size = c.gridSize;
        }
        return line;
    }
    void pageHeader()
    {
        TRCReportLine &line = plainRow(BandKind::PageHeaderBand, 0, 3, r);
        // Page number and page count are variables in the right-hand cell. When they are off the
        // row remains, with no text.
        if (c.pageNumber)
            line.GetCell(2)->SetText(QStringLiteral("#[页码]/#[总页数]"));
    }
    void titleRow(BandKind band, int ordinal, int height)
    {
        TRCReportCell &cell = *plainRow(band, ordinal, 1, height).GetCell(0);
        style(cell, c.title, Centre, true);
        cell.GetFont().Bold = true;
        cell.GetFont().Underline = c.underlineTitle;
    }
    void groupCaption(int ordinal)
    {
        // The engine fills in a field only where it is a cell's whole text,
        // so the group's value has a cell of its own beside its caption.
        TRCReportLine &line = plainRow(BandKind::GroupHeaderBand, ordinal, 3, r);
        style(*line.GetCell(0), c.groupCaption, Left);
        style(*line.GetCell(1), u'#' + c.groupField + u'#', Left);
    }
    // The line above the column titles: heading the page it shows the texts
    // as typed; heading a group it gives every text that is not empty its
    // colon.
    void infoRow(BandKind band, int ordinal, bool group)
    {
        TRCReportLine &line = plainRow(band, ordinal, 3, r);
        style(*line.GetCell(0), group ? labelled(c.headerLeft) : c.headerLeft, Left);
        style(*line.GetCell(2), group ? labelled(c.headerRight) : c.headerRight, Right);
        TRCReportCell &date = *line.GetCell(1);
        // fixedForms and formats share the index dateFormat but not the notation: QDate writes the
        // month as M, the cell's display format as mm. A new form has to be added to both lists at
        // the same place.
        const QString prefix = group ? labelled(c.headerMiddle) : c.headerMiddle;
        static const QStringList fixedForms = {QStringLiteral("yyyy年M月d日"), QStringLiteral("yyyy年M月"),
                                               QStringLiteral("yyyy年"), QStringLiteral("yyyy-M-d"),
                                               QStringLiteral("yyyy-M")};
        static const QStringList formats = {QStringLiteral("yyyy年mm月dd日"), QStringLiteral("yyyy年mm月"),
                                            QStringLiteral("yyyy年"), QStringLiteral("yyyy-mm-dd"),
                                            QStringLiteral("yyyy-mm")};
        const bool formatted = c.dateFormat >= 0 && c.dateFormat < formats.size();
        // A fixed date is written as text while the report is built: form 0 turns 5 March 2024
        // into 2024年3月5日. Otherwise the cell holds the date variable. A dateFormat outside the
        // list shows only the prefix, or leaves the variable without a display format.
        if (c.fixedDate) {
            style(date, formatted ? prefix + c.date.toString(fixedForms[c.dateFormat]) : prefix, Centre);
        } else {
            style(date, prefix + QStringLiteral("#[日期]"), Centre);
            if (formatted)
                date.SetDisplayFormat(formats[c.dateFormat]);
        }
    }
    QStringList namesOfFields() const
    {
        QStringList names;
        for (const PrintedField &field : c.fields)
            names << field.name;
        return names;
    }
    QStringList valuesOfFields() const
    {
        QStringList values;
        for (const PrintedField &field : c.fields)
            values << u'#' + field.name + u'#';
        return values;
    }
    QString serialVariable() const
    {
        // The row number is used only when groups exist and the serial restarts with each; all
        // other reports use the record number.
        return c.grouping && c.serialRestartsPerGroup ? QStringLiteral("#[行号]") : QStringLiteral("#[记录号]");
    }
    // A row of columns: the serial cell (when on) and one cell per field.
    // The grid style's titles and values keep the serial cell's own look.
    TRCReportLine &fieldRow(BandKind band, int ordinal, const QStringList &texts, const QString &serialText,
                            bool serialKeepsDefaults)
    {
        // Does not set the number of cells, so it relies on the default columns chosen in
        // buildQuickReport. texts may not be longer than the field list, because w.fields is read
        // at the same index.
        TRCReportLine &line = *row(band, ordinal);
        line.SetHeight(r);
        int at = 0;
        // Without a serial column serialText is dropped and the first field moves to cell 0.
        if (c.serialColumn) {
            TRCReportCell &serial = *line.GetCell(at++);
            if (serialKeepsDefaults)
                serial.SetText(serialText);
            else
                style(serial, serialText, Centre);
            serial.SetWidth(w.serial);
        }
        for (int i = 0; i < texts.size(); ++i) {
            TRCReportCell &cell = *line.GetCell(at++);
            style(cell, texts[i], Centre);
            cell.SetWidth(w.fields[i]);
        }
        return line;
    }
    QStringList aggregates() const
    {
        QStringList texts;
        for (const PrintedField &field : c.fields)
            texts << (field.statistics ? aggregateOf(c.statistic, field.name) : QString());
        return texts;
    }
    // Without a serial column the label takes the first field's cell: in
    // the grid style over its aggregate, in the strip only when it has none.
    void statisticRow(BandKind band, int ordinal, const QStringList &labels, bool labelWins)
    {
        // With a serial column the label goes into the serial cell through fieldRow. Without one,
        // front needs at least one field. In the grid style a first field with Sum(#F#) then shows
        // 合计 instead.
        QStringList texts = aggregates();
        const QString label = labels[int(c.statistic)];
        if (!c.serialColumn && (labelWins || texts.front().isEmpty()))
            texts.front() = label;
        fieldRow(band, ordinal, texts, label, false);
    }
    void stripStatistics(BandKind band, const QStringList &labels)
    {
        // Repeats the field names above the figures, which is why the strip adds its statistics
        // bands with two rows.
        fieldRow(band, 0, namesOfFields(), QStringLiteral("序号"), true);
        statisticRow(band, 1, labels, false);
    }
    void footer(bool withTexts)
    {
        TRCReportLine &line = plainRow(BandKind::PageFooterBand, 0, 3, r);
        // The strip keeps the footer row but leaves it without text.
        if (!withTexts)
            return;
        const QString *texts[] = {&c.footerLeft, &c.footerMiddle, &c.footerRight};
        const Align aligns[] = {Left, Centre, Right};
        for (int i = 0; i < 3; ++i)
            style(*line.GetCell(i), labelled(*texts[i]), aligns[i]);
    }

    TRCReportControl &sheet;
    const ReportChoices &c;
    const ColumnWidths &w;
    const int r;
};

} // namespace

// Replaces whatever the sheet held. Without a serial column and with statistics rows, choices must
// name at least one field.
void buildQuickReport(TRCReportControl &sheet, const ReportChoices &choices, const ColumnWidths &widths)
{
    sheet.ClearReport();
    sheet.UsableWidth = widths.usable;
    const int columns = int(choices.fields.size()) + (choices.serialColumn ? 1 : 0);
    // Has to come before the bands are added: the rows that fieldRow fills take their cell count
    // from here, one per field plus the serial column.
    sheet.SetDefaultColumns(columns);
    Builder builder(sheet, choices, widths);
    if (choices.gridStyle)
        builder.grid();
    else
        builder.strip();
    // Runs last, once all texts, heights and widths are set.
    sheet.UpdateLayout();
}

} // namespace quickreport
