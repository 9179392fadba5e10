// See ReportFieldCheck.h.
#include "shell/reports/ReportFieldCheck.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/RCReport.h"
#include "report/RCReportCell.h"
#include "report/RCReportLine.h"

// Walks the sheet row by row and stops at the first field cell the data set cannot resolve. A
// report without a sheet has nothing to contradict the data and passes.
bool CheckReportFields(const TRCReport &report, const db::DataSet &dataSet)
{
    if (!report.ReportControl)
        return true;
    const TRCReportControl &sheet = *report.ReportControl;
    for (int row = 0; row < sheet.RowCount(); ++row) {
        const TRCReportLine &line = *sheet.GetRow(row);
        for (int column = 0; column < line.CellCount(); ++column) {
            const QString &text = line.GetCell(column)->Text;
            // "#Price#" has 7 characters, so mid(1, 5) looks up "Price"; "Total#" lacks the
            // leading mark and is skipped.
            if (!text.startsWith(u'#') || !text.endsWith(u'#'))
                continue;
            // findField ignores ASCII case; "#" alone leaves no name, which no field has.
            if (!dataSet.findField(text.mid(1, text.size() - 2)))
                return false;
        }
    }
    return true;
}
