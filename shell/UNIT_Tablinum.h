// The main window: the program's one window, the hub from which every
// command runs. It holds the menu bar, the tool bar, the directory tree, the
// data grid and the status bar, the data sets the commands share, and the
// common shape of a command (logged, rights-checked, guarded).
//
// Promises:
// - Every menu item, menu and tool button carries the object name that the
//   rights catalogue (MenuItem) and the other windows find it by.
// - The window logs its user in when it is first shown and closes itself
//   (ending the program) when the login is cancelled, fails three times or
//   cannot be run; nothing can be used before a login succeeded.
// - A command runs only when its item and the bar menu holding it are
//   enabled by the rights (commandAllowed), except the always-usable ones.
// - Closing the window by any means goes through canClose().
//
// The window owns its data sets, the metadata module IM and the data module
// DM, and points the working state at them while it lives. Main thread only.
#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "report/RCReport.h"
#include "store/ADOXQuery.h"

#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBGridPro;
class TDM;
class TIM;

class TForm_Tablinum : public QMainWindow, public report::DataSetOwner {
    Q_OBJECT

public:
    // The program folder holds System/System.mdb, Tablinum.ini and the
    // help file; the program's own folder unless a test gives another.
    explicit TForm_Tablinum(const QString &programFolder = executableFolder(), QWidget *parent = nullptr);
    ~TForm_Tablinum() override;

    static QString executableFolder();

    // --- the window's layout
    QWidget *Common_CoolBar = nullptr;
    QToolBar *Common_ToolBar = nullptr;
    QWidget *Directory_Background_Panel = nullptr;
    QLabel *Directory_Panel = nullptr;
    QTreeWidget *Directory_TreeView = nullptr;
    QWidget *Main_Panel = nullptr;
    TDBGridPro *Main_DBGrid = nullptr;
    QStatusBar *Tablinum_StatusBar = nullptr;
    QLabel *StatusPanels[4] = {};
    QMenuBar *Tablinum_MainMenu = nullptr;

    // --- the menus of the bar, in bar order. A menu's title action
    // (menuAction()) carries the menu's name too.
    QMenu *System_Manage = nullptr;
    QMenu *DataTable = nullptr;
    QMenu *TableRow = nullptr;
    QMenu *TableCol = nullptr;
    QMenu *Data_Query = nullptr;
    QMenu *Data_Manage = nullptr;
    QMenu *Report_Manage = nullptr;
    QMenu *System_Setup = nullptr;
    QMenu *Help = nullptr;

