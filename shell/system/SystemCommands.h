// The system menu's commands that create, delete and rename systems, keep
// the users and change the operator's password, as the main window runs
// them from its handlers CreateSystemClick, Delete_SystemClick, SaveClick,
// User_SetupClick, User_SetPasswordClick and Import_SystemClick.
//
// Each is a logged command: the start time is taken before its dialog, the
// end time after, and one SysLog row is written (a single blank as system
// name when no system is open). Creating logs only when a system was made;
// deleting always; renaming unless a check refused the name or a step
// failed; the users, password and import commands always. Errors other than
// refusals reach the caller's command dispatcher, which shows them; they
// leave no log row.
//
// What the commands need of the main window comes through
// SystemCommandWindow, so that they run against any window (and in tests
// against a recording one).
#pragma once

#include <QDateTime>
#include <QString>

class QMenuBar;
class QWidget;

class SystemCommandWindow {
public:
    virtual ~SystemCommandWindow() = default;

    // The owner of the commands' dialogs.
    virtual QWidget *dialogOwner() = 0;
    // The menu bar whose items the rights editor grants.
    virtual const QMenuBar &mainMenu() = 0;
    // The grid shows nothing any more: its data set detached, its columns removed.
    virtual void CloseShownTable() = 0;
    virtual void SetSystemCaption(const QString &systemName) = 0;
    // The user's rights on the open system (working state's store and system).
    virtual void LoadUserRights() = 0;
    virtual void BuildDirectoryTree() = 0;
    virtual void ApplyMenuRights(const QString &rights) = 0;
    // The open system's node of the directory tree shows the new name.
    virtual void RenameSystemNode(const QString &oldName, const QString &newName) = 0;
    // The selected node of the tree is shown anew (the shown table saved first).
    virtual void Directory_TreeViewChange() = 0;
    virtual void WriteSysLog(const QString &operatorName, const QString &systemName, const QDateTime &startTime,
                             const QDateTime &endTime, const QString &module) = 0;
};

namespace SystemCommands {

// Shows the new-system dialog; a system made there becomes the open one:
// no table shown or selected, the caption and tree its own, the menus as
// the user's rights give them.
void CreateSystemClick(SystemCommandWindow &window);

// Shows the delete-system dialog; the open system stays as it is.
void Delete_SystemClick(SystemCommandWindow &window);

// Asks for a new name of the open system and renames it (SystemRename.h),
// caption and tree node included. A name that fails the checks is refused
// with a message and nothing changes. The log row names the old name.
void SaveClick(SystemCommandWindow &window);

// Shows the users dialog (Unit_UserSet.h); what it stores takes effect at
// the users' next login or opening of a system.
void User_SetupClick(SystemCommandWindow &window);

// Shows the password dialog for the operator (Unit_SetPassW.h).
void User_SetPasswordClick(SystemCommandWindow &window);

// Shows the table-import dialog (Form_ImportSystem.h) on the open system.
void Import_SystemClick(SystemCommandWindow &window);

} // namespace SystemCommands
