// The road of a new user end to end on the real main window, offscreen,
// over a fresh program folder (a copy of the delivered System/) with the
// system 工资 and its tables A (a1, a2) and B: the administrator adds 张三
// through 用户管理, gives him a password and, in the rights editor, 系统管理
// with 打开系统 and 用户密码修改, the system, table A and its field a1. 张三
// then logs in with exactly those commands, opens the system, sees A with
// only a1 writable, is refused B, and changes his password through
// 用户修改密码, which the next login takes.
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "TnGrid/DBGridPro.h"
#include "TnGrid/DBGridTnColumns.h"
#include "TnGrid/TnTreeView.h"
#include "platform/db/Connection.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/users/Unit_OperatItem.h"
#include "shell/users/Unit_SetPassW.h"
#include "shell/users/Unit_UserSet.h"
#include "store/PasswordDigest.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Plays a new user's way through three main windows opened in turn on the same program folder, so
// what one stores is what the next reads. The small helpers find tree nodes, grid columns and
// usable menu items or read the digest in the store; two more answer the modal dialogs. A dialog
// script has to be in place before the action that opens its dialog is triggered, because the
// trigger does not return until the dialog is done. The user must be stored by the first window
// before the second can log him in.
const QString zhang = QStringLiteral("张三");

// The child of the node (or the top node when parent is null) with the text.
QTreeWidgetItem *childNamed(QTreeWidget &tree, QTreeWidgetItem *parent, const QString &text)
{
    // A null parent means the top level. The first child with the text wins. A miss records a test
    // failure but does not stop the test, so callers have to cope with the null result.
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *child = parent ? parent->child(i) : tree.topLevelItem(i);
        if (child->text(0) == text)
            return child;
    }
    ADD_FAILURE() << "no node " << text.toStdString();
    return nullptr;
}

void check(TTnTreeView &tree, const QStringList &path)
{
    // Starting from null makes the first text a top node; each node found is the parent for the
    // next text. The nodes on the way are ticked as well as the last one. A missing node ends the
    // walk with the earlier ones already ticked.
    QTreeWidgetItem *node = nullptr;
    for (const QString &text : path) {
        node = childNamed(tree, node, text);
        if (!node)
            return;
        tree.SetChecked(node, true);
    }
}

// The administrator's part, played on each dialog as it comes up.
int administer(QDialog &dialog)
{
    // The clicks in the users dialog further down open more dialogs, and those come back into this
    // same function while the outer click is still running. The type of the dialog decides which
    // part is played.
    if (auto *box = qobject_cast<TForm_InputBox *>(&dialog)) {
        // The same input box asks for the name and for the password, and the window title tells
        // them apart: 增加用户 gets 张三, any other title gets the password 甲1.
        box->InputBox_Edit->setText(box->windowTitle() == QStringLiteral("增加用户") ? zhang
                                                                                   : QStringLiteral("甲1"));
        return QDialog::Accepted;
    }
    if (auto *editor = qobject_cast<TForm_OperatItem *>(&dialog)) {
        editor->FormActivate();
        check(*editor->Menu_TreeView, {QStringLiteral("系统管理"), QStringLiteral("打开系统")});
        // The path passes through 系统管理 a second time, so this relies on ticking a ticked node
        // again leaving 打开系统 ticked.
        check(*editor->Menu_TreeView, {QStringLiteral("系统管理"), QStringLiteral("用户密码修改")});
        // Neither a2 nor table B is ticked. The later checks that a2 is read-only and that B is
        // refused rest on this.
        check(*editor->System_TreeView,
              {QStringLiteral("工资"), QStringLiteral("数据表"), QStringLiteral("A"), QStringLiteral("a1")});
        // The button settles the outcome, and its result is handed to the script instead of a
        // fixed Accepted, so a refusal by the editor would not be hidden.
        editor->BitBtn1->click();
        return editor->result();
    }
    // A cast to a reference throws on a mismatch, so a dialog of some other type fails the test
    // instead of being answered wrongly.
    auto &users = dynamic_cast<TForm_UserSet &>(dialog);
    users.FormActivate();
    users.Add_Button->click();
    // The new user must be the selected row before the password and the rights are given, since
    // both buttons are clicked without choosing a row again.
    EXPECT_EQ(users.Users.at(size_t(users.selectedRow())).UserName, zhang);
    users.Pass_Button->click();
    users.Oper_Button->click();
    users.Ok_Button->click();
    return users.result();
}

