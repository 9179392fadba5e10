// The main window's commands of recalculation and summaries.
//
// Promises:
// - 数据计算, 设置汇总模式 and 数据汇总 run only while the grid shows a data
//   table of the open system; a calculation works on the table's complete
//   formula list, loaded first when the loader has not handed it over yet.
// - 删除汇总表 refuses a summary table that a report uses, and asks first.
//   Its files go before anything else: one that cannot go stops the
//   deletion with nothing changed. Then its users' rights position and its
//   Collect row go in one transaction, and its entry in the name list, the
//   system file and the tree follow.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/CollectStore.h"
#include "formula/unit_QuerThrd.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/DirectoryTreeNodes.h"
#include "shell/formulas/Unit_CalcExpression.h"
#include "shell/formulas/Unit_SumCalc.h"
#include "shell/formulas/Unit_SumSetup.h"
#include "shell/tables/OpenSystemFile.h"
#include "shell/tables/TableDeletion.h"
#include "store/TIM.h"
#include "store/TableNames.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Whether a file of the table (.dbf or its memo file, the extension in any
// letter case) is still in the folder.
bool tableFileLeft(const QString &folder, const QString &name)
{
    for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const qsizetype dot = file.lastIndexOf(u'.');
        const QString extension = text::asciiLower(file.mid(dot + 1));
        if (dot > 0 && (extension == u"dbf" || extension == u"fpt") && text::equalsIgnoringAsciiCase(file.left(dot), name))
            return true;
    }
    return false;
}

} // namespace

void TForm_Tablinum::connectFormulaCommands()
{
    connectCommand(TablesData_Calculate, [this] { TablesData_CalculateClick(); });
    connectCommand(CollectMode, [this] { CollectModeClick(); });
    connectCommand(Data_Gather, [this] { Data_GatherClick(); });
    connectCommand(Delete_Collect, [this] { Delete_CollectClick(); });
}

void TForm_Tablinum::TablesData_CalculateClick()
{
    if (!IsDataTableShown())
        return;
    runLoggedCommand(QStringLiteral("数据计算"), [this] {
        QuerThrd::EnsureCurrentList();
        Main_DBGrid->SetModified(true);
        const db::Field *key = GridQuery->findField(QStringLiteral("RowID"));
        Unit_Initialize::CurRowID = key && !key->isNull() ? static_cast<qint32>(key->asInteger()) : 0;
        ui::execModal(renewDialog(Form_CalcExpression));
    });
}

void TForm_Tablinum::CollectModeClick()
{
    if (!IsDataTableShown())
        return;
    runLoggedCommand(QStringLiteral("设置汇总模式"), [this] { ui::execModal(renewDialog(Form_SumSetup)); });
}

void TForm_Tablinum::Data_GatherClick()
{
    if (!IsDataTableShown())
        return;
    runLoggedCommand(QStringLiteral("数据汇总"), [this] { ui::execModal(renewDialog(Form_SumCalc)); });
}

void TForm_Tablinum::Delete_CollectClick()
{
    using namespace Unit_Initialize;
    if (!IsCurrentCollectNode())
        return;
    const QString name = GetCurrentCollectName();
    runLoggedCommand(QStringLiteral("删除汇总表"), [this, name] {
        const int collectId = IM->GetCollectTableID(DataConnStr, name, CurSystemNumber);
        if (!db::Connection(DataConnStr)
                 .query(QStringLiteral("select top 1 ReportName from ReportName where SystemNumber = ? and CTableID = ?"),
                        {CurSystemNumber, collectId})
                 .rows.empty()) {
            ui::showInformation(QStringLiteral("与“") + name +
                                QStringLiteral("”汇总表相关的报表正在使用,无法删除该汇总表！"));
            throw db::Abort();
        }
        if (ui::showMessage(QStringLiteral("“") + name + QStringLiteral("”汇总表删除后将无法恢复，确实要删除该汇总表吗？"),
                            QStringLiteral("警告信息"), ui::Icon::Question,
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            throw db::Abort();
        // A name read from the system file reaches the folder only once it
        // is a table name.
        tablenames::CheckTableName(name);

        CloseShownTable();
        GridQuery->close();
        TableDeletion::DeleteTableFiles(CurSystemPath, name);
        if (tableFileLeft(CurSystemPath, name)) {
            ui::showInformation(QStringLiteral("“") + name + QStringLiteral("”汇总表的文件无法删除，请检查！"));
            Directory_TreeViewChange();
            throw db::Abort();
        }
        {
            const db::Connection data(DataConnStr);
            db::Transaction removing(data);
            if (const std::optional<collect::CollectRow> row = collect::CollectRowNamed(DataConnStr, CurSystemNumber, name))
                TableDeletion::RevokeRightsPosition({CurSystemPath, DataConnStr, SysConnStr, CurSystemNumber},
                                                    QStringLiteral("OperatCollect"), row->position);
            data.execute(QStringLiteral("delete from Collect where SystemNumber = ? and CollectTableName = ?"),
                         {CurSystemNumber, name});
            removing.commit();
        }
        CollectList.removeOne(name);
        RewriteOpenSystemFile(GetFileVersionString());
        {
            const QSignalBlocker quiet(Directory_TreeView);
            delete Directory_TreeView->currentItem();
            TreeWidgetDirectory::of(*Directory_TreeView).forgetNodes();
        }
        ui::showInformation(QStringLiteral("汇总表删除成功！"));
        Directory_TreeViewChange();
    });
}
