// The rights editor on the real main window's menu bar and a fixture with
// two systems (and one more that the manager database no longer knows):
// what it shows on opening, the click rules with real clicks, the
// super-user box, and what 确定 and 取消 leave in the users dialog's row.
#include "shell/users/Unit_OperatItem.h"

#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/users/RightsNodeLines.h"
#include "tests/support/SystemFixture.h"

#include "TnGrid/TnTreeView.h"
#include "store/MenuCatalogue.h"
#include "store/RightsStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The rights entries, the inserted rows and the lists handed to the editor all refer to the
// systems by these numbers.
constexpr int salaryNumber = MetadataFixture::systemNumber; // 7
constexpr int staffNumber = 8;                              // 人事, in the same Data.mdb
constexpr int goneNumber = 9;                               // no System row

// Compares two entries member by member, so a failure names the member that differs. A member
// added to TSystemID has to be added here too, or a change in it goes unnoticed.
void expectSameEntry(const Unit_DM::TSystemID &a, const Unit_DM::TSystemID &b)
{
    EXPECT_EQ(a.SystemNumber, b.SystemNumber);
    EXPECT_EQ(a.HasRight, b.HasRight);
    EXPECT_EQ(a.OperatTable, b.OperatTable);
    EXPECT_EQ(a.OperatField, b.OperatField);
    EXPECT_EQ(a.OperatCollect, b.OperatCollect);
    EXPECT_EQ(a.OperatReport, b.OperatReport);
    EXPECT_EQ(a.OperatHTable, b.OperatHTable);
    EXPECT_EQ(a.OperatHCollect, b.OperatHCollect);
    EXPECT_EQ(a.OperatHReport, b.OperatHReport);
}

// The starting state is an ordinary user with a few rights in 工资, none in 人事 and full rights in a
// system that has no System row. Tests may change type, rights or user before they make the
// editor, since it reads them from there.
class OperatItem : public ::testing::Test {
protected:
    OperatItem()
    {
        // The generated TableNumber is kept because the two field rows below must point to their
        // table.
        const int table = salary
                              .insert("TableName", {"SystemNumber", "TableName", "TablePosition"},
                                      {salaryNumber, "职工", 3}, QStringLiteral("TableNumber"))
                              .toInt();
        // FieldOrder and FieldPosition are deliberately different numbers: the rights string is
        // indexed by the position, so 姓名 is character 10 and 年龄 character 11 of OperatField.
        salary.insert("TableField", {"SystemNumber", "TableNumber", "Field_Name", "FieldOrder", "FieldPosition"},
                      {salaryNumber, table, "姓名", 1, 10});
        salary.insert("TableField", {"SystemNumber", "TableNumber", "Field_Name", "FieldOrder", "FieldPosition"},
                      {salaryNumber, table, "年龄", 2, 11});
        salary.insert("Collect", {"SystemNumber", "CollectTableName", "CTPosition"}, {salaryNumber, "工资汇总", 2});
        salary.insert("TableName", {"SystemNumber", "TableName", "TablePosition"}, {staffNumber, "档案", 1});
        db::Connection(salary.managerConnectionString())
            .execute(QStringLiteral("insert into [System] (SystemNumber, SystemName, SystemPath, PathName) "
                                    "values (?, ?, ?, ?)"),
                     {staffNumber, QStringLiteral("人事"), QStringLiteral("./工资"), QStringLiteral("人事")});

        // Positions 1 and 2 are the group 系统管理 and its first item 新建系统. The next item, 打开系统,
        // therefore opens unchecked.
        rights = RightsStrings::NoMenuRights();
        for (const int promise : {1, 2})
            RightsStrings::SetRight(rights, RightsStrings::MenuLength, promise, true);
        // Grants table 3 (职工), field 11 (年龄) and the history tables, but not field 10 (姓名). The
        // opening tree must show this mixture of checked and unchecked nodes.
        Unit_DM::TSystemID salaryEntry = RightsStrings::EmptyEntry(salaryNumber);
        salaryEntry.HasRight = true;
        RightsStrings::SetRight(salaryEntry.OperatTable, RightsStrings::TableLength, 3, true);
        RightsStrings::SetRight(salaryEntry.OperatField, RightsStrings::FieldLength, 11, true);
        salaryEntry.OperatHTable = true;
        // A full entry makes it visible if the editor drops or empties the rights of a system it
        // cannot show.
        Unit_DM::TSystemID goneEntry = RightsStrings::FullEntry(goneNumber);
        user = {QStringLiteral("张三"), {salaryEntry, RightsStrings::EmptyEntry(staffNumber), goneEntry}};
    }