// The password dialog answered with the old and the new password; true
// when it closed accepted.
bool changePassword(TForm_Tablinum &window, const QString &oldPassword, const QString &newPassword)
{
    // Stays empty if the trigger brings up no dialog. An empty optional does not equal Accepted,
    // so that case also returns false.
    std::optional<int> result;
    ui::ModalScript script([&](QDialog &dialog) {
        auto &passwords = dynamic_cast<TForm_SetPassw &>(dialog);
        passwords.Old_Edit->setText(oldPassword);
        passwords.New_Edit->setText(newPassword);
        passwords.Affirm_Edit->setText(newPassword);
        passwords.Ok_Button->click();
        // Read after the click: with a wrong old password the dialog has not been accepted, and
        // returning its result still lets the script finish with it.
        result = passwords.result();
        return *result;
    });
    window.User_SetPassword->trigger();
    return result == QDialog::Accepted;
}

// Reads the store over a connection of its own, so the answer does not depend on what a window
// holds in memory. The user must exist, as the first row is taken without a check for an empty
// result.
QString storedDigest(const QString &user)
{
    return db::Connection(Unit_Initialize::SysConnStr)
        .query(QStringLiteral("select User_Pass from SysUser where User_Name = ?"), {user})
        .rows.at(0)
        .at(0)
        .toString();
}

// The pointer leads into the grid's own columns, so the test finishes with it before it selects
// another table. Callers must check for null, as a missing column is recorded without stopping the
// test.
const TColumnTn *columnOf(TDBGridPro &grid, const QString &field)
{
    for (int i = 0; i < grid.Columns().Count(); ++i)
        if (grid.Columns()[i].FieldName() == field)
            return &grid.Columns()[i];
    ADD_FAILURE() << "no column " << field.toStdString();
    return nullptr;
}

// The items of the system menu that a user may use, by object name.
QStringList usableSystemItems(const TForm_Tablinum &window)
{
    QStringList names;
    // Disabling a menu's action leaves the items inside it enabled on their own account, so the
    // menu has to be asked first.
    if (!window.System_Manage->menuAction()->isEnabled())
        return names;
    for (const QAction *item : window.System_Manage->actions())
        if (!item->isSeparator() && item->isEnabled())
            names << item->objectName();
    return names;
}