    // 系统管理
    QAction *CreateSystem = nullptr;
    QAction *Open = nullptr;
    QAction *Delete_System = nullptr;
    QAction *N5 = nullptr;
    QAction *C1 = nullptr;
    QAction *Import_System = nullptr;
    QAction *SaveTable = nullptr;
    QAction *Save = nullptr;
    QAction *User_Setup = nullptr;
    QAction *User_SetPassword = nullptr;
    QAction *Quit = nullptr;
    // 数据表
    QAction *Table_add = nullptr;
    QAction *Table_Modify = nullptr;
    QAction *Table_Delete = nullptr;
    QAction *Table_ReName = nullptr;
    QAction *FieldTable_Setup = nullptr;
    QAction *DeleteFieldTable = nullptr;
    QAction *FieldTable_ReName = nullptr;
    QAction *TablePara_Setup = nullptr;
    QAction *InputCondition = nullptr;
    QAction *MemoTableInputCondition = nullptr;
    QAction *Sort = nullptr;
    QAction *FindValue = nullptr;
    QAction *ReplaceValue = nullptr;
    QAction *Table_Relatiing = nullptr;
    QAction *TableSUpdate = nullptr;
    QAction *TablesExpression_Manager = nullptr;
    QAction *CollectMode = nullptr;
    QAction *Delete_Collect = nullptr;
    // 表行
    QAction *Row_Append = nullptr;
    QAction *Row_Delete = nullptr;
    QAction *Row_Insert = nullptr;
    QAction *Show_AllRow = nullptr;
    // 表列
    QAction *Col_Lookup = nullptr;
    QAction *Cancel_Col_LookUp = nullptr;
    QAction *Frozen_Col = nullptr;
    QAction *Cancel_Frozen = nullptr;
    QAction *ColTitle_Setup = nullptr;
    QAction *ColWidth_Setup = nullptr;
    QAction *EditPicture = nullptr;
    QAction *EditFieldTable = nullptr;
    QAction *N3 = nullptr;
    // 数据查询
    QMenu *Auto_Query = nullptr;
    QAction *Equal = nullptr;
    QAction *Unequal = nullptr;
    QAction *Big = nullptr;
    QAction *Less = nullptr;
    QAction *lessEqual = nullptr;
    QAction *BigEqual = nullptr;
    QAction *Mistiness_Query = nullptr;
    QAction *Exactitude_Query = nullptr;
    QAction *Relatiing_Query = nullptr;
    QAction *GraphData = nullptr;
    // 数据处理
    QAction *Current_Calc = nullptr;
    QAction *CurrentMemoTable_Calc = nullptr;
    QAction *TablesData_Calculate = nullptr;
    QAction *Data_Gather = nullptr;
    QMenu *Data_Backup = nullptr;
    QAction *BackupToHostory = nullptr;
    QMenu *Data_Restore = nullptr;
    QAction *ResoreFromHistory = nullptr;
    QAction *Data_Import = nullptr;
    QAction *Data_export = nullptr;
    QAction *Carry = nullptr;
    QAction *HistoryDataClear = nullptr;
    // 报表管理: the last four are parents of one item per report.
    QAction *Quick_Report = nullptr;
    QAction *Define_Report = nullptr;
    QMenu *Report_Modify = nullptr;
    QMenu *Report_Delete = nullptr;
    QMenu *Report_Rename = nullptr;
    QMenu *Report_Print = nullptr;
    // 系统设置
    QAction *SysParm_Setup = nullptr;
    QAction *System_Log = nullptr;
    QAction *Calculator = nullptr;
    QAction *Mutli_Year = nullptr;
    QMenu *Menu_ToolBar = nullptr;
    QAction *Format_Command = nullptr;
    QMenu *Font_Command = nullptr;
    QAction *N6 = nullptr;
    // 帮助
    QAction *Tablinum_Help = nullptr;
    QAction *Software_Home = nullptr;
    QAction *About_Tablinum = nullptr;

    // --- the tool bar, in its order
    QToolButton *New_ToolButton = nullptr;
    QToolButton *Open_ToolButton = nullptr;
    QToolButton *SaveTable_ToolButton = nullptr;
    QToolButton *Print_ToolButton = nullptr;
    QToolButton *Preview_ToolButton = nullptr;
    QToolButton *User_ToolButton = nullptr;
    QToolButton *Tableadd_ToolButton = nullptr;
    QToolButton *TableModify_ToolButton = nullptr;
    QToolButton *TableDelete_ToolButton = nullptr;
    QToolButton *Sort_ToolButton = nullptr;
    QToolButton *Find_ToolButton = nullptr;
    QToolButton *RowAppend_ToolButton = nullptr;
    QToolButton *RowDelete_ToolButton = nullptr;
    QToolButton *RowInsert_ToolButton = nullptr;
    QToolButton *ShowAllRow_ToolButton = nullptr;
    QToolButton *ColLookup_ToolButton = nullptr;
    QToolButton *CancelColLookUp_ToolButton = nullptr;
    QToolButton *ColWide_ToolButton = nullptr;
    QToolButton *TablesDataCalculate_ToolButton = nullptr;
    QToolButton *DataGather_ToolButton = nullptr;
    QToolButton *Calculator_ToolButton = nullptr;
    QToolButton *Exit_ToolButton = nullptr;

