// What the report commands share: the report rights, the run-time items'
// handlers, the loading of a report with its query and the renewal of that
// query. A report file names its master data set "Main_AdoQuery"; once a
// report has been loaded its query is replaced, unbound from every sheet
// first, so no sheet keeps a data set that is gone.
#include "shell/UNIT_Tablinum.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "store/ReportRecords.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

bool TForm_Tablinum::HasReportRight(int position) const
{
    if (HasFullRights())
        return true;
    // Position 0 reads the first character, as position 1 does.
    const int index = qMax(position, 1) - 1;
    return index < OperatReport.size() && OperatReport[index] == u'1';
}

void TForm_Tablinum::connectReportItem(QAction *item, QMenu *parent)
{
    if (parent == Report_Print)
        connectCommand(item, [this, item] { ReportPrintClick(item); });
    else if (parent == Report_Modify)
        connectCommand(item, [this, item] { ReportModifyClick(item); });
    else if (parent == Report_Rename)
        connectCommand(item, [this, item] { ReportRenameClick(item); });
    else if (parent == Report_Delete)
        connectCommand(item, [this, item] { ReportDeleteClick(item); });
}

bool TForm_Tablinum::loadReportFile(const QString &statement, const QString &name)
{
    using namespace Unit_Initialize;
    const bool history = IsHistoryTableNode() || IsHistoryCollectNode();
    // A history copy's rows and reports lie in the copy, as the grid shows them.
    db::Query &query = *Main_ADOQuery;
    try {
        query.close();
        query.setName(QStringLiteral("Main_AdoQuery"));
        query.setConnectionString(history ? HistoryDbfConnStr : DbfConnStr);
        query.setSQL(statement);
        query.open();
    } catch (const db::Error &) {
        ui::showInformation(QStringLiteral("自定义数据查询条件错误，请检查！"));
        return false;
    }
    if (!GridQuery->sort().isEmpty())
        query.setSort(GridQuery->sort());
    const QString file = ReportRecords::ReportFile(history ? HistoryFolder : CurSystemPath, name);
    if (!QFileInfo::exists(file)) {
        ui::showInformation(QStringLiteral("报表文件并不存在,请检查！"));
        return false;
    }
    RCReportControl1->ClearReport();
    RCReport1->Clear();
    RCReport1->ReportControl = RCReportControl1;
    RCReportControl1->SetMasterDataSet(&query);
    RCReport1->LoadFromFile(file);
    return true;
}

void TForm_Tablinum::RenewReportQuery()
{
    const db::DataSet *used = Main_ADOQuery.get();
    for (TRCReportControl *sheet : findChildren<TRCReportControl *>()) {
        if (sheet->MasterDataSet == used)
            sheet->SetMasterDataSet(nullptr);
        if (sheet->DetailDataSet == used)
            sheet->SetDetailDataSet(nullptr);
    }
    Main_ADOQuery = std::make_unique<db::Query>();
    Main_ADOQuery->setName(QStringLiteral("Main_ADOQuery"));
}