    // Makes the editor without loading it; a test then either calls FormActivate itself or shows
    // the window. The row is tied to the fixture's type, rights and user, which is where the tests
    // look for what confirming wrote. The system numbers and the connection strings are parallel
    // lists and must keep the same length and order.
    std::unique_ptr<TForm_OperatItem> editor()
    {
        const QString data = salary.connectionString();
        auto made = std::make_unique<TForm_OperatItem>(
            OperatItemRow{type, rights, user},
            QStringList{QString::number(salaryNumber), QString::number(staffNumber), QString::number(goneNumber)},
            QStringList{data, data, data}, *main.window().Tablinum_MainMenu);
        return made;
    }

    // Shown as a user sees it (which loads it), for real clicks.
    std::unique_ptr<TForm_OperatItem> shownEditor()
    {
        auto made = editor();
        made->show();
        QApplication::setActiveWindow(made.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(made.get()));
        return made;
    }

    // Aims 8 pixels inside the left edge of the item's rectangle, where the check box is drawn,
    // and clicks the viewport because the rectangle is in its coordinates. Scrolling comes first
    // so that the point lies in the visible part. A node below a collapsed parent has no
    // rectangle, so callers expand the tree beforehand.
    static void clickBox(TTnTreeView &tree, QTreeWidgetItem *node)
    {
        tree.scrollToItem(node);
        const QRect rect = tree.visualItemRect(node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, {rect.left() + 8, rect.center().y()});
    }
    // Looks for the unchecked mark in the printed lines. A tree without nodes would pass as well,
    // so it says nothing about how many nodes there are.
    static bool everyNodeChecked(const QTreeWidget &tree)
    {
        return !linesOf(tree).join(u'\n').contains(QStringLiteral("[ ]"));
    }

    // Must be declared before main, whose constructor takes this fixture's program folder; members
    // are built in the order of their declaration.
    SystemFixture salary{QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase()};
    MainWindowFixture main{salary.programFolder(), false};
    // "1" is an ordinary user and "0" a super user.
    QString type = QStringLiteral("1");
    QString rights;
    Unit_DM::TUser user;
};

} // namespace

TEST_F(OperatItem, OpensOnTheMenuPageWithTheRowsPendingRights)
{
    const auto dialog = editor();
    // Called by hand because this dialog is never shown; it loads the pages that are checked
    // below.
    dialog->FormActivate();
    EXPECT_EQ(dialog->OperatItem_PageControl->currentWidget(), dialog->Menu_TabSheet);
    EXPECT_FALSE(dialog->Menu_TreeView->XChildChecked());
    EXPECT_FALSE(dialog->System_TreeView->XChildChecked());
    EXPECT_FALSE(dialog->SystemUser_CheckBox->isChecked());
    // A wrong number of groups ends the test here, before the long comparisons of lines.
    ASSERT_EQ(dialog->Menu_TreeView->topLevelItemCount(), 8);
    EXPECT_EQ(linesOf(*dialog->Menu_TreeView).mid(0, 3),
              QStringList({"系统管理 [x]", "  新建系统 [x]", "  打开系统 [ ]"}));
    // The systems in the reverse of their order; the one without a System row is left out.
    EXPECT_EQ(linesOf(*dialog->System_TreeView),
              QStringList({"人事 [ ]",         "  数据表 [ ]",   "    档案 [ ]",   "  汇总表 [ ]",   "  报表 [ ]",
                           "  历史库 [ ]",     "    数据表 [ ]", "    汇总表 [ ]", "    报表 [ ]",   "工资 [x]",
                           "  数据表 [x]",     "    职工 [x]",   "      姓名 [ ]", "      年龄 [x]", "  汇总表 [ ]",
                           "    工资汇总 [ ]", "  报表 [ ]",     "  历史库 [x]",   "    数据表 [x]", "    汇总表 [ ]",
                           "    报表 [ ]"}));
}

// The type is changed on the pending row alone, so the editor has to go by that row and not by
// what is stored for the user.
TEST_F(OperatItem, APendingSuperUserOpensWithEverythingChecked)
{
    type = QStringLiteral("0"); // pending: SysUser has no row for him at all
    const auto dialog = editor();
    dialog->FormActivate();
    EXPECT_TRUE(dialog->SystemUser_CheckBox->isChecked());
    EXPECT_TRUE(dialog->SelectAllMenu_CheckBox->isChecked());
    EXPECT_TRUE(dialog->SelectAllSystem_CheckBox->isChecked());
    EXPECT_TRUE(everyNodeChecked(*dialog->Menu_TreeView));
    EXPECT_TRUE(everyNodeChecked(*dialog->System_TreeView));
    EXPECT_EQ(dialog->pending().MenuRights, RightsStrings::AllMenuRights());
    // Still the two positions set by the fixture, although the editor's own copy already has them
    // all.
    EXPECT_EQ(rights.count(u'1'), 2); // the row itself waits for 确定
}

