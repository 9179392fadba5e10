// The main window's own commands: quitting, showing or hiding the tool bar,
// the system parameters, the log, the calculator, the about box, the help
// file and the product's home page. Each command is connected to its item
// (and tool button) here, once.
#include "shell/UNIT_Tablinum.h"

#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_About.h"
#include "shell/system/Unit_Calc.h"
#include "shell/system/Unit_SysLog.h"
#include "shell/system/Unit_SystemPara.h"
#include "store/ProgramSettings.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QUrl>

// Each lambda captures only the window and calls its handler when the command is triggered, so the
// handlers work on the window's state at that moment, not on its state at connection time.
void TForm_Tablinum::connectCommands()
{
    connectCommand(Quit, [this] { QuitClick(); });
    connectCommand(Format_Command, [this] { Format_CommandClick(); });
    connectCommand(Tablinum_Help, [this] { Tablinum_HelpClick(); });
    connectCommand(Software_Home, [this] { Software_HomeClick(); });
    connectCommand(SysParm_Setup, [this] { SysParm_SetupClick(); });
    connectCommand(System_Log, [this] { System_LogClick(); });
    connectCommand(Calculator, [this] { CalculatorClick(); });
    connectCommand(About_Tablinum, [this] { About_TablinumClick(); });
    connectCommand(Open, [this] { OpenClick(); });
    connectCommand(CreateSystem, [this] { CreateSystemClick(); });
    connectCommand(Delete_System, [this] { Delete_SystemClick(); });
    connectCommand(Save, [this] { SaveClick(); });
    connectCommand(User_Setup, [this] { User_SetupClick(); });
    connectCommand(User_SetPassword, [this] { User_SetPasswordClick(); });
    connectCommand(Import_System, [this] { Import_SystemClick(); });
    // The result of SaveTableClick is dropped here; Data_ImportClick calls the same method and
    // stops when it returns false.
    connectCommand(SaveTable, [this] { SaveTableClick(); });
    connectCommand(Row_Append, [this] { Row_AppendClick(); });
    connectCommand(Row_Insert, [this] { Row_InsertClick(); });
    connectCommand(Row_Delete, [this] { Row_DeleteClick(); });
    connectCommand(Show_AllRow, [this] { Show_AllRowClick(); });
    connectCommand(Table_add, [this] { Table_addClick(); });
    connectCommand(Table_Modify, [this] { Table_ModifyClick(); });
    connectCommand(Table_Delete, [this] { Table_DeleteClick(); });
    connectCommand(Table_ReName, [this] { Table_ReNameClick(); });
    connectCommand(TablePara_Setup, [this] { TablePara_SetupClick(); });
    connectCommand(Frozen_Col, [this] { Frozen_ColClick(); });
    connectCommand(Cancel_Frozen, [this] { Cancel_FrozenClick(); });
    connectCommand(ColTitle_Setup, [this] { ColTitle_SetupClick(); });
    connectCommand(EditPicture, [this] { EditPictureClick(); });
    connectCommand(FieldTable_Setup, [this] { FieldTable_SetupClick(); });
    connectCommand(DeleteFieldTable, [this] { DeleteFieldTableClick(); });
    connectCommand(FieldTable_ReName, [this] { FieldTable_ReNameClick(); });
    connectCommand(EditFieldTable, [this] { EditFieldTableClick(); });
    connectCommand(InputCondition, [this] { InputConditionClick(); });
    connectCommand(MemoTableInputCondition, [this] { MemoTableInputConditionClick(); });
    connectCommand(Sort, [this] { SortClick(); });
    connectCommand(FindValue, [this] { FindValueClick(); });
    connectCommand(ReplaceValue, [this] { ReplaceValueClick(); });
    // These three calls connect their own groups of commands. An item they already handle must not
    // be added to this list too, or it would be connected twice.
    connectQueryCommands();
    connectFormulaCommands();
    connectFormulaManagerCommands();
    connectCommand(BackupToHostory, [this] { BackupToHostoryClick(); });
    connectCommand(ResoreFromHistory, [this] { ResoreFromHistoryClick(); });
    connectCommand(HistoryDataClear, [this] { HistoryDataClearClick(); });
    connectCommand(Data_Import, [this] { Data_ImportClick(); });
    connectCommand(Data_export, [this] { Data_exportClick(); });
    connectCommand(Define_Report, [this] { Define_ReportClick(); });
    connectCommand(Quick_Report, [this] { Quick_ReportClick(); });
    connectGridEvents();
    connectTreeSelection();
}

// The save-or-ask of an open table happens in canClose(), which every way of
// closing the window passes.
void TForm_Tablinum::QuitClick() { close(); }

// The item's checked state is taken as the wanted state: checked shows the bar, unchecked hides
// it. The handler does not change the check mark itself.
void TForm_Tablinum::Format_CommandClick()
{
    // Showing adds the same height that hiding takes away, so a bar of 60 goes to 30 and back to
    // 60. Both branches must use the one constant, or the bar would creep with each toggle.
    constexpr int step = 30;
    if (Format_Command->isChecked()) {
        Common_CoolBar->show();
        Common_CoolBar->resize(Common_CoolBar->width(), Common_CoolBar->height() + step);
    } else {
        Common_CoolBar->hide();
        // The lower bound keeps the height from going negative: a bar 20 high ends at 0, not at
        // -10.
        Common_CoolBar->resize(Common_CoolBar->width(), qMax(0, Common_CoolBar->height() - step));
    }
    // This comes after both branches, so the layout is arranged with the bar's new visibility and
    // height.
    ArrangeLayout();
}

// The help viewer and its file lie outside the program: a missing one is
// no error.
void TForm_Tablinum::Tablinum_HelpClick()
{
    const QString helpFile = programFolder + QStringLiteral("/TnHelp.chm");
    // The viewer is started detached, so it neither blocks the window nor ends with the program.
    // The path is passed as a separate argument and needs no quoting when the folder has spaces in
    // its name.
    if (QFileInfo::exists(helpFile))
        QProcess::startDetached(QStringLiteral("xdg-open"), {helpFile});
}

// The address comes from the settings in the program folder, read at the click. The result of
// openUrl is not looked at, so a page that cannot be opened gives no message.
void TForm_Tablinum::Software_HomeClick()
{
    QDesktopServices::openUrl(QUrl(ProgramSettings(programFolder).softwareHome()));
}

void TForm_Tablinum::SysParm_SetupClick()
{
    // The dialog is created inside the logged command, so it does not exist until the command
    // really runs. The three dialogs below open without runLoggedCommand.
    runLoggedCommand(QStringLiteral("系统参数"), [this] { ui::execModal(renewDialog(Form_SystemPara)); });
}

// renewDialog fills the form's shared pointer and returns the dialog for execModal. Nothing here
// deletes it after closing, unlike EditFieldTableClick, which clears its pointer itself.
void TForm_Tablinum::System_LogClick() { ui::execModal(renewDialog(Form_SysLog)); }

void TForm_Tablinum::CalculatorClick() { ui::execModal(renewDialog(Form_Calc)); }

// The version text is fetched at each click and handed through renewDialog to the dialog.
void TForm_Tablinum::About_TablinumClick() { ui::execModal(renewDialog(Form_About, GetFileVersionText())); }