    // --- data sets and sources the commands share. Every user sets the
    // connection string before it opens one. ADOQuery and Main_ADOQuery are
    // replaced by fresh ones where a command must leave no file open.
    std::unique_ptr<TADOXQuery> GridQuery;          // what the grid shows (free tables)
    std::unique_ptr<db::Query> FormulaQuery;        // the real-time calculation's
    std::unique_ptr<db::Query> Main_ADOQuery;       // the report commands'
    std::unique_ptr<db::Query> ADOQuery;            // general metadata reads and writes
    std::unique_ptr<db::Query> ADOQuery1, ADOQuery2, ADOQuery3;
    std::unique_ptr<db::Query> Relating_ADOQuery;
    std::unique_ptr<db::Table> Relating_ADOTable, Master_ADOTable, Detail_ADOTable, Source_ADOTable;
    std::unique_ptr<db::Table> ADOTable1, ADOTable2;
    std::unique_ptr<db::DataSource> Main_DataSource, Relating_DataSource, DataSource2;

    // --- start-up, layout, caption and status
    // The login loop; runs once, when the window is first shown.
    void FormShow();
    bool loggedIn() const { return admitted; }
    void ArrangeLayout();
    // "1.03" for version 1.0.3.0; the program's own version, whatever file
    // is named (the program carries no separate version resource).
    static QString GetFileVersionText(const QString &fileName = {});
    static QString GetFileVersionString(const QString &fileName = {});
    void SetSystemCaption(const QString &systemName);
    void ShowStatus(const QString &kind, const QString &fileName, const QString &attribute);

    // --- the log and the shape of a command
    void WriteSysLog(const QString &operatorName, const QString &systemName, const QDateTime &startTime,
                     const QDateTime &endTime, const QString &module);
    // A logged command: start time and module, the work, end time, one
    // SysLog row. Work that throws (db::Abort for a command that stops
    // early without a row) writes no row. The row names no open system by
    // a single blank, or, AsItIs, by the empty name.
    enum class LoggedName { BlankWhenNone, AsItIs };
    void runLoggedCommand(const QString &module, const std::function<void()> &work,
                          LoggedName name = LoggedName::BlankWhenNone);
    // The dialog of a command: made anew with the window as owner and kept
    // in its global until the next one frees it; the global is cleared when
    // the dialog goes by any other way (with the window, say).
    template <typename Form, typename... Arguments>
    Form &renewDialog(Form *&global, Arguments &&...arguments)
    {
        delete std::exchange(global, nullptr);
        Form *dialog = new Form(this, std::forward<Arguments>(arguments)...);
        Form **slot = &global;
        QObject::connect(dialog, &QObject::destroyed, [slot, dialog] {
            if (*slot == dialog)
                *slot = nullptr;
        });
        return *(global = dialog);
    }
    // Connects the item (and the tool button that runs the same command)
    // to the handler: each call is guarded and runs only when allowed.
    void connectCommand(QAction *item, const std::function<void()> &handler);

    // --- menu rights
    void ApplyMenuRights(const QString &rights);
    // Whether the command of the item may run now: the item, every menu
    // above it and its bar menu are enabled, or it is always usable.
    bool commandAllowed(const QAction *item) const;
    static bool isAlwaysUsable(const QAction *item);
    // The tool button that runs the item's command; null when none does.
    QToolButton *toolButtonOf(const QAction *item) const;

    // --- report menus: one item per report of the selected table
    void BuildReportMenus(const QString &connectionString);
    void ClearReportMenus();

    // --- commands of the window itself
    void QuitClick();
    void Format_CommandClick();
    void Tablinum_HelpClick();
    void Software_HomeClick();
    void SysParm_SetupClick();
    void System_LogClick();
    void CalculatorClick();
    void About_TablinumClick();
    // Whether the window may close now: the shown table is saved (or the
    // user asked) first; false when that save could not write.
    bool canClose();

