// The rights editor "权限设置": one user's menu rights, his rights in every
// system and whether he is a super user, edited as trees of check boxes.
//
// What it is given (all by the users dialog that opens it):
// - the selected row's pending state, by reference (OperatItemRow): its
//   type ("0" super user, "1" ordinary user), its menu-rights string and
//   its TUser, whose Systems[i] is the entry of systemNumbers[i];
// - the users dialog's systemNumbers and systemConnStrs (parallel lists;
//   systems left out of the users dialog are left out here too);
// - the menu bar whose menus 0..7 and the items directly inside them the
//   menu tree shows (the main window's Tablinum_MainMenu; any window's in
//   tests). The catalogue MenuItem is read on Unit_Initialize::SysConnStr.
//
// The super-user box starts from the row's pending type, so reopening the
// editor shows what the user last confirmed, stored or not.
//
// What it gives back:
// - 确定 (BitBtn1Click): the row's type, menu rights and entries are
//   rebuilt from the trees and the super-user box and written into the
//   referenced row; the editor closes accepted.
// - 取消, the close box, or a failure while it opens: the row keeps exactly
//   what it held when the editor opened. The super-user box and the trees
//   act at once only on the editor's working copy (pending()).
// Nothing is ever written to a database here; the users dialog's own 确定
// stores what the row holds. The references must stay valid while the
// editor lives (do not add or remove rows of the users dialog meanwhile).
#pragma once

#include "shell/OpeningDialog.h"

#include "store/Unit_DM.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QWidget;
class TTnTreeView;

// One row of the users dialog's pending state.
struct OperatItemRow {
    QString &UserType;
    QString &MenuRights;
    Unit_DM::TUser &User;
};

// The row's pending state as values: what the editor works on.
struct OperatItemPending {
    QString UserType;
    QString MenuRights;
    Unit_DM::TUser User;
};

class TForm_OperatItem : public OpeningDialog {
    Q_OBJECT

public:
    TForm_OperatItem(OperatItemRow row, const QStringList &systemNumbers, const QStringList &systemConnStrs,
                     const QMenuBar &menuBar, QWidget *parent = nullptr);

    // Loads both trees and sets the super-user box from the row's pending
    // type (checking it runs its click handler); the menu page is active.
    void FormActivate() override;
    void LoadMenuTree();
    void LoadSystemTree();

    // The click rules; each acts on its tree's current node.
    void Menu_TreeViewClick();
    void System_TreeViewClick();
    void SelectAllMenu_CheckBoxClick();
    void SelectAllSystem_CheckBoxClick();
    void SystemUser_CheckBoxClick();
    // 确定: rebuilds the rights from the trees, writes the row, closes accepted.
    void BitBtn1Click();

    // The working copy: the row as it will be written by 确定.
    const OperatItemPending &pending() const { return working; }

    QTabWidget *OperatItem_PageControl;
    QWidget *Menu_TabSheet;
    QWidget *System_TabSheet;
    QWidget *User_TabSheet;
    TTnTreeView *Menu_TreeView;
    TTnTreeView *System_TreeView;
    QCheckBox *SelectAllMenu_CheckBox;
    QCheckBox *SelectAllSystem_CheckBox;
    QCheckBox *SystemUser_CheckBox;
    QLabel *MenuHint_Label;
    QLabel *SystemHint_Label;
    QLabel *SuperUserHint_Label;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    OperatItemRow row;
    OperatItemPending working;
    QStringList systemNumbers;
    QStringList systemConnStrs;
    const QMenuBar &menuBar;
};

// The editor while it is open, null otherwise (the opener sets it).
extern TForm_OperatItem *Form_OperatItem;
