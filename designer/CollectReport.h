// The printable report of a summary table, built in code on a report sheet:
// a title, a date line, one column per report field with its heading, one
// detail row of data fields, a statistics row and a signature row.
//
// Promises:
// - The page is the chosen paper's own size (swapped in landscape) with
//   margins of 10 mm.
// - Column widths are counted in bytes of 10-point 宋体 measured on the
//   current printer's canvas (its resolution); a report narrower than the
//   page is exactly as wide as its columns, a wider one is scaled down, the
//   last column taking what the others leave, so the row fills the width.
//   A summary without rows is sized as one with rows: its columns do not
//   shrink to nothing.
// - The sheet's rows are, in this order: page header, report header, two
//   page-layout header rows (date, headings), the detail row, two
//   page-layout tail rows (statistics, signatures), report tail, page
//   footer.
// Nothing here touches the metadata store or a file: the caller gives plain
// values and saves the sheet.
#pragma once

#include "designer/QuickReportLayout.h"
#include "report/PrinterCatalogue.h"

#include <QString>

#include <vector>

class TRCReportControl;
namespace db {
class DataSet;
}

namespace collectreport {

// The statistic and its cell texts are the quick report's.
using Statistic = quickreport::Statistic;

struct Column {
    QString name;
    int width = 0;        // in characters (bytes)
    bool grouped = false; // a group field, not a summed one
};

struct CollectReport {
    QString title;               // the open system's name
    std::vector<Column> columns; // left to right
    Statistic statistic = Statistic::Sum;
    int fieldCount = 0;          // of the summary table
};

// Paper (none: the sheet's own) and orientation of the sheet, margins 10 mm each.
void SetupReportPage(TRCReportControl &sheet, const report::PaperEntry *paper, bool landscape);

// Pixels per byte of 10-point 宋体 on a canvas of `resolution` dots per inch.
int CharWidth(int resolution);

// Builds the whole report on the sheet (its page already set up) over the
// summary's data set; `charWidth` as CharWidth gives it.
void BuildCollectReport(TRCReportControl &sheet, const CollectReport &report, db::DataSet *master, int charWidth);

} // namespace collectreport
