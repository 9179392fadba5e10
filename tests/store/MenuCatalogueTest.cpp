// The menu-rights catalogue against the main window it governs: every row
// names an item of its own menu, every command has a row, and the positions
// and codes keep the layout that stored rights strings rely on.
#include "store/MenuCatalogue.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct BarMenu {
    QString name, rightsCaption;
    QStringList items; // directly inside the menu, in menu order
};

// The menu bar as the main window builds it, Help left out.
const QList<BarMenu> barMenus = {
    {"System_Manage", "系统管理",
     {"CreateSystem", "Open", "Delete_System", "N5", "C1", "Import_System", "SaveTable", "Save", "User_Setup",
      "User_SetPassword", "Quit"}},
    {"DataTable", "数据表",
     {"Table_add", "Table_Modify", "Table_Delete", "Table_ReName", "FieldTable_Setup", "DeleteFieldTable",
      "FieldTable_ReName", "TablePara_Setup", "InputCondition", "MemoTableInputCondition", "Sort", "FindValue",
      "ReplaceValue", "Table_Relatiing", "TableSUpdate", "TablesExpression_Manager", "CollectMode",
      "Delete_Collect"}},
    {"TableRow", "表行", {"Row_Append", "Row_Delete", "Row_Insert", "Show_AllRow"}},
    {"TableCol", "表列",
     {"Col_Lookup", "Cancel_Col_LookUp", "Frozen_Col", "Cancel_Frozen", "ColTitle_Setup", "ColWidth_Setup",
      "EditPicture", "EditFieldTable", "N3"}},
    {"Data_Query", "数据查询",
     {"Auto_Query", "Mistiness_Query", "Exactitude_Query", "Relatiing_Query", "GraphData"}},
    {"Data_Manage", "数据处理",
     {"Current_Calc", "CurrentMemoTable_Calc", "TablesData_Calculate", "Data_Gather", "Data_Backup", "Data_Restore",
      "Data_Import", "Data_export", "Carry", "HistoryDataClear"}},
    {"Report_Manage", "报表管理",
     {"Quick_Report", "Define_Report", "Report_Modify", "Report_Delete", "Report_Rename", "Report_Print"}},
    {"System_Setup", "系统设置", {"SysParm_Setup", "System_Log", "Calculator", "Mutli_Year", "Menu_ToolBar"}},
};

// Items that are hidden or run no command: a right on them grants nothing.
const QSet<QString> itemsWithoutCommand = {"N5", "C1", "Col_Lookup", "Cancel_Col_LookUp", "ColWidth_Setup", "N3",
                                           "Relatiing_Query", "GraphData", "Carry", "Mutli_Year"};

// The tool buttons that run a menu command, with that command's item.
const QMap<QString, QString> commandOfToolButton = {
    {"New_ToolButton", "CreateSystem"},
    {"Open_ToolButton", "Open"},
    {"SaveTable_ToolButton", "SaveTable"},
    {"User_ToolButton", "User_Setup"},
    {"Tableadd_ToolButton", "Table_add"},
    {"TableModify_ToolButton", "Table_Modify"},
    {"TableDelete_ToolButton", "Table_Delete"},
    {"Sort_ToolButton", "Sort"},
    {"Find_ToolButton", "FindValue"},
    {"RowAppend_ToolButton", "Row_Append"},
    {"RowDelete_ToolButton", "Row_Delete"},
    {"RowInsert_ToolButton", "Row_Insert"},
    {"ShowAllRow_ToolButton", "Show_AllRow"},
    {"TablesExpression_ToolButton", "TablesExpression_Manager"},
    {"TablesDataCalculate_ToolButton", "TablesData_Calculate"},
    {"DataGather_ToolButton", "Data_Gather"},
    {"Calculator_ToolButton", "Calculator"},
    {"Exit_ToolButton", "Quit"},
};

int menuIndex(const MenuCatalogueRow &row) { return row.ID.at(1).digitValue(); }
int itemNumber(const MenuCatalogueRow &row) { return row.ID.mid(2).toInt(); }

} // namespace