    // ---- Opening a system and the directory tree ----
    // The image of a tree node is kept under this role of column 0.
    static constexpr int NodeImageRole = Qt::UserRole + 1;
    static int NodeImage(const QTreeWidgetItem *node);
    bool IsCurrentTableNode() const;
    bool IsCurrentCollectNode() const;
    bool IsHistoryTableNode() const;
    bool IsHistoryCollectNode() const;
    // The selected node's text when the test of the same kind holds; empty otherwise.
    QString GetCurrentTableName() const;
    QString GetCurrentCollectName() const;
    QString GetHistoryTableName() const;
    QString GetHistoryCollectName() const;
    // The 打开系统 command: the user picks a system file, whose system opens.
    void OpenClick();
    // Opens the system stored in the manager database under the name and
    // folder ("./" and a folder name below the program folder, or a full
    // path); the one-argument form takes the working state's name. Nothing
    // of the working state, the tree or the grid changes until the system
    // is known, the user has the right to it, its system file and names
    // are sound and a table shown with unsaved changes was dealt with; the
    // user is told why and false returned when one of these fails.
    bool OpenSystem(const QString &systemPath);
    bool OpenSystem(const QString &systemPath, const QString &systemName);
    // Packs every free table of the folder (a failing one is passed over)
    // and deletes the rows without a row key from the data tables.
    void PackSystemTables(const QString &dbfConnection, const QStringList &tables);
    // Keeps the newest copies of the open system's history; a count below
    // 1 deletes nothing.
    void PruneHistory(int copiesToKeep);
    void BuildDirectoryTree();
    void AddTableNodes(QTreeWidgetItem *systemNode);
    void AddCollectNodes(QTreeWidgetItem *systemNode);
    void BuildHistoryNode(QTreeWidgetItem *systemNode);
    // Selects the first data table when the system node is selected.
    void SelectFirstTable();
    // The open system's node shows the new name.
    void RenameSystemNode(const QString &oldName, const QString &newName);
    // The grid shows nothing: its data set closed, its columns removed.
    void CloseShownTable();
    // The user's rights on the open system (Unit_Initialize's store and
    // number); OperatorRights too.
    void LoadUserRights();
    qint16 UserType = -1;
    bool HasSystemRight = false;
    QString OperatTable, OperatField, OperatCollect, OperatReport;
    bool OperatHTable = false, OperatHCollect = false, OperatHReport = false;
    // Row keys: the open system's registry, built at every opening and
    // extended by the keys of a shown table's rows (RowKeys.h).
    static qint32 RandomRowID();
    static int RandomBelow(int n);
    void BuildRowIDRegistry();
    void RegisterTableRowIDs();

    // ---- Showing a table ----
    // The tree's selection changed, or the selected node is to be shown
    // anew: saves the table shown so far, then shows the node's data,
    // collect or history table. A node that cannot be shown (no right, no
    // metadata row) leaves the working state, the tree's selection and the
    // grid as they were.
    void Directory_TreeViewChange();
    // Adds the source field's values of every row of the source table to
    // the current table's field, each as a new row with its own row key.
    void RunAutoInput(int fieldNumber, int sourceTable, int sourceField);
    void ShowCurrentTable();
    void OpenCurrentTable();
    // One column per TableField row of the table in that store (the open
    // system's or a history copy's), each match field followed by its match
    // column, then the hidden Rowid column; with checkRights the fields the
    // user may not change are read-only and marked by LockedFieldImage.
    void BuildTableColumns(const QString &dataConnection, qint32 tableNumber, bool checkRights);
    void GridAfterOpen();
    void LoadPickLists();
    void ResetGridColumns();
    void ColorFrozenColumns();
    void OpenRelatingTable();
    void ApplyAutoCalcSum(const QString &connectionString, const QString &tableName);
    void SetFooterValueTypes();
    void ComputeFooterSums();
    void OpenCollectTable();
    void OpenHistoryTable();
    void OpenHistoryCollect();
    // An administrator's rights on the open system, which no rights string limits.
    bool HasFullRights() const { return HasSystemRight && UserType == 0; }
    // A position of a per-system rights string grants only where it holds '1'.
    static bool RightAt(const QString &rights, int position);
    // Shows the node selected in the tree whenever the selection changes.
    void connectTreeSelection();
    // Grid columns that do not scroll, the indicator included.
    int FrozenColumnCount = 1;
    // Pictures of the column titles.
    static constexpr int LockedFieldImage = 43;
    QList<QPixmap> Common_ImageList;
    // The node the selection just left, while its change is handled; the
    // selection goes back to it when the new node cannot be shown.
    QTreeWidgetItem *leftNode = nullptr;
    bool restoringSelection = false;

