// The create, delete, rename, users, password and import commands of the system menu; see
// SystemCommands.h.
#include "shell/system/SystemCommands.h"

#include "shell/system/Form_DeleteSystem.h"
#include "shell/system/Form_ImportSystem.h"
#include "shell/system/Form_NewSystem.h"
#include "shell/system/StoredSystems.h"
#include "shell/system/SystemNameChecks.h"
#include "shell/system/SystemRename.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/users/Unit_SetPassW.h"
#include "shell/users/Unit_UserSet.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

namespace {

// Start time and module wait in Unit_Initialize until writeLog reads them, so each command calls
// this before its dialog opens.
void startLog(const QString &module)
{
    Unit_Initialize::LogStartTime = QDateTime::currentDateTime();
    Unit_Initialize::LogModule = module;
}

void writeLog(SystemCommandWindow &window, const QString &systemName)
{
    Unit_Initialize::LogEndTime = QDateTime::currentDateTime();
    window.WriteSysLog(Unit_Initialize::OperatorName, systemName.isEmpty() ? QStringLiteral(" ") : systemName,
                       Unit_Initialize::LogStartTime, Unit_Initialize::LogEndTime, Unit_Initialize::LogModule);
}

// Runs a dialog of ours modally while its global instance variable names it.
template <typename Dialog>
int showOwnDialog(Dialog &dialog, Dialog *&instance)
{
    instance = &dialog;
    // The dialog belongs to the caller and is destroyed soon after this returns. The guard resets
    // the global pointer even when execModal throws, so it never outlives the dialog.
    const auto forget = qScopeGuard([&instance] { instance = nullptr; });
    return ui::execModal(dialog);
}

} // namespace

namespace SystemCommands {

void CreateSystemClick(SystemCommandWindow &window)
{
    startLog(QStringLiteral("建立新系统"));
    Unit_Initialize::SystemFileVersion = QStringLiteral(TABLINUM_VERSION);
    const auto dialog = std::make_unique<TForm_NewSystem>(window.dialogOwner());
    showOwnDialog(*dialog, Form_NewSystem);
    // Created decides here, not the dialog's result. Returning now leaves the shown table,
    // caption, tree and menus untouched and writes no log row.
    if (!dialog->Created)
        return;

    window.CloseShownTable();
    // The table of the system left behind must not count as selected in the new one.
    Unit_Initialize::CurTableName.clear();
    Unit_Initialize::CurTableNumber = 0;
    window.SetSystemCaption(Unit_Initialize::CurSystemName);
    // By now CurSystemPath is the new system's folder, set while the dialog ran, so the connection
    // string for its tables has to be built again.
    Unit_Initialize::DbfConnStr = TIM().BuildVfpConnectionString(Unit_Initialize::CurSystemPath);
    // The rights belong to one system, so they are loaded for the new one before the menus are set
    // from OperatorRights.
    window.LoadUserRights();
    window.BuildDirectoryTree();
    window.ApplyMenuRights(Unit_Initialize::OperatorRights);
    writeLog(window, Unit_Initialize::CurSystemName);
}

void Delete_SystemClick(SystemCommandWindow &window)
{
    startLog(QStringLiteral("删除系统"));
    const auto dialog = std::make_unique<TForm_DeleteSystem>(window.dialogOwner());
    showOwnDialog(*dialog, Form_DeleteSystem);
    // The result of the dialog is not looked at, so a cancelled deletion is logged too, under the
    // name of the open system.
    writeLog(window, Unit_Initialize::CurSystemName);
}

void SaveClick(SystemCommandWindow &window)
{
    // A copy, because renaming replaces the open system's name while the tree node and the log row
    // still need the old one.
    const QString oldName = Unit_Initialize::CurSystemName;
    if (oldName.isEmpty())
        return;
    startLog(QStringLiteral("系统更名为"));
    const auto box = std::make_unique<TForm_InputBox>(window.dialogOwner());
    box->DigitsOnly = false;
    box->setWindowTitle(QStringLiteral("更改系统名"));
    box->Title_Label->setText(QStringLiteral("请输入系统名:"));
    box->InputBox_Edit->setText(oldName);
    // Cancelling or leaving the name as it was skips the renaming but still reaches the log call.
    // The comparison is case-sensitive, so changing "Sales" to "sales" counts as a new name; the
    // check then lets it through because the system's own number is exempt.
    if (ui::execModal(*box) == QDialog::Accepted && box->InputBox_Edit->text() != oldName) {
        const QString newName = box->InputBox_Edit->text();
        const QString problem = SystemNameProblem(newName, ReadStoredSystems(Unit_Initialize::SysConnStr),
                                                  Unit_Initialize::CurSystemNumber);
        if (!problem.isEmpty()) {
            ui::showMessage(problem, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
            return;
        }
        // Must come before the caption and the tree. If it throws, both keep showing the old name
        // and the log call is not reached.
        RenameOpenSystem(newName);
        window.SetSystemCaption(newName);
        window.RenameSystemNode(oldName, newName);
    }
    writeLog(window, oldName);
}

void User_SetupClick(SystemCommandWindow &window)
{
    startLog(QStringLiteral("用户管理"));
    // The dialog gets the main menu bar as well as its owner, since the rights it edits are
    // granted per menu item.
    const auto dialog = std::make_unique<TForm_UserSet>(window.mainMenu(), window.dialogOwner());
    showOwnDialog(*dialog, Form_UserSet);
    writeLog(window, Unit_Initialize::CurSystemName);
}

void User_SetPasswordClick(SystemCommandWindow &window)
{
    startLog(QStringLiteral("用户修改密码"));
    const auto dialog = std::make_unique<TForm_SetPassw>(window.dialogOwner());
    showOwnDialog(*dialog, Form_SetPassw);
    writeLog(window, Unit_Initialize::CurSystemName);
}

void Import_SystemClick(SystemCommandWindow &window)
{
    startLog(QStringLiteral("系统导入"));
    const auto dialog =
        std::make_unique<TForm_ImportSystem>([&window] { window.Directory_TreeViewChange(); }, window.dialogOwner());
    showOwnDialog(*dialog, Form_ImportSystem);
    writeLog(window, Unit_Initialize::CurSystemName);
}

} // namespace SystemCommands