TEST(MenuCatalogue, CodesAndPositionsFollowTheLayoutMenuByMenu)
{
    const QRegularExpression code(QStringLiteral("^A[0-7][0-9]{2}$"));
    QSet<QString> ids;
    QSet<int> promises;
    QStringList groups;
    int previousMenu = -1, previousItem = -1;
    for (const MenuCatalogueRow &row : menuCatalogue()) {
        ASSERT_TRUE(code.match(row.ID).hasMatch()) << qPrintable(row.ID);
        const int menu = menuIndex(row), item = itemNumber(row);
        if (menu != previousMenu) {
            EXPECT_EQ(menu, previousMenu + 1) << qPrintable(row.ID);
            EXPECT_EQ(item, 0) << "a menu starts with its group row: " << qPrintable(row.ID);
        } else {
            EXPECT_EQ(item, previousItem + 1) << qPrintable(row.ID);
        }
        previousMenu = menu;
        previousItem = item;
        if (item == 0)
            groups << row.ID;

        EXPECT_EQ(row.Promise, 30 * menu + item + 1) << qPrintable(row.ID);
        EXPECT_GE(row.Promise, 1);
        EXPECT_LE(row.Promise, 255);
        EXPECT_FALSE(ids.contains(row.ID)) << qPrintable(row.ID);
        EXPECT_FALSE(promises.contains(row.Promise)) << row.Promise;
        ids << row.ID;
        promises << row.Promise;
        EXPECT_TRUE(QSet<int>({0, 1, 2, 3, 4, 5}).contains(row.Tabletype)) << qPrintable(row.ID);
    }
    EXPECT_EQ(groups, QStringList({"A000", "A100", "A200", "A300", "A400", "A500", "A600", "A700"}));
}

TEST(MenuCatalogue, EveryRowNamesAnItemOfItsOwnMenuAndEveryCommandHasARow)
{
    QSet<QString> names, menuNames, covered;
    for (const MenuCatalogueRow &row : menuCatalogue()) {
        const BarMenu &menu = barMenus.at(menuIndex(row));
        if (itemNumber(row) == 0) {
            EXPECT_EQ(row.MenuName, menu.name);
            EXPECT_EQ(row.Name, menu.rightsCaption); // the rights editor matches its group node by caption
        } else {
            EXPECT_TRUE(menu.items.contains(row.MenuName)) << qPrintable(row.ID) << " " << qPrintable(row.MenuName);
            EXPECT_FALSE(itemsWithoutCommand.contains(row.MenuName)) << qPrintable(row.MenuName);
            covered << row.MenuName;
        }
        // The rights editor and the menu rights look names up without regard to case.
        EXPECT_FALSE(row.Name.isEmpty()) << qPrintable(row.ID);
        EXPECT_FALSE(names.contains(row.Name.toLower())) << qPrintable(row.Name);
        EXPECT_FALSE(menuNames.contains(row.MenuName.toLower())) << qPrintable(row.MenuName);
        names << row.Name.toLower();
        menuNames << row.MenuName.toLower();
    }
    for (const BarMenu &menu : barMenus)
        for (const QString &item : menu.items)
            EXPECT_EQ(covered.contains(item), !itemsWithoutCommand.contains(item)) << qPrintable(item);
}

TEST(MenuCatalogue, EachCommandToolButtonFollowsTheItemOfItsCommand)
{
    QMap<QString, QString> found;
    for (const MenuCatalogueRow &row : menuCatalogue())
        if (!row.ToolButtonName.isEmpty()) {
            EXPECT_FALSE(found.contains(row.ToolButtonName)) << qPrintable(row.ToolButtonName);
            found.insert(row.ToolButtonName, row.MenuName);
        }
    EXPECT_EQ(found, commandOfToolButton);
}

// Kind 0 enables an item whatever the user's string holds, so a right on
// it could never be taken away: only the commands that every user keeps
// may have it.
TEST(MenuCatalogue, OnlyTheCommandsEveryUserKeepsIgnoreTheRights)
{
    QStringList ignoring;
    for (const MenuCatalogueRow &row : menuCatalogue())
        if (itemNumber(row) != 0 && row.Tabletype == 0)
            ignoring << row.MenuName;
    EXPECT_EQ(ignoring, QStringList({"Quit", "Current_Calc", "CurrentMemoTable_Calc", "Calculator", "Menu_ToolBar"}));
}
