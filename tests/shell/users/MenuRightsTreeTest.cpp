// The menu page's plan: the delivered catalogue over the real main window's
// menu bar, the rows that get no node, and the rights that a checked tree
// gives back.
#include "shell/users/MenuRightsTree.h"

#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/users/RightsNodeLines.h"

#include "store/RightsStrings.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

QString rightsAt(std::initializer_list<int> positions)
{
    QString rights = RightsStrings::NoMenuRights();
    for (const int position : positions)
        RightsStrings::SetRight(rights, RightsStrings::MenuLength, position, true);
    return rights;
}

// Three bar menus: 0 with the items A and B, 1 with C, 2 empty.
const std::vector<QStringList> smallBar = {{"Item_A", "Item_B"}, {"Item_C"}, {}};

} // namespace

TEST(MenuRightsTree, TheDeliveredCatalogueShowsTheSystemMenuOfTheMainWindow)
{
    MainWindowFixture main({}, false);
    const std::vector<MenuRightsRow> rows = ReadMenuRightsRows(Unit_Initialize::SysConnStr);
    const std::vector<RightsNode> tree =
        BuildMenuTree(rows, BarItemNames(*main.window().Tablinum_MainMenu), rightsAt({1, 3, 4, 31}));

    QStringList groups;
    for (const RightsNode &group : tree)
        groups << group.Caption + (group.Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    EXPECT_EQ(groups, QStringList({"系统管理 [x]", "数据表 [x]", "表行 [ ]", "表列 [ ]", "数据查询 [ ]", "数据处理 [ ]",
                                   "报表管理 [ ]", "系统设置 [ ]"}));
    EXPECT_EQ(linesOf({tree.front()}),
              QStringList({"系统管理 [x]", "  新建系统 [ ]", "  打开系统 [x]", "  删除系统 [x]", "  系统导入 [ ]",
                           "  保存当前数据表 [ ]", "  系统更名为 [ ]", "  用户管理 [ ]", "  用户密码修改 [ ]",
                           "  退出 [ ]"}));
    EXPECT_EQ(tree.at(7).Children.size(), 4u); // 系统参数, 系统日志, 计算器, 工具栏
}

TEST(MenuRightsTree, RowsWithoutAGroupABarMenuOrAnItemGetNoNode)
{
    const std::vector<MenuRightsRow> rows = {
        {"X001", "before any group", 20, "Item_A"},
        {"A000", "系统管理", 1, "Menu_0"},
        {"A001", "甲", 2, "item_a"},      // case ignored
        {"A002", "缺", 3, "Missing"},     // no such item in menu 0
        {"B102", "丙", 4, "Item_C"},      // unknown beginning: the group of the row before, menu 1
        {"A100", "数据表", 31, "Menu_1"}, // the group row of menu 1
        {"A901", "无菜单", 5, "Item_A"},  // index 9 names no bar menu
        {"A101", "乙", 0, "Item_C"},      // no position: shown unchecked
        {"A200", "另名", 61, "Menu_2"},   // a group row named as no group node checks none
    };
    const std::vector<RightsNode> tree = BuildMenuTree(rows, smallBar, rightsAt({1, 2, 4, 20, 61}));
    EXPECT_EQ(linesOf(tree), QStringList({"系统管理 [x]", "  甲 [x]", "  丙 [x]", "数据表 [ ]", "  乙 [ ]", "表行 [ ]",
                                          "表列 [ ]", "数据查询 [ ]", "数据处理 [ ]", "报表管理 [ ]", "系统设置 [ ]"}));
}

TEST(MenuRightsTree, RebuildingChangesOnlyThePositionsOfTheTreesNodes)
{
    const std::vector<MenuRightsRow> rows = {
        {"A000", "系统管理", 1, "Menu_0"}, {"A001", "Open", 2, "Item_A"},   {"A002", "open", 3, "Item_B"},
        {"A003", "无位置", 0, "Item_B"},   {"A004", "未显示", 5, "Hidden"},
    };
    const std::vector<RightsNode> tree = {
        {"系统管理", false, {{"OPEN", true, {}}, {"无位置", true, {}}, {"已删除", true, {}}}},
    };
    // From a short string: padded first; 1 cleared by its node; 2 set by the
    // first row of the caption ignoring case (3 untouched); 5 has no node.
    EXPECT_EQ(onesIn(RebuildMenuRights(tree, rows, QStringLiteral("1001100001"))), QList<int>({2, 4, 5, 10}));
    EXPECT_EQ(RebuildMenuRights(tree, rows, QString()).size(), RightsStrings::MenuLength);
}

TEST(MenuRightsTree, LeavingTheSuperUsersGivesEveryCataloguePosition)
{
    const std::vector<MenuRightsRow> rows = {
        {"A000", "系统管理", 1, "Menu_0"}, {"A001", "甲", 7, "Item_A"}, {"A002", "乙", 0, "Item_B"},
        {"A003", "丙", 300, "Item_B"},
    };
    const QString rights = CatalogueMenuRights(rows);
    EXPECT_EQ(rights.size(), RightsStrings::MenuLength);
    EXPECT_EQ(onesIn(rights), QList<int>({1, 7}));
}
