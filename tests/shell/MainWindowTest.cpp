// The main window as the program makes it: its components by name, the
// caption, the status bar, the log rows of its commands, the tool bar's
// menu command and the commands of its own menus.
#include "tests/shell/MainWindowFixture.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/ModalDialog.h"
#include "store/MenuCatalogue.h"
#include "store/ProgramSettings.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"

#include <QTreeWidget>
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks the main window from outside, on a new fixture and program folder for each run: widget
// properties are read directly, commands are triggered through their actions or tool buttons, and
// their log is read back from the SysLog table. Dialogs that a command opens are rejected by a
// ModalScript, which also records which ones came up. Two tests make the window without logging
// in, since they look at the state of menus and buttons before rights are applied.
struct LogRow {
    QString operatorName, systemName, module;
    QDateTime start, end;
};

// Reads the log through a connection of its own on SysConnStr, which points at the fixture's
// System.mdb, so a MainWindowFixture has to be alive when this is called. Rows come oldest first
// by start time.
std::vector<LogRow> logRows()
{
    std::vector<LogRow> rows;
    const db::ResultSet result = db::Connection(Unit_Initialize::SysConnStr)
                                     .query(QStringLiteral("select Operator, SystemName, OperatModule, InputTime, "
                                                           "ExitTime from SysLog order by InputTime"));
    // The indexes follow the column order of the select above; a change there has to be made here
    // too.
    for (const auto &row : result.rows)
        rows.push_back({row[0].toString(), row[1].toString(), row[2].toString(), row[3].toDateTime(),
                        row[4].toDateTime()});
    return rows;
}

} // namespace

TEST(MainWindow, CaptionCarriesTheVersionAndTheOpenSystem)
{
    MainWindowFixture main;
    EXPECT_EQ(main.window().windowTitle(), QStringLiteral("Tablinum V1.03"));
    EXPECT_EQ(TForm_Tablinum::GetFileVersionString(), QStringLiteral("1.0.3.0"));
    main.window().SetSystemCaption(QStringLiteral("工资"));
    EXPECT_EQ(main.window().windowTitle(), QStringLiteral("Tablinum V1.03---[工资]"));
}

TEST(MainWindow, StatusBarStartsWithItsTitlesAndShowsTheTable)
{
    MainWindowFixture main;
    TForm_Tablinum &window = main.window();
    EXPECT_EQ(window.StatusPanels[0]->text(), QStringLiteral("当前文件类型"));
    EXPECT_EQ(window.StatusPanels[1]->text(), QStringLiteral("文件名"));
    // The third panel starts under a different title from the one ShowStatus gives it: 数据表属性 here,
    // 文件属性 once a table is shown. The other two keep their titles and gain a full-width colon and
    // the value.
    EXPECT_EQ(window.StatusPanels[2]->text(), QStringLiteral("数据表属性："));
    window.ShowStatus(QStringLiteral("数据表"), QStringLiteral("职工"), QStringLiteral("只读"));
    EXPECT_EQ(window.StatusPanels[0]->text(), QStringLiteral("当前文件类型：数据表"));
    EXPECT_EQ(window.StatusPanels[1]->text(), QStringLiteral("文件名：职工"));
    EXPECT_EQ(window.StatusPanels[2]->text(), QStringLiteral("文件属性：只读"));
    // Four panels are measured although ShowStatus fills only three.
    const int widths[4] = {180, 180, 180, 50};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.StatusPanels[i]->width(), widths[i]) << i;
}

TEST(MainWindow, PointsTheWorkingStateAtItsProgramFolder)
{
    MainWindowFixture main;
    // AppPath is held in cleaned form, so the folder is cleaned before comparing.
    EXPECT_EQ(Unit_Initialize::AppPath, QDir::cleanPath(main.programFolder()));
    // Only the path is looked for, as a connection string carries other parts around it.
    EXPECT_TRUE(Unit_Initialize::SysConnStr.contains(QDir(main.programFolder()).filePath("System/System.mdb")));
    EXPECT_EQ(main.window().GridQuery->FileMode(), AdOxQueryFoxpro);
    EXPECT_EQ(main.window().Main_DBGrid->GetDataSource(), main.window().Main_DataSource.get());
    // This is the state before any table is opened.
    EXPECT_TRUE(main.window().Main_DBGrid->ReadOnly());
    EXPECT_EQ(main.window().Main_DBGrid->FixedCols(), 1);
}

