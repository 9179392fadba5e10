// The rows of the menu-rights catalogue; the scheme is in MenuCatalogue.h.
//
// Why some kinds are not the obvious one:
// - Commands that need no open system are kind 3, not 0: kind 0 would
//   enable them whatever the user's string holds, so a right taken away in
//   the rights editor would deny nothing. Only Quit, the calculator and the
//   working preferences below stay kind 0.
// - Switches (real-time calculation, the tool bar) are kind 0: they are the
//   user's working preferences, and saving a table calculates only while the
//   real-time switch is enabled, so a missing right must not silently turn
//   the calculation off.
// - Report commands are kind 5: they serve data tables, collect tables and
//   history copies alike, which no narrower kind covers.
// - Sort, find, relations, queries and the column commands are kind 1: they
//   rely on the row key, the table number or the editable grid that only a
//   data table of the open system has.
// - No command makes sense only while no system is open, so no row has kind 4.
#include "store/MenuCatalogue.h"

namespace {

enum Kind {
    Always = 0,       // with or without an open system, whatever the rights
    DataTable = 1,    // a data table of the open system is selected
    CollectTable = 2, // a collect table of the open system is selected
    Held = 3,         // with or without an open system, when the right is held
    OpenSystem = 5,   // any selection while a system is open
};

} // namespace

const std::vector<MenuCatalogueRow> &menuCatalogue()
{
    static const std::vector<MenuCatalogueRow> rows = {
        {"A000", "系统管理", 1, "System_Manage", "", Always},
        {"A001", "新建系统", 2, "CreateSystem", "New_ToolButton", Held},
        {"A002", "打开系统", 3, "Open", "Open_ToolButton", Held},
        {"A003", "删除系统", 4, "Delete_System", "", Held},
        {"A004", "系统导入", 5, "Import_System", "", OpenSystem},
        {"A005", "保存当前数据表", 6, "SaveTable", "SaveTable_ToolButton", DataTable},
        {"A006", "系统更名为", 7, "Save", "", OpenSystem},
        {"A007", "用户管理", 8, "User_Setup", "User_ToolButton", Held},
        {"A008", "用户密码修改", 9, "User_SetPassword", "", Held},
        {"A009", "退出", 10, "Quit", "Exit_ToolButton", Always},

        {"A100", "数据表", 31, "DataTable", "", Always},
        {"A101", "建立新表", 32, "Table_add", "Tableadd_ToolButton", OpenSystem},
        {"A102", "修改数据表", 33, "Table_Modify", "TableModify_ToolButton", DataTable},
        {"A103", "删除数据表", 34, "Table_Delete", "TableDelete_ToolButton", DataTable},
        {"A104", "更改数据表名", 35, "Table_ReName", "", DataTable},
        {"A105", "设计字段表", 36, "FieldTable_Setup", "", DataTable},
        {"A106", "删除字段表", 37, "DeleteFieldTable", "", DataTable},
        {"A107", "更改字段表表名", 38, "FieldTable_ReName", "", DataTable},
        {"A108", "数据表参数设置", 39, "TablePara_Setup", "", DataTable},
        {"A109", "设置录入条件", 40, "InputCondition", "", DataTable},
        {"A110", "设置字段表录入条件", 41, "MemoTableInputCondition", "", DataTable},
        {"A111", "排序", 42, "Sort", "Sort_ToolButton", DataTable},
        {"A112", "查找", 43, "FindValue", "Find_ToolButton", DataTable},
        {"A113", "替换", 44, "ReplaceValue", "", DataTable},
        {"A114", "建立表间关联", 45, "Table_Relatiing", "", DataTable},
        {"A115", "设置关联更新", 46, "TableSUpdate", "", DataTable},
        {"A116", "数据公式管理器", 47, "TablesExpression_Manager", "TablesExpression_ToolButton", DataTable},
        {"A117", "设置汇总模式", 48, "CollectMode", "", DataTable},
        {"A118", "删除汇总表", 49, "Delete_Collect", "", CollectTable},

        {"A200", "表行", 61, "TableRow", "", Always},
        {"A201", "添加行", 62, "Row_Append", "RowAppend_ToolButton", DataTable},
        {"A202", "删除行", 63, "Row_Delete", "RowDelete_ToolButton", DataTable},
        {"A203", "插入行", 64, "Row_Insert", "RowInsert_ToolButton", DataTable},
        {"A204", "显示所有行", 65, "Show_AllRow", "ShowAllRow_ToolButton", DataTable},

        {"A300", "表列", 91, "TableCol", "", Always},
        {"A301", "冻结列", 92, "Frozen_Col", "", DataTable},
        {"A302", "取消冻结列", 93, "Cancel_Frozen", "", DataTable},
        {"A303", "列标题设置", 94, "ColTitle_Setup", "", DataTable},
        {"A304", "编辑图片", 95, "EditPicture", "", DataTable},
        {"A305", "编辑字段表", 96, "EditFieldTable", "", DataTable},

        {"A400", "数据查询", 121, "Data_Query", "", Always},
        {"A401", "自动查询", 122, "Auto_Query", "", DataTable},
        {"A402", "模糊查询", 123, "Mistiness_Query", "", DataTable},
        {"A403", "综合查询", 124, "Exactitude_Query", "", DataTable},

        {"A500", "数据处理", 151, "Data_Manage", "", Always},
        {"A501", "启用数据表实时计算", 152, "Current_Calc", "", Always},
        {"A502", "启用字段表实时计算", 153, "CurrentMemoTable_Calc", "", Always},
        {"A503", "数据计算", 154, "TablesData_Calculate", "TablesDataCalculate_ToolButton", DataTable},
        {"A504", "数据汇总", 155, "Data_Gather", "DataGather_ToolButton", DataTable},
        {"A505", "数据备份到", 156, "Data_Backup", "", OpenSystem},
        {"A506", "数据恢复", 157, "Data_Restore", "", OpenSystem},
        {"A507", "数据导入", 158, "Data_Import", "", DataTable},
        {"A508", "数据导出", 159, "Data_export", "", DataTable},
        {"A509", "历史库数据整理", 160, "HistoryDataClear", "", OpenSystem},

        {"A600", "报表管理", 181, "Report_Manage", "", Always},
        {"A601", "快速报表制作", 182, "Quick_Report", "", OpenSystem},
        {"A602", "用户自定义报表", 183, "Define_Report", "", OpenSystem},
        {"A603", "修改报表", 184, "Report_Modify", "", OpenSystem},
        {"A604", "删除报表", 185, "Report_Delete", "", OpenSystem},
        {"A605", "报表重命名", 186, "Report_Rename", "", OpenSystem},
        {"A606", "打印报表", 187, "Report_Print", "", OpenSystem},

        {"A700", "系统设置", 211, "System_Setup", "", Always},
        {"A701", "系统参数", 212, "SysParm_Setup", "", Held},
        {"A702", "系统日志", 213, "System_Log", "", Held},
        {"A703", "计算器", 214, "Calculator", "Calculator_ToolButton", Always},
        {"A704", "工具栏", 215, "Menu_ToolBar", "", Always},
    };
    return rows;
}
