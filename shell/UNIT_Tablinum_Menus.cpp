// The main window's menu bar and tool bar as the program is designed: every
// menu, item and button by its object name, caption, hint, shortcut and
// start state. Which of them the rights enable is UNIT_Tablinum_Rights.cpp.
#include "shell/UNIT_Tablinum.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

// Builds the menu bar and fills the tool bar, keeping each item and button in a member so that the
// rest of the window can reach it. createMenus has to run before createToolBar, because the tool
// bar hands the finished items to addToolButton, which pairs them with their buttons in
// buttonOfItem. The add helpers append, so the order of the calls is the order on screen. No
// handler is attached here; connectCommand does that for an item and its button. A button is not
// bound to its item through Qt, so hiding or disabling one does nothing to the other.
QMenu *TForm_Tablinum::addBarMenu(const char *name, const QString &caption)
{
    QMenu *menu = Tablinum_MainMenu->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // A menu is two objects in Qt: the popup and the action that stands for it on the bar. Both
    // get the name, so a search by object name finds the menu whether it looks among menus or
    // among actions.
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// The new action belongs to the menu it is added to, so the pointer returned is for use only and
// must not be deleted by the caller. The name has to be a literal spelled like the member that
// receives the result, odd spellings included, because nothing else ties the two together.
QAction *TForm_Tablinum::addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

// Works like addBarMenu, but hangs the new menu under another menu instead of the bar. The result
// can be passed to addItem as the parent, as Auto_Query is below.
QMenu *TForm_Tablinum::addSubmenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *submenu = menu->addMenu(caption);
    submenu->setObjectName(QLatin1String(name));
    // The entry seen in the parent menu is this action, not the popup, so showing, hiding or
    // enabling a submenu goes through menuAction().
    submenu->menuAction()->setObjectName(QLatin1String(name));
    return submenu;
}