    // ---- Field rules at entry ----
    // Whether the user may change the field of the current table.
    bool CanEditField(int fieldNumber) const;
    // Refuses (db::Abort, after its box) an edit of a row that a lock rule holds.
    void GridBeforeEdit(db::DataSet &dataSet);
    // The rules that follow a change of the current column's field.
    void FieldChange(db::Field &field);
    // Fills the field FieldNumber of table tableNumber (the current row of
    // dataSet) from another table or another row of the same table.
    void FillFromOtherTable(db::DataSet &dataSet, bool fillFromOther, int TRelationFieldID, int SRelationFieldId,
                            int FillFieldID, int OtherTableID, int RelationFieldID, int FieldNumber,
                            qint32 tableNumber);
    bool CheckInputRange(double value);
    void ApplyMatchReplace(const QString &displayField, const QString &newText, const QString &oldText);
    // The value the current cell had when it was entered; null after a
    // table is selected.
    db::Value CellValueOnEntry;
    // Set while a rule writes a field back, so that the write runs no rule.
    bool restoringField = false;

    // ---- Rows: append, insert, delete ----
    // A new row waits in the grid's batch like every change until the
    // table is saved; what it holds when made comes from FillNewRow.
    void Row_AppendClick();
    void Row_InsertClick();
    // The one routine every new row of the shown data table goes through,
    // however it was made (the row commands, a value typed into the empty
    // table, any insert into the grid's query), as the query's after-insert
    // handler: a key unique in its table, registered at once, its columns'
    // defaults, its automatic numbers (counted on from the row above an
    // appended row, from the row below an inserted one) and the related
    // tables' inserts.
    void FillNewRow(db::DataSet &rows);
    // The row goes from the grid's batch; its field-table rows and its key
    // are released only once its deletion reached the table file.
    void Row_DeleteClick();
    void Show_AllRowClick();
    enum class NumberingMode { Append, Insert };
    void ApplyColumnDefaults(db::DataSet &row);
    // Numbers the current row of dataSet for the fields (one previous value,
    // as text, per field number).
    void ApplyAutoNumbers(db::DataSet &dataSet, qint32 tableNumber, NumberingMode mode,
                          const QStringList &previousValues, const std::vector<int> &fieldNumbers);
    // mode: 0 a row was added, 1 a field changed, 2 a row is about to go.
    void ApplyRelations(int mode);
    // Releases what the deleted rows held once their deletion is stored,
    // and forgets the deletions that were discarded.
    void SettleRowDeletions();
    struct PendingRowDeletion {
        qint32 systemNumber;
        qint32 tableNumber;
        QString tableName;
        qint32 rowKey;
    };
    std::vector<PendingRowDeletion> pendingRowDeletions;

    // ---- Real-time calculation and saving ----
    void connectGridEvents();
    void Main_DBGridColEnter();
    void Main_DBGridColExit();
    void Main_DBGridRowChange();
    void Main_DBGridDblClick();
    void Main_DBGridKeyDown(int &Key);
    // Whether the grid shows a data table of the open system.
    bool IsDataTableShown() const;
    // The selected table's formulas on the grid's current row, in order.
    void CalcCurrentRow();
    void SetFieldFromText(db::DataSet &dataSet, const QString &tableName, const QString &text,
                          const QString &fieldName);
    // The same with the column's integer digits (IntegerDigits) given, for
    // a caller that writes many rows and reads the column formats once.
    void SetFieldFromText(db::DataSet &dataSet, const QString &text, const QString &fieldName,
                          const std::function<int()> &integerDigits);
    // The digits a numeric column of a free table takes before its decimal point.
    static int IntegerDigits(const QString &tableName, const QString &fieldName);
    // Saves the grid's changes, asking first unless AutoSaveTable is set.
    // False only when a write failed: the changes and Modified then stay.
    bool SaveTableClick();
    // Writes the grid's batch and then the related table's; false when a
    // change was refused.
    bool WriteGridChanges();
    // Writes the shown result's batch; false when a change was refused.
    bool WriteResultChanges();

