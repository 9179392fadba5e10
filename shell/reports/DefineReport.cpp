// 用户自定义报表: the designer on a new report over the selected table of
// the open system. The designer writes the report where the user saves it
// and leaves that path in the main window's sheet; a report saved in the
// system's folder is recorded as it stands, one saved elsewhere is copied
// in first (asking before it replaces a file there). The main window's own
// sheet is empty throughout, so nothing is ever written from it.
#include "shell/UNIT_Tablinum.h"

#include "designer/ReplaceReportFile.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "shell/tables/OpenSystemFile.h"
#include "store/ReportRecords.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void copyInto(const QString &source, const QString &target)
{
    if (!QFile::copy(source, target))
        throw db::Error(QStringLiteral("报表文件“%1”无法复制！").arg(QFileInfo(source).fileName()));
}

// Records the report the designer saved at `saved`; false when nothing was
// recorded (the user declined or was told why).
bool recordDesignedReport(const QString &saved, const ReportRecords::ReportOwner &owner)
{
    using namespace Unit_Initialize;
    const QString name = QFileInfo(saved).completeBaseName();
    std::function<void(const QString &)> write;
    if (!sameFolder(QFileInfo(saved).absolutePath(), CurSystemPath)) {
        ui::showInformation(QStringLiteral("为了便于系统管理，自定义报表将自动保存在目录") + CurSystemPath +
                            QStringLiteral("下！"));
        if (!designer::mayReplaceReportFile(ReportRecords::ReportFile(CurSystemPath, name)))
            return false;
        write = [saved](const QString &path) { copyInto(saved, path); };
    }
    const QString problem = ReportRecords::RecordReport(DataConnStr, CurSystemPath, CurSystemNumber, name, owner, write);
    if (problem.isEmpty())
        return true;
    ui::showMessage(problem, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
    return false;
}

} // namespace

void TForm_Tablinum::Define_ReportClick()
{
    runLoggedCommand(QStringLiteral("用户自定义报表"), [this] {
        using namespace Unit_Initialize;
        const bool collect = IsCurrentCollectNode();
        if (!IsCurrentTableNode() && !collect) {
            ui::showInformation(QStringLiteral("请先选择一个数据表或汇总表！"));
            throw db::Abort();
        }
        ReportRecords::ReportOwner owner{CurTableNumber, {}, {}};
        QString statement = IM->BuildTableQuerySql(DataConnStr, CurTableName, false, {});
        if (collect) {
            const QString collectName = GetCurrentCollectName();
            const int id = IM->GetCollectTableID(DataConnStr, collectName, CurSystemNumber);
            owner = {IM->GetCollectSourceTable(DataConnStr, CurSystemNumber, id), qint64(id), {}};
            statement = QStringLiteral("select * from `%1`").arg(collectName);
        }
        db::Query &query = *Main_ADOQuery;
        query.close();
        query.setName(QStringLiteral("Main_AdoQuery"));
        query.setConnectionString(DbfConnStr);
        query.setSQL(statement);
        query.open();
        query.setSort(GridQuery->sort());

        RCReportControl1->ClearReport();
        RCReportControl1->FileName.clear();
        RCReport1->Clear();
        RCReport1->ReportControl = RCReportControl1;
        RCReportControl1->SetMasterDataSet(&query);
        RCReport1->Design();
        const QString saved = RCReportControl1->FileName;
        RenewReportQuery();

        if (!saved.isEmpty() && recordDesignedReport(saved, owner))
            RewriteOpenSystemFile(GetFileVersionString());
        ClearReportMenus();
        BuildReportMenus(DataConnStr);
    });
}