TEST(UsersEndToEnd, ANewUserGetsExactlyWhatTheAdministratorGrantedAndChangesHisPassword)
{
    SystemFixture system(QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase());
    system.createTable(QStringLiteral("A"), {{QStringLiteral("a1"), 0, 8}, {QStringLiteral("a2"), 0, 8}});
    system.createTable(QStringLiteral("B"), {{QStringLiteral("b1"), 0, 8}});
    // This single row is what the record count of 1 is checked against once 张三 has opened A.
    system.appendRow(QStringLiteral("A"), {{QStringLiteral("a1"), QStringLiteral("x")}, {QStringLiteral("a2"), QStringLiteral("y")}});

    {
        // The block ends the administrator's window before the store is read and before the next
        // window opens on the same folder.
        MainWindowFixture administrator(system.programFolder());
        administrator.window().show();
        ui::ModalScript play(administer);
        administrator.window().User_Setup->trigger();
        // The order shows the nesting: the users dialog, the box for the name, the box for the
        // password, then the rights editor. A dialog too many or too few fails here.
        EXPECT_EQ(play.shown(), QStringList({QStringLiteral("Form_UserSet"), QStringLiteral("Form_InputBox"),
                                             QStringLiteral("Form_InputBox"), QStringLiteral("Form_OperatItem")}));
        EXPECT_TRUE(administrator.messages().messages().isEmpty());
    }
    EXPECT_EQ(storedDigest(zhang), passwordDigest(QStringLiteral("甲1")));

    {
        // With false the fixture leaves the login to the logIn call that follows, where 张三 gives
        // the password set by the administrator.
        MainWindowFixture user(system.programFolder(), false);
        ASSERT_TRUE(user.logIn({{zhang, QStringLiteral("甲1")}}));
        TForm_Tablinum &window = user.window();
        window.show();
        // Quit was not ticked in the rights editor and is usable all the same; the other two items
        // are the ones granted.
        EXPECT_EQ(usableSystemItems(window),
                  QStringList({QStringLiteral("Open"), QStringLiteral("User_SetPassword"), QStringLiteral("Quit")}));
        EXPECT_FALSE(window.Delete_System->isEnabled());
        EXPECT_TRUE(window.Open_ToolButton->isEnabled());
        EXPECT_FALSE(window.New_ToolButton->isEnabled());
        EXPECT_FALSE(window.User_ToolButton->isEnabled());
        for (const QMenu *menu : {window.DataTable, window.TableRow, window.System_Setup})
            EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();

        {
            // The chooser script must live while Open runs; the block ends it straight afterwards,
            // so it cannot answer a later dialog.
            ui::OpenFileScript chooser({system.systemFilePath()});
            window.Open->trigger();
        }
        ASSERT_EQ(Unit_Initialize::CurSystemName, QStringLiteral("工资"));
        // An ASSERT inside a lambda leaves the lambda, not the test, which is why the current
        // table is checked again after the call. Making the node current is what opens the table.
        const auto select = [&](const QString &table) {
            const QList<QTreeWidgetItem *> nodes =
                window.Directory_TreeView->findItems(table, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(nodes.size(), 1);
            window.Directory_TreeView->setCurrentItem(nodes.front());
        };
        select(QStringLiteral("A"));
        ASSERT_EQ(Unit_Initialize::CurTableName, QStringLiteral("A"));
        ASSERT_TRUE(window.GridQuery->isActive());
        EXPECT_EQ(window.GridQuery->recordCount(), 1);
        const TColumnTn *a1 = columnOf(*window.Main_DBGrid, QStringLiteral("a1"));
        const TColumnTn *a2 = columnOf(*window.Main_DBGrid, QStringLiteral("a2"));
        ASSERT_TRUE(a1 && a2);
        // The grid as a whole is writable, so the lock on a2 comes from its own column.
        EXPECT_FALSE(window.Main_DBGrid->ReadOnly());
        EXPECT_FALSE(a1->ReadOnly());
        EXPECT_TRUE(a2->ReadOnly());

        select(QStringLiteral("B"));
        ASSERT_EQ(user.messages().messages().size(), 1);
        EXPECT_EQ(user.messages().messages().back().text, QStringLiteral("您无权打开此数据表！"));
        // A refused table must leave the one opened before it as the current one.
        EXPECT_EQ(Unit_Initialize::CurTableName, QStringLiteral("A"));

        // The old password is wrong, so the digest must still be that of 甲1 and the user must stay
        // logged in.
        EXPECT_FALSE(changePassword(window, QStringLiteral("错的"), QStringLiteral("乙2")));
        ASSERT_EQ(user.messages().messages().size(), 2);
        EXPECT_EQ(user.messages().messages().back().text, QStringLiteral("原密码不正确！"));
        EXPECT_EQ(storedDigest(zhang), passwordDigest(QStringLiteral("甲1")));
        EXPECT_EQ(Unit_Initialize::OperatorName, zhang);

        EXPECT_TRUE(changePassword(window, QStringLiteral("甲1"), QStringLiteral("乙2")));
        EXPECT_EQ(storedDigest(zhang), passwordDigest(QStringLiteral("乙2")));
    }

    MainWindowFixture next(system.programFolder(), false);
    // Two answers for one login: the old password is refused with one message, then the new one is
    // taken.
    EXPECT_TRUE(next.logIn({{zhang, QStringLiteral("甲1")}, {zhang, QStringLiteral("乙2")}}));
    ASSERT_EQ(next.messages().messages().size(), 1);
    EXPECT_EQ(next.messages().messages().front().text, QStringLiteral("密码错误！"));
    EXPECT_EQ(Unit_Initialize::OperatorName, zhang);
}

} // namespace
