// The main window's share of the report engine: its report component, the
// hidden sheet that becomes the global sheet, and the data sets report
// files may name (by their component names, which are the members' names).
#include "shell/UNIT_Tablinum.h"

#include "designer/RCExportExcel.h"
#include "designer/DesignerHook.h"

void TForm_Tablinum::createReportEngine()
{
    RCReport1 = new TRCReport(this);
    RCReport1->setObjectName(QStringLiteral("RCReport1"));
    RCReportControl1 = new TRCReportControl(this);
    RCReportControl1->setObjectName(QStringLiteral("RCReportControl1"));
    RCReportControl1->hide();
    RCReport1->ReportControl = RCReportControl1;
    designer::installReportDesigner();
    GridQuery->setName(QStringLiteral("GridQuery"));
    Main_ADOQuery->setName(QStringLiteral("Main_ADOQuery"));
    designer::installExcelExport();
}

std::vector<db::DataSet *> TForm_Tablinum::reportDataSets() const
{
    std::vector<db::DataSet *> sets{GridQuery.get(), Main_ADOQuery.get()};
    if (ResultQuery) {
        ResultQuery->setName(QStringLiteral("ResultQuery"));
        sets.push_back(ResultQuery.get());
    }
    return sets;
}