    // ---- Queries ----
    // The result of the last fuzzy or combined query, made anew for each;
    // shown through DataSource2 while the grid is bound to it.
    std::unique_ptr<TADOXQuery> ResultQuery;
    bool IsResultShown() const;
    // The quick queries: the rows of the shown data set (the table's or a
    // result) whose current-column value compares with the current cell's.
    void EqualClick();
    void UnequalClick();
    void BigClick();
    void LessClick();
    void lessEqualClick();
    void BigEqualClick();
    void QuickQuery(const QString &op);
    // The fuzzy and combined queries save the shown rows first, then open
    // their dialogs; each logs a row when its dialog was shown.
    void Mistiness_QueryClick();
    void Exactitude_QueryClick();
    // Whether the field is one of the current table's own (not a match
    // table's value shown beside a match field, nor the row key).
    bool IsOwnField(const QString &fieldName) const;
    // The field name as the current table's browse statement names it.
    QString StatementFieldName(const QString &fieldName) const;
    // The current table's browse statement restricted by the condition,
    // run with the values into a new result, which the grid then shows; the
    // previous result goes. A statement that fails leaves the grid as it was.
    void ShowQueryResult(const QString &condition, const db::Parameters &values);

    // ---- Relations and cascaded updates ----

    // ---- System commands ----
    // 新建系统 (after a shown table's unsaved changes were dealt with),
    // 删除系统, 系统更名为, 用户管理 and 用户密码修改; each logs itself
    // (SystemCommands.h).
    void CreateSystemClick();
    void Delete_SystemClick();
    void SaveClick();
    void User_SetupClick();
    void User_SetPasswordClick();
    // 系统导入 (logged whatever the dialog did; SystemCommands.h).
    void Import_SystemClick();

    // ---- History copies ----
    // 数据备份到历史库 (logged), 从历史库恢复 and 历史库数据整理: each shows
    // its dialog (shell/history), freed when it closes.
    void BackupToHostoryClick();
    void ResoreFromHistoryClick();
    void HistoryDataClearClick();

    // ---- Table commands ----
    // 建立新表, 修改数据表 (through the table designer), 删除数据表 and
    // 更改数据表名 of the selected data table, each logged; 数据表参数设置.
    void Table_addClick();
    void Table_ModifyClick();
    void Table_DeleteClick();
    void Table_ReNameClick();
    void TablePara_SetupClick();

    // ---- Column settings ----
    // 冻结列 and 取消冻结列 (neither logged), 列标题设置 (logged) of the
    // shown data table, and 编辑图片 of the grid's current cell.
    void Frozen_ColClick();
    void Cancel_FrozenClick();
    void ColTitle_SetupClick();
    void EditPictureClick();
    // Whether the picture editor may write the cell of the field: a data
    // table the user may change, in a grid and a column open for changes.
    bool MayChangePicture(const db::Field &field) const;
    // ---- Field-table design ----
    // 设计字段表, 删除字段表 and 更改字段表表名 of the field of the grid's
    // current column; each first saves the shown table's changes (or asks),
    // and stops when that save cannot write.
    void FieldTable_SetupClick();
    void DeleteFieldTableClick();
    void FieldTable_ReNameClick();
    // ---- Field-table editor ----
    // 编辑字段表 of the grid's current cell (not logged).
    void EditFieldTableClick();
    // ---- Input conditions ----
    // 设置录入条件 and 设置字段表录入条件: the dialogs of the input-condition
    // library (TnBaseLibrary.h) over the selected data table, each always
    // logged; the first reloads the pick lists and reopens the table after.
    void InputConditionClick();
    void MemoTableInputConditionClick();
    // ---- Sort, find and replace ----
    // 排序: the table's remembered order (logged on 确定); 查找 and 替换
    // over the rows the grid shows (not logged).
    void SortClick();
    void FindValueClick();
    void ReplaceValueClick();
    // ---- Formula definitions ----
    // 数据公式管理器 of the shown data table (logged 公式管理器).
    void TablesExpression_ManagerClick();
    QToolButton *TablesExpression_ToolButton = nullptr;