TEST_F(OperatItem, UncheckingAGroupUnchecksItsItemsButAnItemLeavesItsSiblings)
{
    const auto dialog = shownEditor();
    TTnTreeView &tree = *dialog->Menu_TreeView;
    tree.expandAll();
    // Checks all nodes first, so that each later click can be seen to clear something.
    dialog->SelectAllMenu_CheckBox->click();
    QTreeWidgetItem *system = tree.topLevelItem(0);
    // Clearing a single item leaves both its sibling and the select-all box as they were; clearing
    // the group further down does change the box.
    clickBox(tree, system->child(0));
    EXPECT_TRUE(dialog->SelectAllMenu_CheckBox->isChecked());
    EXPECT_TRUE(tree.GetChecked(system->child(1)));

    clickBox(tree, system);
    EXPECT_FALSE(dialog->SelectAllMenu_CheckBox->isChecked());
    EXPECT_EQ(linesOf(tree).mid(0, 3), QStringList({"系统管理 [ ]", "  新建系统 [ ]", "  打开系统 [ ]"}));
    EXPECT_TRUE(tree.GetChecked(tree.topLevelItem(1))); // other groups keep their checks
}

TEST_F(OperatItem, UncheckingASystemNodeUnchecksOnlyItsDirectChildren)
{
    const auto dialog = shownEditor();
    TTnTreeView &tree = *dialog->System_TreeView;
    // The tree's page has to be in front, or the mouse clicks would not reach visible nodes.
    dialog->OperatItem_PageControl->setCurrentWidget(dialog->System_TabSheet);
    tree.expandAll();
    dialog->SelectAllSystem_CheckBox->click();
    ASSERT_TRUE(everyNodeChecked(tree));
    // Index 1 although 工资 is the first entry of the user, because the tree lists the systems in
    // reverse.
    QTreeWidgetItem *salaryNode = tree.topLevelItem(1);

    clickBox(tree, salaryNode);
    EXPECT_FALSE(dialog->SelectAllSystem_CheckBox->isChecked());
    EXPECT_EQ(linesOf(tree).mid(9, 5),
              QStringList({"工资 [ ]", "  数据表 [ ]", "    职工 [x]", "      姓名 [x]", "      年龄 [x]"}));
    // A real click between the two on the same node, so that they make no double click.
    QTest::mouseClick(dialog->SelectAllSystem_CheckBox, Qt::LeftButton); // cleared: changes nothing
    clickBox(tree, salaryNode);                                          // checked again: changes nothing below
    EXPECT_EQ(linesOf(tree).mid(9, 2), QStringList({"工资 [x]", "  数据表 [ ]"}));
}

// Leaving the super users changes the pending rights at once but not the nodes, so for a while the
// two tell different stories: the trees are fully checked while the menu rights hold just the
// catalogue's positions.
TEST_F(OperatItem, ClearingTheSuperUserBoxGivesEveryCataloguePositionAndKeepsTheTrees)
{
    type = QStringLiteral("0");
    const auto dialog = shownEditor();
    dialog->OperatItem_PageControl->setCurrentWidget(dialog->User_TabSheet);
    dialog->SystemUser_CheckBox->click();
    EXPECT_EQ(dialog->pending().UserType, QStringLiteral("1"));
    QList<int> promises;
    for (const MenuCatalogueRow &row : menuCatalogue())
        promises << row.Promise;
    // onesIn reports positions by their place in the string, while the catalogue has an order of
    // its own, so the expected list is sorted before comparing.
    std::sort(promises.begin(), promises.end());
    EXPECT_EQ(onesIn(dialog->pending().MenuRights), promises);
    EXPECT_FALSE(dialog->SelectAllMenu_CheckBox->isChecked());
    EXPECT_FALSE(dialog->SelectAllSystem_CheckBox->isChecked());
    EXPECT_TRUE(everyNodeChecked(*dialog->Menu_TreeView));
    EXPECT_TRUE(everyNodeChecked(*dialog->System_TreeView));
}

