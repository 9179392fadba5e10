// The commands of the report menus' run-time items: print (the preview,
// from which the report is printed or exported), modify (the designer on
// the report), rename and delete. A history copy's reports may be printed
// by whoever has the right to history reports, but not modified, renamed
// or deleted.
#include "shell/UNIT_Tablinum.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/reports/ReportFieldCheck.h"
#include "shell/reports/ReportStatement.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/tables/OpenSystemFile.h"
#include "store/ReportRecords.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

void warn(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
}

// A report without its row has no position a right could be read at: only
// the administrator may rename or delete it.
bool mayChange(const TForm_Tablinum &window, const std::optional<ReportRecords::ReportRow> &row)
{
    return row ? window.HasReportRight(row->position) : window.HasFullRights();
}

} // namespace

// The tool tip, not the item's caption, carries the report name used for the lookup. A history
// report needs full rights or OperatHReport here, and PrintReportByName still checks the right at
// the report's own position; the connection passed on decides which store is searched.
void TForm_Tablinum::ReportPrintClick(const QAction *item)
{
    const QString name = item->toolTip();
    if (IsHistoryTableNode() || IsHistoryCollectNode()) {
        if (!HasFullRights() && !OperatHReport) {
            warn(QStringLiteral("您无权打开此报表！"));
            return;
        }
        PrintReportByName(name, Unit_Initialize::HistoryDataConnStr);
        return;
    }
    PrintReportByName(name, Unit_Initialize::DataConnStr);
}

void TForm_Tablinum::PrintReportByName(const QString &name, const QString &connectionString)
{
    using namespace Unit_Initialize;
    const std::optional<ReportRecords::ReportRow> row = ReportRecords::FindReport(connectionString, CurSystemNumber, name);
    // A report without a row has neither a position to check a right at nor a statement to build,
    // so the command ends silently.
    if (!row)
        return;
    if (!HasReportRight(row->position)) {
        warn(QStringLiteral("您无权打开此报表！"));
        return;
    }
    const QString table = IsHistoryTableNode() ? GetHistoryTableName() : CurTableName;
    // On false loadReportFile has already told the user why and has not bound the query to the
    // sheet, so there is nothing to renew.
    if (!loadReportFile(ReportStatement(connectionString, *row, table), name))
        return;
    // Checked after loading because it needs both the sheet's cells and the opened query's fields;
    // a cell naming a lost field stops the preview.
    if (CheckReportFields(*RCReport1, *Main_ADOQuery))
        RCReport1->Preview();
    else
        ui::showInformation(QStringLiteral("数据表字段已经改变，请重新生成报表！"));
    // Needed after either outcome, since the loaded sheet is bound to Main_ADOQuery. It must
    // follow the preview, which still uses that data.
    RenewReportQuery();
}

// Refusals leave through db::Abort, while a missing row or a failed load simply returns. Fields
// are not checked as they are for printing, so a report whose fields have changed can still be
// opened in the designer.
void TForm_Tablinum::ReportModifyClick(const QAction *item)
{
    const QString name = item->toolTip();
    runLoggedCommand(QStringLiteral("修改报表"), [this, name] {
        using namespace Unit_Initialize;
        if (IsHistoryTableNode() || IsHistoryCollectNode()) {
            warn(QStringLiteral("不得修改历史库的备份报表！"));
            throw db::Abort();
        }
        const std::optional<ReportRecords::ReportRow> row = ReportRecords::FindReport(DataConnStr, CurSystemNumber, name);
        if (!row)
            return;
        if (!HasReportRight(row->position)) {
            warn(QStringLiteral("您无权打开此报表！"));
            throw db::Abort();
        }
        if (!loadReportFile(ReportStatement(DataConnStr, *row, CurTableName), name))
            return;
        RCReport1->Design();
        RenewReportQuery();
    });
}

void TForm_Tablinum::ReportRenameClick(const QAction *item)
{
    using namespace Unit_Initialize;
    const QString name = item->toolTip();
    if (IsHistoryTableNode() || IsHistoryCollectNode()) {
        warn(QStringLiteral("不得重命名历史库的备份报表！"));
        return;
    }
    const std::optional<ReportRecords::ReportRow> row = ReportRecords::FindReport(DataConnStr, CurSystemNumber, name);
    // A missing row does not end the command here: mayChange lets a user with full rights go on
    // without one.
    if (!mayChange(*this, row)) {
        warn(QStringLiteral("您无权重命名此报表！"));
        return;
    }
    TForm_InputBox &box = renewDialog(Form_InputBox);
    box.setWindowTitle(QStringLiteral("更改报表文件名"));
    box.Title_Label->setText(QStringLiteral("请输入报表文件名:"));
    box.InputBox_Edit->setText(name);
    box.DigitsOnly = false;
    if (ui::execModal(box) != QDialog::Accepted)
        return;
    // The problem text and this flag are judged separately: a warning does not rule out that the
    // name was changed, and the system file is rewritten only if it was.
    bool renamed = false;
    const QString problem = ReportRecords::RenameReport(DataConnStr, CurSystemPath, CurSystemNumber, name,
                                                        box.InputBox_Edit->text(), renamed);
    if (!problem.isEmpty())
        warn(problem);
    if (renamed)
        RewriteOpenSystemFile(GetFileVersionString());
    ClearReportMenus();
    BuildReportMenus(DataConnStr);
}

void TForm_Tablinum::ReportDeleteClick(const QAction *item)
{
    const QString name = item->toolTip();
    runLoggedCommand(QStringLiteral("删除报表"), [this, name] {
        using namespace Unit_Initialize;
        if (IsHistoryTableNode() || IsHistoryCollectNode()) {
            warn(QStringLiteral("不得删除历史库的备份报表！"));
            throw db::Abort();
        }
        const std::optional<ReportRecords::ReportRow> row = ReportRecords::FindReport(DataConnStr, CurSystemNumber, name);
        if (!mayChange(*this, row)) {
            warn(QStringLiteral("您无权删除此报表！"));
            throw db::Abort();
        }
        // Anything but an explicit Yes, closing the box included, gives up before the first
        // change.
        if (ui::showMessage(QStringLiteral("“") + name + QStringLiteral("”报表删除后将无法恢复，确实要删除该表吗？"),
                            QStringLiteral("警告信息"), ui::Icon::Question,
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            throw db::Abort();
        // The rows go first, then the system file is rewritten, and the report file is removed
        // last. If that removal fails, the report is already gone from the records and the user is
        // told which file is left.
        ReportRecords::RemoveReportRows(DataConnStr, CurSystemNumber, name);
        RewriteOpenSystemFile(GetFileVersionString());
        const QString file = ReportRecords::ReportFile(CurSystemPath, name);
        // QFile::remove also fails for a file that is not there, so existence is tested first; a
        // report whose file was already missing counts as deleted.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            warn(QStringLiteral("报表文件“%1”无法删除，请检查！").arg(QFileInfo(file).fileName()));
        else
            ui::showInformation(QStringLiteral("报表删除成功！"));
        // Menus are rebuilt even when the file could not be removed, as the rows they list are
        // gone. The handler works on its own copy of the name, so it no longer needs the menu
        // item.
        ClearReportMenus();
        BuildReportMenus(DataConnStr);
    });
}