    // ---- Data import ----
    // 数据导入 (logged) into the shown data table: refused for a table
    // nobody may change, and after the table's unsaved changes were saved.
    void Data_ImportClick();
    // ---- Recalculation and summaries ----
    // 数据计算 (logged) runs only while a data table of the open system is
    // shown, on its formula list loaded first.
    void TablesData_CalculateClick();
    // 设置汇总模式 and 数据汇总 (both logged) run only while a data table of
    // the open system is shown; 删除汇总表 deletes the selected summary
    // table and logs only a completed deletion.
    void CollectModeClick();
    void Data_GatherClick();
    void Delete_CollectClick();

    // ---- Data export ----
    // 数据导出 (logged with the system's name as it is) of the rows the
    // grid shows, a table's or a query's result.
    void Data_exportClick();

    // ---- Reports ----
    // The report component and the hidden global sheet; report files name
    // the window's data sets, which it lists for them.
    TRCReport *RCReport1 = nullptr;
    TRCReportControl *RCReportControl1 = nullptr;
    std::vector<db::DataSet *> reportDataSets() const override;
    // 快速报表制作 (logged): the quick-report dialog over the selected table.
    void Quick_ReportClick();

    // ---- Report commands ----
    // The run-time items of the report menus carry their report's name in
    // their hint. Print and modify load the report with the report query
    // named "Main_AdoQuery" and renew that query afterwards; 修改报表,
    // 删除报表 and 用户自定义报表 are logged; rename and delete refuse a
    // report without its row to all but the administrator.
    void ReportPrintClick(const QAction *item);
    void ReportModifyClick(const QAction *item);
    void ReportRenameClick(const QAction *item);
    void ReportDeleteClick(const QAction *item);
    // Designs a new report of the selected table; a report the designer
    // saved is copied into the system's folder and recorded.
    void Define_ReportClick();
    void PrintReportByName(const QString &name, const QString &connectionString);
    // The user may use the report at that position of the rights string.
    bool HasReportRight(int position) const;
    // A fresh Main_ADOQuery in place of the old one, which no sheet keeps.
    void RenewReportQuery();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Lays the window out again whenever its client area changes size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void createReportEngine();
    // Opens the report query on the statement and loads the report's file
    // into the sheet; false (the user told why) when either fails.
    bool loadReportFile(const QString &statement, const QString &name);
    void connectReportItem(QAction *item, QMenu *parent);
    void createLayout();
    void createMenus();
    void createToolBar();
    void connectCommands();
    void connectQueryCommands();
    void connectFormulaCommands();
    void connectFormulaManagerCommands();
    bool runLoginLoop();
    QMenu *addBarMenu(const char *name, const QString &caption);
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);
    QMenu *addSubmenu(QMenu *menu, const char *name, const QString &caption);
    QToolButton *addToolButton(const char *name, const QString &hint, QAction *item);
    void applyCommandStates();

    QString programFolder;
    std::unique_ptr<TIM> im;
    std::unique_ptr<TDM> dm;
    bool loginStarted = false;
    bool admitted = false;
    QHash<const QAction *, QToolButton *> buttonOfItem;
    QHash<QAction *, QKeySequence> designedShortcut;
};

extern TForm_Tablinum *Form_Tablinum;