TEST(LoggedCommand, WritesOneRowAndABlankSystemWhenNoneIsOpen)
{
    MainWindowFixture main;
    bool worked = false;
    // The check inside the work shows that LogModule is set before the work starts, so the command
    // can rely on it while it runs.
    main.window().runLoggedCommand(QStringLiteral("数据导入"), [&] {
        worked = true;
        EXPECT_EQ(Unit_Initialize::LogModule, QStringLiteral("数据导入"));
    });
    EXPECT_TRUE(worked);
    EXPECT_TRUE(Unit_Initialize::CurSystemName.isEmpty());
    const std::vector<LogRow> rows = logRows();
    // Exactly one row also means that the fixture's own login leaves none in the log.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].operatorName, MainWindowFixture::administrator);
    // With no system open the column gets a single space and not an empty text.
    EXPECT_EQ(rows[0].systemName, QStringLiteral(" "));
    EXPECT_EQ(rows[0].module, QStringLiteral("数据导入"));
    // The store keeps whole seconds.
    EXPECT_EQ(rows[0].start.toString(Qt::ISODate), Unit_Initialize::LogStartTime.toString(Qt::ISODate));
    EXPECT_EQ(rows[0].end.toString(Qt::ISODate), Unit_Initialize::LogEndTime.toString(Qt::ISODate));
    EXPECT_LE(rows[0].start, rows[0].end);

    // Set by hand in place of opening a system; the next fixture clears it again.
    Unit_Initialize::CurSystemName = QStringLiteral("工资");
    main.window().runLoggedCommand(QStringLiteral("打开系统"), [] {});
    EXPECT_EQ(logRows().back().systemName, QStringLiteral("工资"));
}

TEST(LoggedCommand, ThatStopsEarlyWritesNoRow)
{
    MainWindowFixture main;
    // The exception has to reach the caller, and the row is missing because the work never
    // returned normally. An aborted command thus leaves no trace in the log.
    EXPECT_THROW(main.window().runLoggedCommand(QStringLiteral("删除系统"), [] { throw db::Abort(); }), db::Abort);
    EXPECT_TRUE(logRows().empty());
}

TEST(FormatCommand, HidesAndShowsTheToolBarAndLaysTheWindowOutAgain)
{
    MainWindowFixture main;
    TForm_Tablinum &window = main.window();
    window.show();
    // Lays the window out at once, so that the sizes read below do not depend on pending resize
    // events.
    window.ArrangeLayout();
    // Kept as the reference for both toggles: the 30 pixels of the tool bar go to the grid when
    // the bar is hidden and are taken back when it returns.
    const int gridHeight = window.Main_DBGrid->height();
    EXPECT_EQ(window.Common_CoolBar->height(), 30);
    EXPECT_EQ(window.Directory_Background_Panel->y(), 30);
    EXPECT_EQ(window.Directory_Background_Panel->width(), 215);
    EXPECT_EQ(window.Main_DBGrid->width(), window.Main_Panel->width() - 10);
    // The directory panel takes 215 of the width and the main panel gets all the rest.
    EXPECT_EQ(window.Main_Panel->width(), window.centralWidget()->width() - 215);

    window.Format_Command->trigger();
    EXPECT_FALSE(window.Format_Command->isChecked());
    EXPECT_TRUE(window.Common_CoolBar->isHidden());
    // Hiding alone would not do: the layout reckons with the bar's height, so that has to become 0
    // for the panels to move up to y = 0.
    EXPECT_EQ(window.Common_CoolBar->height(), 0);
    EXPECT_EQ(window.Directory_Background_Panel->y(), 0);
    EXPECT_EQ(window.Main_Panel->y(), 0);
    EXPECT_EQ(window.Main_DBGrid->height(), gridHeight + 30);

    window.Format_Command->trigger();
    EXPECT_TRUE(window.Format_Command->isChecked());
    EXPECT_FALSE(window.Common_CoolBar->isHidden());
    EXPECT_EQ(window.Common_CoolBar->height(), 30);
    EXPECT_EQ(window.Main_DBGrid->height(), gridHeight);
}