// Meant to run once per window. A second run would replace the bar, and Qt would delete the old
// one with its items, while designedShortcut still held those items as keys.
void TForm_Tablinum::createMenus()
{
    // The bar must exist before the first addBarMenu call, which adds to this member without
    // checking it.
    Tablinum_MainMenu = new QMenuBar(this);
    Tablinum_MainMenu->setObjectName(QStringLiteral("Tablinum_MainMenu"));
    // From here on the main window owns the bar and lays it out.
    setMenuBar(Tablinum_MainMenu);

    // The letter after the ampersand opens the menu together with Alt, here Alt+F. The bar uses F,
    // B, R, C, Q, D, P, S and H, each once; a new menu needs a free letter, or the key becomes
    // ambiguous.
    System_Manage = addBarMenu("System_Manage", QStringLiteral("系统管理(&F)"));
    CreateSystem = addItem(System_Manage, "CreateSystem", QStringLiteral("新建系统(&N)"));
    Open = addItem(System_Manage, "Open", QStringLiteral("打开系统(&O)"));
    Delete_System = addItem(System_Manage, "Delete_System", QStringLiteral("删除系统(&D)"));
    N5 = addItem(System_Manage, "N5", QStringLiteral("关闭当前数据表"));
    C1 = addItem(System_Manage, "C1", QStringLiteral("打开当前数据表"));
    Import_System = addItem(System_Manage, "Import_System", QStringLiteral("系统导入&"));
    SaveTable = addItem(System_Manage, "SaveTable", QStringLiteral("保存当前数据表(&S)"));
    Save = addItem(System_Manage, "Save", QStringLiteral("系统更名为&"));
    User_Setup = addItem(System_Manage, "User_Setup", QStringLiteral("用户管理(&U)"));
    User_SetPassword = addItem(System_Manage, "User_SetPassword", QStringLiteral("用户密码修改&"));
    Quit = addItem(System_Manage, "Quit", QStringLiteral("退出(&X)"));

    DataTable = addBarMenu("DataTable", QStringLiteral("数据表(&B)"));
    Table_add = addItem(DataTable, "Table_add", QStringLiteral("建立新表&"));
    Table_Modify = addItem(DataTable, "Table_Modify", QStringLiteral("修改数据表&"));
    Table_Delete = addItem(DataTable, "Table_Delete", QStringLiteral("删除数据表&"));
    Table_ReName = addItem(DataTable, "Table_ReName", QStringLiteral("更改数据表名&"));
    FieldTable_Setup = addItem(DataTable, "FieldTable_Setup", QStringLiteral("设计字段表"));
    DeleteFieldTable = addItem(DataTable, "DeleteFieldTable", QStringLiteral("删除字段表"));
    FieldTable_ReName = addItem(DataTable, "FieldTable_ReName", QStringLiteral("更改字段表表名"));
    TablePara_Setup = addItem(DataTable, "TablePara_Setup", QStringLiteral("数据表参数设置"));
    // InputConditionClick writes its log row as 设定录入条件, one character away from this caption, so
    // the log cannot be searched by the menu text. The field-table command in the next line
    // differs in the same way.
    InputCondition = addItem(DataTable, "InputCondition", QStringLiteral("设置录入条件&"));
    MemoTableInputCondition = addItem(DataTable, "MemoTableInputCondition", QStringLiteral("设置字段表录入条件"));
    Sort = addItem(DataTable, "Sort", QStringLiteral("排序&"));
    FindValue = addItem(DataTable, "FindValue", QStringLiteral("查找"));
    ReplaceValue = addItem(DataTable, "ReplaceValue", QStringLiteral("替换"));
    Table_Relatiing = addItem(DataTable, "Table_Relatiing", QStringLiteral("建立表间关联&"));
    TableSUpdate = addItem(DataTable, "TableSUpdate", QStringLiteral("设置关联更新"));
    TablesExpression_Manager = addItem(DataTable, "TablesExpression_Manager", QStringLiteral("数据公式管理器&"));
    CollectMode = addItem(DataTable, "CollectMode", QStringLiteral("设置汇总模式&"));
    Delete_Collect = addItem(DataTable, "Delete_Collect", QStringLiteral("删除汇总表&"));

    TableRow = addBarMenu("TableRow", QStringLiteral("表行(&R)"));
    Row_Append = addItem(TableRow, "Row_Append", QStringLiteral("添加行&"));
    Row_Delete = addItem(TableRow, "Row_Delete", QStringLiteral("删除行&"));
    Row_Insert = addItem(TableRow, "Row_Insert", QStringLiteral("插入行&"));
    Show_AllRow = addItem(TableRow, "Show_AllRow", QStringLiteral("显示所有行&"));

    TableCol = addBarMenu("TableCol", QStringLiteral("表列(&C)"));
    Col_Lookup = addItem(TableCol, "Col_Lookup", QStringLiteral("锁定列&"));
    Cancel_Col_LookUp = addItem(TableCol, "Cancel_Col_LookUp", QStringLiteral("取消锁定列&"));
    Frozen_Col = addItem(TableCol, "Frozen_Col", QStringLiteral("冻结列&"));
    Cancel_Frozen = addItem(TableCol, "Cancel_Frozen", QStringLiteral("取消冻结列&"));
    ColTitle_Setup = addItem(TableCol, "ColTitle_Setup", QStringLiteral("列标题设置"));
    ColWidth_Setup = addItem(TableCol, "ColWidth_Setup", QStringLiteral("列宽设置&"));
    EditPicture = addItem(TableCol, "EditPicture", QStringLiteral("编辑图片"));
    EditFieldTable = addItem(TableCol, "EditFieldTable", QStringLiteral("编辑字段表"));
    N3 = addItem(TableCol, "N3", QStringLiteral("编辑备注"));

    Data_Query = addBarMenu("Data_Query", QStringLiteral("数据查询(&Q)"));
    // The six comparison items that follow name this submenu as their parent; the query items
    // after them go back to Data_Query.
    Auto_Query = addSubmenu(Data_Query, "Auto_Query", QStringLiteral("自动查询&"));
    Equal = addItem(Auto_Query, "Equal", QStringLiteral("等于"));
    Unequal = addItem(Auto_Query, "Unequal", QStringLiteral("不等于"));
    Big = addItem(Auto_Query, "Big", QStringLiteral("大于"));
    Less = addItem(Auto_Query, "Less", QStringLiteral("小于"));
    lessEqual = addItem(Auto_Query, "lessEqual", QStringLiteral("小于等于"));
    BigEqual = addItem(Auto_Query, "BigEqual", QStringLiteral("大于等于"));
    Mistiness_Query = addItem(Data_Query, "Mistiness_Query", QStringLiteral("模糊查询&"));
    Exactitude_Query = addItem(Data_Query, "Exactitude_Query", QStringLiteral("综合查询&"));
    Relatiing_Query = addItem(Data_Query, "Relatiing_Query", QStringLiteral("关联查询&"));
    GraphData = addItem(Data_Query, "GraphData", QStringLiteral("图示数据&"));

    Data_Manage = addBarMenu("Data_Manage", QStringLiteral("数据处理(&D)"));
    Current_Calc = addItem(Data_Manage, "Current_Calc", QStringLiteral("启用数据表实时计算"));
    CurrentMemoTable_Calc = addItem(Data_Manage, "CurrentMemoTable_Calc", QStringLiteral("启用字段表实时计算"));
    TablesData_Calculate = addItem(Data_Manage, "TablesData_Calculate", QStringLiteral("数据计算&"));
    Data_Gather = addItem(Data_Manage, "Data_Gather", QStringLiteral("数据汇总&"));
    Data_Backup = addSubmenu(Data_Manage, "Data_Backup", QStringLiteral("数据备份到&"));
    // The caption only makes sense after that of its submenu; the log row of BackupToHostoryClick
    // joins both as 数据备份到历史库.
    BackupToHostory = addItem(Data_Backup, "BackupToHostory", QStringLiteral("历史库"));
    Data_Restore = addSubmenu(Data_Manage, "Data_Restore", QStringLiteral("数据恢复&"));
    ResoreFromHistory = addItem(Data_Restore, "ResoreFromHistory", QStringLiteral("从历史库恢复&"));
    Data_Import = addItem(Data_Manage, "Data_Import", QStringLiteral("数据导入(&I)"));
    Data_export = addItem(Data_Manage, "Data_export", QStringLiteral("数据导出(&E)"));
    Carry = addItem(Data_Manage, "Carry", QStringLiteral("期末结转"));
    HistoryDataClear = addItem(Data_Manage, "HistoryDataClear", QStringLiteral("历史库数据整理"));

    Report_Manage = addBarMenu("Report_Manage", QStringLiteral("报表管理(&P)"));
    Quick_Report = addItem(Report_Manage, "Quick_Report", QStringLiteral("快速报表制作(&Q)"));
    Define_Report = addItem(Report_Manage, "Define_Report", QStringLiteral("用户自定义报表&"));
    // This submenu and those for deleting, renaming and printing reports get no entries in this
    // function.
    Report_Modify = addSubmenu(Report_Manage, "Report_Modify", QStringLiteral("修改报表&"));
    Report_Delete = addSubmenu(Report_Manage, "Report_Delete", QStringLiteral("删除报表&"));
    Report_Rename = addSubmenu(Report_Manage, "Report_Rename", QStringLiteral("报表重命名"));
    Report_Manage->addSeparator()->setObjectName(QStringLiteral("Line81"));
    Report_Print = addSubmenu(Report_Manage, "Report_Print", QStringLiteral("打印报表&"));

    System_Setup = addBarMenu("System_Setup", QStringLiteral("系统设置(&S)"));
    SysParm_Setup = addItem(System_Setup, "SysParm_Setup", QStringLiteral("系统参数&"));
    System_Log = addItem(System_Setup, "System_Log", QStringLiteral("系统日志&"));
    Calculator = addItem(System_Setup, "Calculator", QStringLiteral("计算器&"));
    Mutli_Year = addItem(System_Setup, "Mutli_Year", QStringLiteral("万年历&"));
    Menu_ToolBar = addSubmenu(System_Setup, "Menu_ToolBar", QStringLiteral("工具栏&"));
    Format_Command = addItem(Menu_ToolBar, "Format_Command", QStringLiteral("格式命令"));
    Font_Command = addSubmenu(Menu_ToolBar, "Font_Command", QStringLiteral("字体命令&"));
    N6 = addItem(Font_Command, "N6", QStringLiteral("字体"));

    Help = addBarMenu("Help", QStringLiteral("帮助(&H)"));
    Tablinum_Help = addItem(Help, "Tablinum_Help", QStringLiteral("Tablinum帮助主题(&H)"));
    Software_Home = addItem(Help, "Software_Home", QStringLiteral("软件主页&"));
    About_Tablinum = addItem(Help, "About_Tablinum", QStringLiteral("关于Tablinum(&A)..."));

    // The array copies the item pointers, so it has to stay below the calls that create the items.
    // Note that Ctrl+Q shows all rows and does not quit.
    const std::pair<QAction *, QKeySequence> shortcuts[] = {
        {CreateSystem, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Show_AllRow, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto &[item, keys] : shortcuts) {
        item->setShortcut(keys);
        // Keeps the designed keys apart from the action, so they can still be looked up after the
        // action's own shortcut has been changed or cleared.
        designedShortcut.insert(item, keys);
    }

    // These three are switches that start switched on. With Current_Calc checked,
    // Main_DBGridRowChange calculates a changed row from the start, and Main_DBGridColExit does so
    // too as long as the item is also enabled.
    for (QAction *item : {Current_Calc, CurrentMemoTable_Calc, Format_Command}) {
        item->setCheckable(true);
        // Checkable has to be set first for the check to take effect. This emits no triggered
        // signal, which is what connectCommand listens to, so setting the start state runs no
        // command.
        item->setChecked(true);
    }

    // Hidden items are still created, so their members stay valid for code that uses them.
    // Font_Command is a submenu and is hidden through its menuAction(), which takes its item N6
    // out of reach with it.
    for (QAction *item : {Col_Lookup, Cancel_Col_LookUp, ColWidth_Setup, N3, Relatiing_Query, GraphData, Carry,
                          Mutli_Year, Font_Command->menuAction()})
        item->setVisible(false);
}

// Makes a button that shows only an icon, so the hint is the only text a user gets for it. Pass
// nullptr as the item for a button without a menu command. Common_ToolBar must already exist.
QToolButton *TForm_Tablinum::addToolButton(const char *name, const QString &hint, QAction *item)
{
    auto *button = new QToolButton(Common_ToolBar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedWidth(26);
    // The bar wraps the button in an action of its own, separate from the menu item; the loop at
    // the end of createToolBar needs that action to hide a button.
    Common_ToolBar->addWidget(button);
    // A null item must not become a key, since five buttons would then share it. No item is given
    // to two buttons, so each pair is unique.
    if (item)
        buttonOfItem.insert(item, button);
    return button;
}

// Creates the buttons first, then sets icons, start state and visibility, since those steps work
// on the button members.
void TForm_Tablinum::createToolBar()
{
    New_ToolButton = addToolButton("New_ToolButton", QStringLiteral("新建系统"), CreateSystem);
    Open_ToolButton = addToolButton("Open_ToolButton", QStringLiteral("打开系统"), Open);
    SaveTable_ToolButton = addToolButton("SaveTable_ToolButton", QStringLiteral("保存当饭数据表"), SaveTable);
    // Buttons made with nullptr get no icon below either; they are the same five that are hidden
    // at the end.
    Print_ToolButton = addToolButton("Print_ToolButton", QStringLiteral("打印"), nullptr);
    Preview_ToolButton = addToolButton("Preview_ToolButton", QStringLiteral("打印预览"), nullptr);
    User_ToolButton = addToolButton("User_ToolButton", QStringLiteral("用户管理"), User_Setup);
    Common_ToolBar->addSeparator();
    Tableadd_ToolButton = addToolButton("Tableadd_ToolButton", QStringLiteral("建立新表"), Table_add);
    TableModify_ToolButton = addToolButton("TableModify_ToolButton", QStringLiteral("修改数据表"), Table_Modify);
    TableDelete_ToolButton = addToolButton("TableDelete_ToolButton", QStringLiteral("删除数据表"), Table_Delete);
    Sort_ToolButton = addToolButton("Sort_ToolButton", QStringLiteral("排序"), Sort);
    Find_ToolButton = addToolButton("Find_ToolButton", QStringLiteral("查找"), FindValue);
    Common_ToolBar->addSeparator();
    RowAppend_ToolButton = addToolButton("RowAppend_ToolButton", QStringLiteral("添加行"), Row_Append);
    RowDelete_ToolButton = addToolButton("RowDelete_ToolButton", QStringLiteral("删除行"), Row_Delete);
    RowInsert_ToolButton = addToolButton("RowInsert_ToolButton", QStringLiteral("插入行"), Row_Insert);
    ShowAllRow_ToolButton = addToolButton("ShowAllRow_ToolButton", QStringLiteral("显示所有行"), Show_AllRow);
    Common_ToolBar->addSeparator();
    ColLookup_ToolButton = addToolButton("ColLookup_ToolButton", QStringLiteral("锁定列"), nullptr);
    CancelColLookUp_ToolButton = addToolButton("CancelColLookUp_ToolButton", QString(), nullptr);
    ColWide_ToolButton = addToolButton("ColWide_ToolButton", QStringLiteral("列宽设置"), nullptr);
    Common_ToolBar->addSeparator();
    TablesExpression_ToolButton =
        addToolButton("TablesExpression_ToolButton", QStringLiteral("数据公式管理器"), TablesExpression_Manager);
    TablesDataCalculate_ToolButton =
        addToolButton("TablesDataCalculate_ToolButton", QStringLiteral("数据计算"), TablesData_Calculate);
    DataGather_ToolButton = addToolButton("DataGather_ToolButton", QStringLiteral("数据汇总"), Data_Gather);
    Common_ToolBar->addSeparator();
    Calculator_ToolButton = addToolButton("Calculator_ToolButton", QStringLiteral("计算器"), Calculator);
    Exit_ToolButton = addToolButton("Exit_ToolButton", QStringLiteral("退出系统"), Quit);

    // The pictures are the platform's own, so the bar reads the same on
    // every desktop theme.
    const std::pair<QToolButton *, QStyle::StandardPixmap> pictures[] = {
        {New_ToolButton, QStyle::SP_FileIcon},
        {Open_ToolButton, QStyle::SP_DialogOpenButton},
        {SaveTable_ToolButton, QStyle::SP_DialogSaveButton},
        {User_ToolButton, QStyle::SP_DirHomeIcon},
        {Tableadd_ToolButton, QStyle::SP_FileDialogNewFolder},
        {TableModify_ToolButton, QStyle::SP_FileDialogDetailedView},
        {TableDelete_ToolButton, QStyle::SP_TrashIcon},
        {Sort_ToolButton, QStyle::SP_ArrowDown},
        {Find_ToolButton, QStyle::SP_FileDialogContentsView},
        {RowAppend_ToolButton, QStyle::SP_FileDialogEnd},
        {RowDelete_ToolButton, QStyle::SP_DialogDiscardButton},
        {RowInsert_ToolButton, QStyle::SP_ArrowRight},
        {ShowAllRow_ToolButton, QStyle::SP_FileDialogListView},
        {TablesDataCalculate_ToolButton, QStyle::SP_BrowserReload},
        {DataGather_ToolButton, QStyle::SP_FileDialogInfoView},
        {Calculator_ToolButton, QStyle::SP_ComputerIcon},
        {Exit_ToolButton, QStyle::SP_DialogCloseButton},
    };
    // The icon is fetched once, from the style the window has at this moment.
    for (const auto &[button, picture] : pictures)
        button->setIcon(style()->standardIcon(picture));
    TablesExpression_ToolButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Starts disabled like the twelve buttons below. Of the visible buttons, only those for new
    // system, open system, new table, calculator and exit start enabled.
    TablesExpression_ToolButton->setEnabled(false);

    // Only the buttons are disabled here; the matching menu items keep their own state.
    for (QToolButton *button : {SaveTable_ToolButton, User_ToolButton, TableModify_ToolButton, TableDelete_ToolButton,
                                Sort_ToolButton, Find_ToolButton, RowAppend_ToolButton, RowDelete_ToolButton,
                                RowInsert_ToolButton, ShowAllRow_ToolButton, TablesDataCalculate_ToolButton,
                                DataGather_ToolButton})
        button->setEnabled(false);
    // A widget of a tool bar is hidden through the bar's action for it.
    const QList<QToolButton *> hidden = {Print_ToolButton, Preview_ToolButton, ColLookup_ToolButton,
                                         CancelColLookUp_ToolButton, ColWide_ToolButton};
    // Walks the bar's actions to find the one that wraps each hidden button. Separators are passed
    // over, because they stand for no button in the list.
    for (QAction *place : Common_ToolBar->actions())
        if (hidden.contains(Common_ToolBar->widgetForAction(place)))
            place->setVisible(false);
}
