// Menu rights on the whole bar for an ordinary user with some rights
// denied: items by the catalogue's table types and the selected node, tool
// buttons and shortcuts only where the item and its menus are enabled, the
// always-usable commands, and no way round a denied command.
#include "tests/shell/MainWindowFixture.h"

#include "platform/db/Connection.h"
#include "platform/ui/ModalDialog.h"
#include "store/PasswordDigest.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"

#include <QTreeWidget>
#include <QAction>
#include <QDialog>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Each test logs a user with a chosen rights string into a real main window and compares what the
// window offers with what the string grants. The string holds one character per right, counted
// from position 1, with '1' granting and '0' denying. The table-driven test selects a tree node
// first and applies the rights afterwards, because both decide the outcome. The string tests look
// at the state straight after login, with no system open and no node selected.
enum class Selection { NoSystem, SystemNode, TableNode, CollectNode, HistoryTableNode };

const QString systemName = QStringLiteral("工资");

// Every right but System_Manage (1), Table_add (32), Row_Delete (63) and
// System_Setup (211).
QString someRightsDenied()
{
    // Rights are numbered from 1 but the string is indexed from 0, so denying right 32 clears
    // index 31.
    QString rights(255, QLatin1Char('1'));
    for (const int denied : {1, 32, 63, 211})
        rights[denied - 1] = QLatin1Char('0');
    return rights;
}

// A window on a fresh program folder, logged in as an ordinary user.
class UserWindow {
public:
    // The row has to be in SysUser before logIn runs. It stores the digest of the password, while
    // logIn is given the plain text as a user would type it.
    explicit UserWindow(const QString &rights) : main({}, false)
    {
        db::Connection(Unit_Initialize::SysConnStr)
            .execute(QStringLiteral("Insert Into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                    "Values (?, ?, ?, ?)"),
                     {QStringLiteral("张三"), QStringLiteral("1"), passwordDigest(QStringLiteral("pw")), rights});
        if (!main.logIn({{QStringLiteral("张三"), QStringLiteral("pw")}}))
            throw std::runtime_error("no login");
    }
    TForm_Tablinum &window() { return main.window(); }
    void select(Selection selection)
    {
        // Without a system neither the global system name nor the tree is touched, so the window
        // stays as login left it.
        if (selection == Selection::NoSystem)
            return;
        // The name is set directly instead of opening a system file. Callers apply the rights
        // again afterwards.
        Unit_Initialize::CurSystemName = systemName;
        const auto tree = main.buildSystemTree(systemName, QStringLiteral("职工"), QStringLiteral("工资汇总"));
        // The last branch takes whatever is not named before it, which today is only
        // HistoryTableNode. A new Selection value needs a branch of its own or it would silently
        // select the history table.
        window().Directory_TreeView->setCurrentItem(selection == Selection::SystemNode    ? tree.system
                                                    : selection == Selection::TableNode   ? tree.table
                                                    : selection == Selection::CollectNode ? tree.collect
                                                                                          : tree.historyTable);
    }
    // Gives null when no action below the window has that object name.
    QAction *item(const char *name) { return window().findChild<QAction *>(QLatin1String(name)); }

    MainWindowFixture main;
};

// itemEnabled is the item's own state, while allowed says whether the command may run. They differ
// where something above the item is denied: CreateSystem with no system open is enabled yet
// refused.
struct RightsCase {
    Selection selection;
    const char *item;
    bool itemEnabled;
    bool allowed;
    const char *button; // empty: the item has no button
};

std::string rightsKey(const RightsCase &c)
{
    // Indexed by the enum's numeric value, so the order here must stay that of Selection.
    static const char *const selections[] = {"NoSystem", "SystemNode", "TableNode", "CollectNode", "HistoryTableNode"};
    return std::string(selections[int(c.selection)]) + " " + c.item;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RightsCase. A case prints as "NoSystem CreateSystem -> enabled, refused".
void PrintTo(const RightsCase &c, std::ostream *out)
{
    *out << rightsKey(c) << (c.itemEnabled ? " -> enabled" : " -> disabled") << (c.allowed ? ", allowed" : ", refused");
}

class MenuRights : public ::testing::TestWithParam<RightsCase> {};

} // namespace

TEST_P(MenuRights, EnableItemsButtonsAndShortcutsTogether)
{
    const RightsCase &c = GetParam();
    UserWindow user(someRightsDenied());
    TForm_Tablinum &window = user.window();
    user.select(c.selection);
    // Comes after select so that the expectations hold for the node and system name just set.
    window.ApplyMenuRights(Unit_Initialize::OperatorRights);

    QAction *item = user.item(c.item);
    // A fatal assertion, since the lines below dereference the item.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->isEnabled(), c.itemEnabled);
    EXPECT_EQ(window.commandAllowed(item), c.allowed);
    // An empty name skips the button checks; it does not assert that the item has no button.
    if (*c.button) {
        ASSERT_NE(window.toolButtonOf(item), nullptr);
        EXPECT_EQ(window.toolButtonOf(item)->objectName(), QLatin1String(c.button));
        // The button follows the command, not the item: CreateSystem stays enabled while
        // New_ToolButton must be off.
        EXPECT_EQ(window.toolButtonOf(item)->isEnabled(), c.allowed);
    }
    // Checked in every case, whatever its item: a refused command must have lost its key and an
    // allowed one must still have it.
    for (QAction *keyed : {window.CreateSystem, window.Open, window.Show_AllRow})
        EXPECT_EQ(keyed->shortcut().isEmpty(), !window.commandAllowed(keyed)) << keyed->objectName().toStdString();
}

// The rights are the same throughout, so differences for one item come from the selection alone.
// Row_Append is enabled on TableNode and disabled under the other four selections.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRights,
    ::testing::Values(
        // No system open: the menu's own right governs items of type 0.
        RightsCase{Selection::NoSystem, "System_Manage", false, false, ""},
        RightsCase{Selection::NoSystem, "CreateSystem", true, false, "New_ToolButton"},
        RightsCase{Selection::NoSystem, "Quit", true, true, "Exit_ToolButton"},
        RightsCase{Selection::NoSystem, "DataTable", true, true, ""},
        RightsCase{Selection::NoSystem, "Table_add", false, false, "Tableadd_ToolButton"},
        RightsCase{Selection::NoSystem, "Row_Append", false, false, "RowAppend_ToolButton"},
        RightsCase{Selection::NoSystem, "Current_Calc", true, true, ""},
        RightsCase{Selection::NoSystem, "Equal", true, false, ""},
        RightsCase{Selection::NoSystem, "SysParm_Setup", true, false, ""},
        RightsCase{Selection::NoSystem, "Calculator", true, true, "Calculator_ToolButton"},
        RightsCase{Selection::NoSystem, "Format_Command", true, true, ""},
        RightsCase{Selection::NoSystem, "Tablinum_Help", true, true, ""},
        // A system open, its node selected: type 5 by the right.
        RightsCase{Selection::SystemNode, "Table_add", false, false, "Tableadd_ToolButton"},
        RightsCase{Selection::SystemNode, "Import_System", true, false, ""},
        RightsCase{Selection::SystemNode, "Data_Backup", true, true, ""},
        RightsCase{Selection::SystemNode, "BackupToHostory", true, true, ""},
        RightsCase{Selection::SystemNode, "Row_Append", false, false, "RowAppend_ToolButton"},
        // A data table selected: type 1 by the right.
        RightsCase{Selection::TableNode, "Row_Append", true, true, "RowAppend_ToolButton"},
        RightsCase{Selection::TableNode, "Show_AllRow", true, true, "ShowAllRow_ToolButton"},
        RightsCase{Selection::TableNode, "Row_Delete", false, false, "RowDelete_ToolButton"},
        RightsCase{Selection::TableNode, "Delete_Collect", false, false, ""},
        RightsCase{Selection::TableNode, "Equal", true, true, ""},
        // A collect table selected: type 2; a history copy's table is neither.
        RightsCase{Selection::CollectNode, "Delete_Collect", true, true, ""},
        RightsCase{Selection::CollectNode, "Row_Append", false, false, "RowAppend_ToolButton"},
        RightsCase{Selection::HistoryTableNode, "Row_Append", false, false, "RowAppend_ToolButton"}),
    casenames::KeyName{rightsKey});