// The rights catalogue finds every menu, item and tool button it names, in
// the place it expects: a menu of the bar or an item directly inside one,
// and the button that runs that item's command.
TEST(MainWindow, HasEveryComponentTheRightsCatalogueNames)
{
    MainWindowFixture main;
    TForm_Tablinum &window = main.window();
    const QList<QAction *> bar = window.Tablinum_MainMenu->actions();
    for (const MenuCatalogueRow &row : menuCatalogue()) {
        // Names the catalogue row in a failure, since the checks below are the same for each row.
        SCOPED_TRACE(row.ID.toStdString());
        QAction *menu = nullptr;
        QAction *item = nullptr;
        // Looks at two levels only, the bar and the items directly inside its menus; an item in a
        // deeper submenu counts as not found. Each entry of the bar must have a menu, as it is
        // used without a null check.
        for (QAction *barItem : bar) {
            if (barItem->objectName() == row.MenuName)
                menu = barItem;
            for (QAction *inside : barItem->menu()->actions())
                if (inside->objectName() == row.MenuName)
                    item = inside;
        }
        // An ID ending in 00 stands for a menu of the bar, any other for an item inside one, so
        // finding the name at the wrong level fails as well.
        EXPECT_TRUE(row.ID.endsWith(QStringLiteral("00")) ? menu != nullptr : item != nullptr);
        QToolButton *button = row.ToolButtonName.isEmpty()
                                  ? nullptr
                                  : window.Common_ToolBar->findChild<QToolButton *>(row.ToolButtonName);
        if (!row.ToolButtonName.isEmpty()) {
            EXPECT_NE(button, nullptr);
        }
        if (item) {
            // Where the catalogue names no button, button is null, and toolButtonOf must then
            // return null too. The check works both ways: no missing button and no extra one.
            EXPECT_EQ(window.toolButtonOf(item), button);
        }
    }
}