// Edits both trees from code, confirms, and follows each changed node to its position in the
// strings. Positions 1 and 2 become 1 and 4: the group stays, 新建系统 is cleared and 删除系统 is set.
TEST_F(OperatItem, ConfirmingWritesTheRowFromTheTrees)
{
    const auto dialog = editor();
    dialog->FormActivate();
    QTreeWidgetItem *system = dialog->Menu_TreeView->topLevelItem(0);
    dialog->Menu_TreeView->SetChecked(system->child(0), false); // 新建系统 (2)
    dialog->Menu_TreeView->SetChecked(system->child(2), true);  // 删除系统 (4)
    TTnTreeView &systems = *dialog->System_TreeView;
    QTreeWidgetItem *staff = systems.topLevelItem(0);
    // Checking the system node and checking its table are separate steps: the first gives
    // HasRight, the second the table's position 1.
    systems.SetChecked(staff, true);
    systems.SetChecked(staff->child(0)->child(0), true); // 档案
    QTreeWidgetItem *salaryNode = systems.topLevelItem(1);
    // Position 10 joins the 11 already held, which shows that confirming keeps the checks the user
    // did not touch.
    systems.SetChecked(salaryNode->child(0)->child(0)->child(0), true); // 姓名
    systems.SetChecked(salaryNode->child(1)->child(0), true);           // 工资汇总

    dialog->BitBtn1Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(type, QStringLiteral("1"));
    EXPECT_EQ(onesIn(rights), QList<int>({1, 4}));
    // Guards the indexing below. The entries keep the order of the user's list, not the reversed
    // order of the tree, so 工资 is entry 0 and 人事 entry 1.
    ASSERT_EQ(user.Systems.size(), 3u);
    EXPECT_TRUE(user.Systems[0].HasRight);
    EXPECT_EQ(onesIn(user.Systems[0].OperatTable), QList<int>{3});
    EXPECT_EQ(onesIn(user.Systems[0].OperatField), QList<int>({10, 11}));
    EXPECT_EQ(onesIn(user.Systems[0].OperatCollect), QList<int>{2});
    EXPECT_TRUE(user.Systems[0].OperatHTable);
    EXPECT_TRUE(user.Systems[1].HasRight);
    EXPECT_EQ(user.Systems[1].SystemNumber, staffNumber);
    EXPECT_EQ(onesIn(user.Systems[1].OperatTable), QList<int>{1});
    // A system the tree did not show keeps its entry.
    expectSameEntry(user.Systems[2], RightsStrings::FullEntry(goneNumber));
}

// Begins as an ordinary user, so the full strings must come from ticking the box. The empty entry
// of 人事 shows it best: it goes from no rights to all of them.
TEST_F(OperatItem, ConfirmingASuperUserGivesEverySystemEverything)
{
    const auto dialog = editor();
    dialog->FormActivate();
    dialog->SystemUser_CheckBox->click();
    dialog->BitBtn1Click();
    EXPECT_EQ(type, QStringLiteral("0"));
    EXPECT_EQ(rights, RightsStrings::AllMenuRights());
    expectSameEntry(user.Systems[0], RightsStrings::FullEntry(salaryNumber));
    expectSameEntry(user.Systems[1], RightsStrings::FullEntry(staffNumber));
    expectSameEntry(user.Systems[2], RightsStrings::FullEntry(goneNumber));
}

TEST_F(OperatItem, CancellingLeavesTheRowAsItWasWhenTheEditorOpened)
{
    // Copies taken before the editor exists, to compare with once it has been cancelled.
    const QString typeBefore = type, rightsBefore = rights;
    const Unit_DM::TUser userBefore = user;
    const auto dialog = shownEditor();
    dialog->SystemUser_CheckBox->click(); // acts at once on the editor's copy
    ASSERT_EQ(dialog->pending().UserType, QStringLiteral("0"));
    // The second click makes the pending user ordinary again. Together with the node checked next,
    // the editor has been through several changes that must not reach the row.
    dialog->SystemUser_CheckBox->click();
    dialog->Menu_TreeView->SetChecked(dialog->Menu_TreeView->topLevelItem(3), true);
    // Goes through the button itself, so its connection to the rejecting code is tested too.
    dialog->BitBtn2->click();

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(type, typeBefore);
    EXPECT_EQ(rights, rightsBefore);
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(user.Systems.size(), userBefore.Systems.size());
    for (std::size_t i = 0; i < user.Systems.size(); ++i)
        expectSameEntry(user.Systems[i], userBefore.Systems[i]);
}
