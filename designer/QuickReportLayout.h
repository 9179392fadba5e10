// The sheet of a quick report, built from the choices of the quick-report
// dialog in one of two styles: the grid (title, header line with the date,
// column titles, one row per record, statistic rows, signature footer) and
// the wage strip (each record a block of titles, values and a spacer row).
//
// Everything here works on plain values and the sheet it is given, so the
// layout can be checked without the dialog. Widths are page pixels; a width
// unit is half the width of 宽 in the grid font on the printer's canvas.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TRCReportControl;

namespace quickreport {

enum class Statistic { Sum, Avg, Min, Max };

struct PrintedField {
    QString name;
    int units = 10;
    bool statistics = false;
};

struct ReportChoices {
    bool gridStyle = true;
    bool serialColumn = false;
    bool pageNumber = false;
    bool pieceStatistics = false;
    QString title;
    bool underlineTitle = false;
    bool repeatTitle = false;
    QString headerFont = QStringLiteral("宋体");
    int headerSize = 16;
    QString gridFont = QStringLiteral("宋体");
    int gridSize = 10;
    int rowHeightMM = 5;
    QString headerLeft, headerMiddle, headerRight;
    int dateFormat = 0; // position in the date-format list; -1 none
    bool fixedDate = false;
    QDate date;
    QString footerLeft, footerMiddle, footerRight;
    bool grouping = false;
    QString groupField;
    bool newPagePerGroup = true;
    bool serialRestartsPerGroup = false;
    QString groupCaption;
    Statistic statistic = Statistic::Sum;
    std::vector<PrintedField> fields;
};

struct ColumnWidths {
    int usable = 0; // the sheet's usable width afterwards
    int serial = 0;
    std::vector<int> fields;
};

// Half the width of 宽 in the font on the current printer's canvas (printer
// pixels); 0 without a printer.
int HalfCharWidth(const QString &fontName, int pointSize);

// U shrinks to the needed width when the page is wider; the last column
// takes what the others leave.
ColumnWidths columnWidths(int usableWidth, int halfCharWidth, bool serialColumn, const std::vector<PrintedField> &fields);

// The text of a statistic cell over the field: Sum(#field#) and the like.
QString aggregateOf(Statistic statistic, const QString &field);

// The label of a statistic row over all records, by statistic.
extern const QStringList totalLabels;

// Empties the sheet, builds the report in the chosen style with these
// widths and lays it out.
void buildQuickReport(TRCReportControl &sheet, const ReportChoices &choices, const ColumnWidths &widths);

} // namespace quickreport
