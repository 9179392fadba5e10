// The commands of the 数据表 menu that make, change, delete and rename a
// data table and set its two parameters. Making and changing a table is
// the table designer's work (TnDesignLibrary.h); the rest is done here,
// with the removal and the renaming themselves in TableDeletion.h and
// TableRename.h.
//
// Promises:
// - Making, changing and renaming a table first save the shown table's
//   changes (or ask about them) as selecting another table does; a save
//   that cannot write stops the command.
// - A table the designer made joins the tree, the table list and the system
//   file; the table shown before is shown again, since the designer's call
//   closed its query.
// - Deleting asks first and refuses a table that a summary or a report is
//   made from; renaming checks the new name first and never replaces a
//   file. A refusal or a No changes nothing and logs nothing.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/TDMF.h"
#include "formula/unit_QuerThrd.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/DirectoryTreeNodes.h"
#include "shell/tables/OpenSystemFile.h"
#include "shell/tables/TableDeletion.h"
#include "shell/tables/TableRename.h"
#include "shell/tables/TnDesignLibrary.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/tables/Unit_TablePara.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

TnDesignCall designerCall(TForm_Tablinum &window, qint32 mode, const QStringList &functionNames,
                          db::DataSet *&gridDataSet)
{
    TnDesignCall call = TnDesignLibrary::WorkingStateCall(mode);
    call.mainWindow = &window;
    call.functionNames = &functionNames;
    call.directoryTree = window.Directory_TreeView;
    call.gridDataSet = &gridDataSet;
    return call;
}

} // namespace

void TForm_Tablinum::Table_addClick()
{
    using namespace Unit_Initialize;
    runLoggedCommand(QStringLiteral("建立新表"), [this] {
        if (!SaveTableClick())
            throw db::Abort();
        const QStringList functionNames = TDMF::GetFunctionNames(QStringLiteral("所有函数"));
        db::DataSet *gridDataSet = nullptr;
        TnDesignCall call = designerCall(*this, 1, functionNames, gridDataSet);
        const std::optional<QString> answer = TnDesignLibrary::ShowNewTableWindows(call, [&](TnDesignCall &) {
            GridQuery->close();
            Main_DataSource->setDataSet(GridQuery.get());
            gridDataSet = GridQuery.get();
        });
        NewTableName = answer.value_or(QString());
        if (!NewTableName.isEmpty()) {
            IM->AddTableNode(NewTableName);
            RewriteOpenSystemFile(GetFileVersionString());
        }
        if (answer && IsCurrentTableNode() && !CurTableName.isEmpty())
            ShowCurrentTable();
    });
}

void TForm_Tablinum::Table_ModifyClick()
{
    using namespace Unit_Initialize;
    runLoggedCommand(QStringLiteral("修改数据表"), [this] {
        const QStringList functionNames = TDMF::GetFunctionNames(QStringLiteral("所有函数"));
        if (!SaveTableClick())
            throw db::Abort();
        db::DataSet *gridDataSet = Main_DBGrid->DataSet();
        TnDesignCall call = designerCall(*this, 0, functionNames, gridDataSet);
        const std::optional<QString> answer = TnDesignLibrary::ShowNewTableWindows(call);
        if (answer) {
            // Nothing read before the change may be read after it.
            ADOQuery = std::make_unique<db::Query>();
            ADOQuery1 = std::make_unique<db::Query>();
            ADOQuery2 = std::make_unique<db::Query>();
            ADOQuery3 = std::make_unique<db::Query>();
            auto relating = std::make_unique<db::Table>();
            Relating_DataSource->setDataSet(relating.get());
            Relating_ADOTable = std::move(relating);
        }
        if (answer && answer->toLower() == QStringLiteral("modifiedfieldname")) {
            IM->OpenTableFormulas();
            QuerThrd::Create(DataConnStr, CurSystemNumber, CurTableNumber);
        }
        if (IsCurrentTableNode()) {
            Main_DBGrid->Columns().Clear();
            Directory_TreeViewChange();
        }
    });
}

