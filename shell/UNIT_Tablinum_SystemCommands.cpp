// The system menu's create, delete, rename, users, password and import commands as
// the main window runs them: the commands themselves (SystemCommands.h)
// reach the window through a view of it, and a table shown with unsaved
// changes is dealt with before a new system replaces it.
#include "shell/UNIT_Tablinum.h"

#include "shell/system/SystemCommands.h"

namespace {

class MainWindowView : public SystemCommandWindow {
public:
    explicit MainWindowView(TForm_Tablinum &window) : window(window) {}

    QWidget *dialogOwner() override { return &window; }
    const QMenuBar &mainMenu() override { return *window.Tablinum_MainMenu; }
    void CloseShownTable() override { window.CloseShownTable(); }
    void SetSystemCaption(const QString &systemName) override { window.SetSystemCaption(systemName); }
    void LoadUserRights() override { window.LoadUserRights(); }
    void BuildDirectoryTree() override { window.BuildDirectoryTree(); }
    void ApplyMenuRights(const QString &rights) override { window.ApplyMenuRights(rights); }
    void RenameSystemNode(const QString &oldName, const QString &newName) override
    {
        window.RenameSystemNode(oldName, newName);
    }
    void Directory_TreeViewChange() override { window.Directory_TreeViewChange(); }
    void WriteSysLog(const QString &operatorName, const QString &systemName, const QDateTime &startTime,
                     const QDateTime &endTime, const QString &module) override
    {
        window.WriteSysLog(operatorName, systemName, startTime, endTime, module);
    }

private:
    TForm_Tablinum &window;
};

} // namespace

void TForm_Tablinum::CreateSystemClick()
{
    if (!canClose())
        return;
    MainWindowView view(*this);
    SystemCommands::CreateSystemClick(view);
}

void TForm_Tablinum::Delete_SystemClick()
{
    MainWindowView view(*this);
    SystemCommands::Delete_SystemClick(view);
}

void TForm_Tablinum::SaveClick()
{
    MainWindowView view(*this);
    SystemCommands::SaveClick(view);
}

void TForm_Tablinum::User_SetupClick()
{
    MainWindowView view(*this);
    SystemCommands::User_SetupClick(view);
}

void TForm_Tablinum::User_SetPasswordClick()
{
    MainWindowView view(*this);
    SystemCommands::User_SetPasswordClick(view);
}

void TForm_Tablinum::Import_SystemClick()
{
    MainWindowView view(*this);
    SystemCommands::Import_SystemClick(view);
}
