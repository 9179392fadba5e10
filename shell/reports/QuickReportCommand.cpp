// 快速报表制作: the quick-report dialog over the data or collect table
// selected in the tree, given the window's parts it builds and previews
// with; the report menus are built again when it closes, so a report it
// saved is listed at once.
#include "shell/UNIT_Tablinum.h"

#include "designer/Unit_QuickReport.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/tables/OpenSystemFile.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>

void TForm_Tablinum::Quick_ReportClick()
{
    using namespace Unit_Initialize;
    runLoggedCommand(QStringLiteral("快速报表制作"), [this] {
        const bool dataTable = IsCurrentTableNode();
        if (!dataTable && !IsCurrentCollectNode()) {
            ui::showMessage(QStringLiteral("请先选择一个数据表或汇总表！"), QStringLiteral("提示信息"),
                            ui::Icon::Warning, ui::Button::Ok);
            throw db::Abort();
        }
        quickreport::QuickReportContext context;
        context.gridQuery = GridQuery.get();
        context.reportQuery = Main_ADOQuery.get();
        context.report = RCReport1;
        context.sheet = RCReportControl1;
        context.sourceName = Directory_TreeView->currentItem()->text(0);
        if (dataTable) {
            context.source = quickreport::SourceKind::DataTable;
            context.sourceID = CurTableNumber;
            context.tableNumber = CurTableNumber;
        } else {
            context.source = quickreport::SourceKind::CollectTable;
            context.sourceID = IM->GetCollectTableID(DataConnStr, context.sourceName, CurSystemNumber);
            context.tableNumber = IM->GetCollectSourceTable(DataConnStr, CurSystemNumber, context.sourceID);
        }
        context.writeSystemFile = [] { RewriteOpenSystemFile(GetFileVersionString()); };
        TForm_QuickReport &dialog = renewDialog(Form_QuickReport, std::move(context));
        dialog.Initialize();
        ui::execModal(dialog);
        ClearReportMenus();
        BuildReportMenus(DataConnStr);
    });
}