void TForm_Tablinum::Table_DeleteClick()
{
    using namespace Unit_Initialize;
    const QString name = CurTableName;
    if (name.isEmpty())
        return;
    runLoggedCommand(QStringLiteral("删除数据表"), [this, name] {
        const qint32 number = CurTableNumber;
        if (const QString refusal = TableDeletion::DeletionRefusal(DataConnStr, CurSystemNumber, number, name);
            !refusal.isEmpty()) {
            ui::showInformation(refusal);
            throw db::Abort();
        }
        if (ui::showMessage(QStringLiteral("“") + name + QStringLiteral("”表删除后将无法恢复，确实要删除该表吗？"),
                            QStringLiteral("警告信息"), ui::Icon::Question,
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            throw db::Abort();

        TableList.removeOne(name);
        RewriteOpenSystemFile(GetFileVersionString());
        // The table's unsaved changes and row deletions go with it.
        CloseShownTable();
        GridQuery->close();
        Main_DBGrid->SetModified(false);
        std::erase_if(pendingRowDeletions, [number](const PendingRowDeletion &deletion) {
            return deletion.systemNumber == CurSystemNumber && deletion.tableNumber == number;
        });
        CurTableName.clear();
        CurTableNumber = 0;
        TableDeletion::RemoveTable({CurSystemPath, DataConnStr, SysConnStr, CurSystemNumber}, number, name);

        if (IsCurrentTableNode() && Directory_TreeView->currentItem()->text(0) == name) {
            // The selection moves on as the node goes; the node it moves
            // to is shown below, once the node is gone.
            const QSignalBlocker quiet(Directory_TreeView);
            delete Directory_TreeView->currentItem();
            TreeWidgetDirectory::of(*Directory_TreeView).forgetNodes();
        }
        ui::showInformation(QStringLiteral("数据表删除成功！"));
        Directory_TreeViewChange();
    });
}

void TForm_Tablinum::Table_ReNameClick()
{
    using namespace Unit_Initialize;
    if (!IsCurrentTableNode())
        return;
    runLoggedCommand(QStringLiteral("更改数据表名"), [this] {
        QTreeWidgetItem *node = Directory_TreeView->currentItem();
        const QString oldName = node->text(0);
        if (!SaveTableClick())
            throw db::Abort();
        TForm_InputBox &box = renewDialog(Form_InputBox);
        box.setWindowTitle(QStringLiteral("更改数据表名"));
        box.Title_Label->setText(QStringLiteral("请输入表名:"));
        box.InputBox_Edit->setText(oldName);
        box.DigitsOnly = false;
        if (ui::execModal(box) != QDialog::Accepted || box.InputBox_Edit->text() == oldName)
            throw db::Abort();
        const QString newName = box.InputBox_Edit->text();
        if (const QString problem = TableRenameProblem(oldName, newName); !problem.isEmpty()) {
            ui::showMessage(problem, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
            throw db::Abort();
        }

        CloseShownTable();
        GridQuery->close();
        try {
            RenameDataTable(CurTableNumber, oldName, newName, GetFileVersionString());
        } catch (...) {
            // The table kept its old name: it is shown as it was.
            Directory_TreeViewChange();
            throw;
        }
        node->setText(0, newName);
        Directory_TreeViewChange();
    });
}

void TForm_Tablinum::TablePara_SetupClick()
{
    using namespace Unit_Initialize;
    const std::optional<TableParameters> written = ExecuteTablePara(this);
    if (!written)
        return;
    ApplyAutoCalcSum(DataConnStr, CurTableName);
    SetFooterValueTypes();
    ComputeFooterSums();
    Main_DBGrid->viewport()->update();
    Main_DBGrid->SetReadOnly(written->DenyWrite);
    ShowStatus(QStringLiteral("数据表"), CurTableName,
               written->DenyWrite ? QStringLiteral("只读") : QStringLiteral("读写"));
}