// Sixty characters cover positions 1 to 60. Position 61 is the first one past the end and 211 lies
// far beyond it; both must count as denied.
TEST(MenuRightsStrings, ShortStringGivesNoRightBeyondItsEnd)
{
    UserWindow user(QString(60, QLatin1Char('1')));
    EXPECT_TRUE(user.item("DataTable")->isEnabled());    // position 31
    EXPECT_FALSE(user.item("TableRow")->isEnabled());    // position 61
    EXPECT_FALSE(user.item("System_Setup")->isEnabled()); // position 211
}

TEST(MenuRightsStrings, WithNoRightsOnlyTheAlwaysUsableCommandsRun)
{
    UserWindow user(QString(255, QLatin1Char('0')));
    TForm_Tablinum &window = user.window();
    QStringList usable;
    // Unnamed actions are left out because the expected list is made of object names, and hidden
    // ones because a user cannot reach them.
    for (QAction *item : window.findChildren<QAction *>())
        if (!item->objectName().isEmpty() && item->isVisible() && window.commandAllowed(item))
            usable << item->objectName();
    // findChildren follows the object tree, so sorting keeps the comparison independent of the
    // order of construction.
    usable.sort();
    EXPECT_EQ(usable, QStringList({"About_Tablinum", "Calculator", "Format_Command", "Help", "Menu_ToolBar", "Quit",
                                   "Software_Home", "Tablinum_Help"}));
    QStringList buttons;
    // The suffix keeps out tool buttons that Qt widgets create for themselves.
    for (QToolButton *button : window.findChildren<QToolButton *>())
        if (button->isEnabled() && button->objectName().endsWith(QStringLiteral("_ToolButton")))
            buttons << button->objectName();
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Calculator_ToolButton", "Exit_ToolButton"}));
}

TEST(MenuRightsStrings, DeniedCommandDoesNotRunFromItsItem)
{
    UserWindow user(someRightsDenied());
    // Answers each dialog at once, so trigger returns instead of waiting for a user, and records
    // which dialogs appeared.
    ui::ModalScript script([](QDialog &) { return int(QDialog::Rejected); });
    // Qt ignores trigger on a disabled action, but this item is itself enabled under these rights,
    // so the refusal has to happen after the signal.
    user.window().SysParm_Setup->trigger(); // its menu 系统设置 is denied
    user.window().Calculator->trigger();    // usable whatever the rights
    // The calculator's entry shows that the script does record dialogs, which gives the absence of
    // a parameter dialog its meaning.
    EXPECT_EQ(script.shown(), QStringList{QStringLiteral("Form_Calc")});
}