TEST(MainWindow, MenuBarHoldsTheNineMenus)
{
    MainWindowFixture main({}, false); // as designed, before any rights
    QStringList captions;
    for (const QAction *menu : main.window().Tablinum_MainMenu->actions())
        captions << menu->objectName() + u'=' + menu->text();
    // The & marks the letter that opens the menu with Alt. Order, object names and captions are
    // compared together, so moving a menu fails here as well.
    EXPECT_EQ(captions, QStringList({"System_Manage=系统管理(&F)", "DataTable=数据表(&B)", "TableRow=表行(&R)",
                                     "TableCol=表列(&C)", "Data_Query=数据查询(&Q)", "Data_Manage=数据处理(&D)",
                                     "Report_Manage=报表管理(&P)", "System_Setup=系统设置(&S)", "Help=帮助(&H)"}));
    TForm_Tablinum &window = main.window();
    // Font_Command is a submenu, so its visibility is asked of its menuAction.
    for (const QAction *hidden : {window.Col_Lookup, window.Cancel_Col_LookUp, window.ColWidth_Setup, window.N3,
                                  window.Relatiing_Query, window.GraphData, window.Carry, window.Mutli_Year,
                                  window.Font_Command->menuAction()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (const QAction *checked : {window.Current_Calc, window.CurrentMemoTable_Calc, window.Format_Command})
        EXPECT_TRUE(checked->isCheckable() && checked->isChecked()) << checked->objectName().toStdString();
    EXPECT_EQ(window.CreateSystem->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(window.Open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(window.Show_AllRow->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

TEST(MainWindow, ToolBarButtonsComeInTheirOrderWithHintsAndStartStates)
{
    MainWindowFixture main({}, false); // the states before any rights
    TForm_Tablinum &window = main.window();
    QStringList shown;
    // Turns the bar into one line of text per place, such as "New_ToolButton 新建系统 on", so that a
    // single comparison covers order, names, hints and states.
    for (QAction *place : window.Common_ToolBar->actions()) {
        if (place->isSeparator()) {
            shown << QStringLiteral("|");
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(window.Common_ToolBar->widgetForAction(place));
        ASSERT_NE(button, nullptr);
        // Visibility is asked of the action, because a button in a window not yet shown is never
        // visible itself. Hidden wins over enabled: a hidden button's enabled state is not told.
        const char *state = !place->isVisible() ? "hidden" : button->isEnabled() ? "on" : "off";
        shown << button->objectName() + u' ' + button->toolTip() + u' ' + QLatin1String(state);
    }
    // CancelColLookUp_ToolButton has an empty hint, hence the two spaces in its line.
    EXPECT_EQ(shown, QStringList({"New_ToolButton 新建系统 on",
                                  "Open_ToolButton 打开系统 on",
                                  "SaveTable_ToolButton 保存当饭数据表 off",
                                  "Print_ToolButton 打印 hidden",
                                  "Preview_ToolButton 打印预览 hidden",
                                  "User_ToolButton 用户管理 off",
                                  "|",
                                  "Tableadd_ToolButton 建立新表 on",
                                  "TableModify_ToolButton 修改数据表 off",
                                  "TableDelete_ToolButton 删除数据表 off",
                                  "Sort_ToolButton 排序 off",
                                  "Find_ToolButton 查找 off",
                                  "|",
                                  "RowAppend_ToolButton 添加行 off",
                                  "RowDelete_ToolButton 删除行 off",
                                  "RowInsert_ToolButton 插入行 off",
                                  "ShowAllRow_ToolButton 显示所有行 off",
                                  "|",
                                  "ColLookup_ToolButton 锁定列 hidden",
                                  "CancelColLookUp_ToolButton  hidden",
                                  "ColWide_ToolButton 列宽设置 hidden",
                                  "|",
                                  "TablesExpression_ToolButton 数据公式管理器 off",
                                  "TablesDataCalculate_ToolButton 数据计算 off",
                                  "DataGather_ToolButton 数据汇总 off",
                                  "|",
                                  "Calculator_ToolButton 计算器 on",
                                  "Exit_ToolButton 退出系统 on"}));
}

// One menu command and what it should bring: the action's object name, the dialog's name as
// ModalScript records it, and the module text of its log row.
struct DialogCase {
    const char *item;
    const char *dialog;
    const char *module; // empty: not logged
};

// googletest finds this by the argument's type and prints, say, "Calculator -> Form_Calc" instead
// of the bytes of the struct.
static void PrintTo(const DialogCase &c, std::ostream *out) { *out << c.item << " -> " << c.dialog; }

class DialogCommand : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogCommand, ShowsItsDialogAndLogsAsTold)
{
    MainWindowFixture main;
    // Made after the fixture, whose login has a script of its own. Rejecting each dialog lets
    // trigger() return; a modal dialog left open would hold the test.
    ui::ModalScript script([](QDialog &) { return int(QDialog::Rejected); });
    main.window().findChild<QAction *>(QLatin1String(GetParam().item))->trigger();
    EXPECT_EQ(script.shown(), QStringList{QLatin1String(GetParam().dialog)});
    const std::vector<LogRow> rows = logRows();
    // An empty module text means that the command must leave the log empty, not that the log goes
    // unchecked.
    if (*GetParam().module) {
        ASSERT_EQ(rows.size(), 1u);
        // The module is Chinese text in UTF-8, while the action and dialog names are plain ASCII
        // and can be read as Latin-1.
        EXPECT_EQ(rows[0].module, QString::fromUtf8(GetParam().module));
    } else {
        EXPECT_TRUE(rows.empty());
    }
}

// The item names also serve to name the cases, so an item can stand here only once.
INSTANTIATE_TEST_SUITE_P(Cases, DialogCommand,
                         ::testing::Values(DialogCase{"SysParm_Setup", "Form_SystemPara", "系统参数"},
                                           DialogCase{"System_Log", "Form_SysLog", ""},
                                           DialogCase{"Calculator", "Form_Calc", ""},
                                           DialogCase{"About_Tablinum", "Form_About", ""}),
                         casenames::KeyName{[](const DialogCase &c) { return c.item; }});

// The button must lead to the same dialog as the menu item in the cases above.
TEST(Commands, CalculatorButtonRunsTheCalculator)
{
    MainWindowFixture main;
    ui::ModalScript script([](QDialog &) { return int(QDialog::Rejected); });
    main.window().Calculator_ToolButton->click();
    EXPECT_EQ(script.shown(), QStringList{QStringLiteral("Form_Calc")});
}

// Stands in for the browser. QDesktopServices calls the slot by its name through the meta-object,
// which is why the class needs Q_OBJECT and the moc file included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

TEST(Commands, SoftwareHomeOpensTheAddressOfTheSettings)
{
    MainWindowFixture main;
    UrlCatcher catcher;
    // Catches https addresses only, so the default address must be an https one too for the first
    // trigger to be recorded.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // The fixture puts only the System folder into the program folder, so without a Tablinum.ini
    // the default address is used.
    main.window().Software_Home->trigger();
    QFile settings(QDir(main.programFolder()).filePath(QStringLiteral("Tablinum.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("SoftwareHome=https://tablinum.test/home\n");
    // Closing writes the buffered line out before the command reads the file. The window is the
    // same one, so the settings must be read anew at each trigger.
    settings.close();
    main.window().Software_Home->trigger();
    // The handler holds for the whole process and would otherwise outlast this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.opened,
              QList<QUrl>({QUrl(ProgramSettings::defaultSoftwareHome()), QUrl("https://tablinum.test/home")}));
}

TEST(Commands, HelpWithoutItsFileSaysNothing)
{
    MainWindowFixture main;
    // The fixture's folder has no help file; the command has to pass over that without a message
    // box.
    main.window().Tablinum_Help->trigger();
    EXPECT_TRUE(main.messages().messages().isEmpty());
}

TEST(Commands, QuitAndTheExitButtonCloseTheWindow)
{
    for (const bool byButton : {false, true}) {
        // Each way needs a window of its own, as the first one is closed by its command.
        MainWindowFixture main;
        main.window().show();
        byButton ? main.window().Exit_ToolButton->click() : main.window().Quit->trigger();
        EXPECT_FALSE(main.window().isVisible()) << byButton;
    }
}

#include "MainWindowTest.moc"
