// Showing the node selected in the directory tree: a data table of the open
// system through the updatable grid query, a collect table, or a history
// copy's data or collect table, the last three read-only.
//
// Promises:
// - The table shown so far is saved before anything else happens; a save
//   that fails keeps that table, its unsaved rows and the selection.
// - Rights and metadata are checked before anything becomes current: a
//   node that cannot be shown starts no formula loader, changes neither
//   the working state nor the grid, and the tree's selection goes back to
//   the node it left.
// - Every data table shown gets a new grid query, so nothing of the
//   previous table (pending rows, handlers, sort) carries over.
// Column building, footers and pick lists: UNIT_Tablinum_Columns.cpp and
// UNIT_Tablinum_PickLists.cpp.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/unit_QuerThrd.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/relations/Relations.h"
#include "shell/tables/TableInputRows.h"
#include "store/ProgramSettings.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/TableNames.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>

namespace {

void warn(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
}

// One row of TableName, reduced to what opening a table needs.
struct StoredTable {
    // Becomes CurTableNumber, the key under which fields, input rows and formulas are looked up.
    qint32 number = 0;
    // Counts from 1 and picks this table's character in the OperatTable rights string; see
    // RightAt.
    int position = 0;
};

// Looks the table up by name within the open system, so the same name in another system does not
// match. No row gives nullopt, which the caller takes as "cannot be shown"; if several rows match,
// the first one counts.
std::optional<StoredTable> tableRow(const QString &tableName)
{
    using namespace Unit_Initialize;
    const db::ResultSet found = db::Connection(DataConnStr).query(
        QStringLiteral("select [TableNumber], [TablePosition] from [TableName] where [SystemNumber] = ? and "
                       "[TableName] = ?"),
        {CurSystemNumber, tableName});
    if (found.rows.empty())
        return std::nullopt;
    return StoredTable{found.rows.front().at(0).toInt(), found.rows.front().at(1).toInt()};
}

// The collect table's place in the OperatCollect rights string, counted from 1 like a table's
// position. Nullopt means the Collect table has no row for this name in the open system.
std::optional<int> collectPosition(const QString &collectName)
{
    using namespace Unit_Initialize;
    const db::ResultSet found = db::Connection(DataConnStr).query(
        QStringLiteral("select [CTPosition] from [Collect] where [SystemNumber] = ? and [CollectTableName] = ?"),
        {CurSystemNumber, collectName});
    if (found.rows.empty())
        return std::nullopt;
    return found.rows.front().at(0).toInt();
}

// Tells whether the table has at least one field defined. The answer depends on emptiness alone,
// so one row is enough to fetch.
bool hasFields(const QString &dataConnection, qint32 tableNumber)
{
    return !db::Connection(dataConnection)
                .query(QStringLiteral("select top 1 [FieldNumber] from [TableField] where [SystemNumber] = ? and "
                                      "[TableNumber] = ?"),
                       {Unit_Initialize::CurSystemNumber, tableNumber})
                .rows.empty();
}

// True when at least one input row of the table is a match row; prepareBrowse then sets the query
// up for posting by row key. The connection is a parameter because a history copy is asked about
// its own rows, not those of the open system.
bool hasMatchFields(const QString &dataConnection, qint32 tableNumber)
{
    const std::vector<TableInputRows::InputRow> rows =
        TableInputRows::Read(dataConnection, Unit_Initialize::CurSystemNumber, tableNumber);
    return std::any_of(rows.begin(), rows.end(), [](const auto &row) { return row.IsMatch; });
}

// The table's write lock as stored with its name. A table without a row counts as writable, since
// the lock has to be set explicitly.
bool denyWrite(const QString &tableName)
{
    using namespace Unit_Initialize;
    const db::ResultSet found = db::Connection(DataConnStr).query(
        QStringLiteral("select [DenyWrite] from [TableName] where [SystemNumber] = ? and [TableName] = ?"),
        {CurSystemNumber, tableName});
    return !found.rows.empty() && found.rows.front().at(0).toBool();
}

} // namespace

bool TForm_Tablinum::RightAt(const QString &rights, int position)
{
    // Positions count from 1 while QString counts from 0. With rights "101", position 1 reads '1'
    // and is granted, position 2 reads '0' and is refused, and position 4 lies past the end and is
    // refused too. The range tests must stay in front of at(), which may not be called outside the
    // string.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

void TForm_Tablinum::connectTreeSelection()
{
    connect(Directory_TreeView, &QTreeWidget::currentItemChanged, this,
            ui::guarded([this](QTreeWidgetItem *, QTreeWidgetItem *previous) {
                // The node being left is known only for the length of this call; the rollback puts
                // the earlier value back even when the change throws. keepPrevious reads it to
                // find the way back.
                const QScopedValueRollback remember(leftNode, previous);
                Directory_TreeViewChange();
            }));
}

// Saves the old table, works out the kind of the selected node, checks its row and the rights, and
// only then opens it. Each refusal goes through keepPrevious and returns, so the menu rights and
// the status line at the end are reached only when nothing was refused. SaveTableClick also calls
// this directly to show an emptied table anew.
void TForm_Tablinum::Directory_TreeViewChange()
{
    using namespace Unit_Initialize;
    // setCurrentItem in keepPrevious makes the tree signal a change again. Without this return,
    // going back to the old node would save and open it a second time.
    if (restoringSelection)
        return;
    // Copied before the name is cleared below, since a refusal after that point has to put both
    // values back.
    const QString previousTable = CurTableName;
    const qint32 previousNumber = CurTableNumber;
    const auto keepPrevious = [&] {
        CurTableName = previousTable;
        CurTableNumber = previousNumber;
        // Without a remembered node, or when it is already the current one, the selection is left
        // alone and only the name and number are restored.
        if (leftNode && leftNode != Directory_TreeView->currentItem()) {
            const QScopedValueRollback guard(restoringSelection, true);
            Directory_TreeView->setCurrentItem(leftNode);
        }
    };

    // A failed save keeps its rows only while the grid still shows them.
    if (!CurTableName.isEmpty() && !SaveTableClick()) {
        // The grid still shows the unsaved rows here, so name, number and selection must go on
        // describing that table.
        keepPrevious();
        return;
    }
    // From here on no table is current until the data table branch sets the name again. An empty
    // name also makes the next call skip the save above.
    CurTableName.clear();

    // Full rights bypass the per-table, per-collect and history checks alike.
    const bool fullRights = HasFullRights();
    if (IsCurrentTableNode()) {
        const QString name = GetCurrentTableName();
        const std::optional<StoredTable> row = tableRow(name);
        // A node whose table has no stored row is refused without a message, unlike a collect
        // table, which gets a warning.
        if (!row) {
            keepPrevious();
            return;
        }
        if (!fullRights && !RightAt(OperatTable, row->position)) {
            warn(QStringLiteral("您无权打开此数据表！"));
            keepPrevious();
            return;
        }
        // The remembered cell value belongs to the table being left and must not be compared with
        // cells of the new one.
        CellValueOnEntry = db::Value();
        // Name and number are set together, after the last check that can refuse the node. The
        // formula loader, RunAutoInput and ShowCurrentTable below all work from them.
        CurTableName = name;
        CurTableNumber = row->number;
        IM->OpenTableFormulas();
        QuerThrd::Create(DataConnStr, CurSystemNumber, CurTableNumber);
        const std::vector<TableInputRows::InputRow> inputs =
            TableInputRows::Read(DataConnStr, CurSystemNumber, CurTableNumber);
        // At most one auto-input field is served: the first input row so marked.
        const auto autoInput =
            std::find_if(inputs.begin(), inputs.end(), [](const auto &input) { return input.IsAutoInput; });
        // The rows are inserted before ShowCurrentTable opens the query, so the grid's first read
        // already includes them.
        if (autoInput != inputs.end())
            RunAutoInput(autoInput->FieldNumber, autoInput->AISTableID, autoInput->AISFieldID);
        ShowCurrentTable();
    } else if (IsCurrentCollectNode()) {
        const std::optional<int> position = collectPosition(GetCurrentCollectName());
        if (!position) {
            warn(QStringLiteral("此汇总表的参数丢失，请检查！"));
            keepPrevious();
            return;
        }
        // Collect tables have a rights string of their own; a position found here means nothing in
        // OperatTable.
        if (!fullRights && !RightAt(OperatCollect, *position)) {
            warn(QStringLiteral("您无权打开此汇总表！"));
            keepPrevious();
            return;
        }
        OpenCollectTable();
    } else if (IsHistoryTableNode()) {
        // History rights are one flag for all data tables of the copies, not one per table.
        if (!fullRights && !OperatHTable) {
            warn(QStringLiteral("您无权打开历史库的数据表！"));
            keepPrevious();
            return;
        }
        // Must come before the report menus, because opening the table is what points
        // HistoryDataConnStr at the selected copy.
        OpenHistoryTable();
        ClearReportMenus();
        BuildReportMenus(HistoryDataConnStr);
    } else if (IsHistoryCollectNode()) {
        if (!fullRights && !OperatHCollect) {
            warn(QStringLiteral("您无权打开历史库的汇总表！"));
            keepPrevious();
            return;
        }
        // As with a history table, this sets HistoryDataConnStr, which the menus below are built
        // from.
        OpenHistoryCollect();
        ClearReportMenus();
        BuildReportMenus(HistoryDataConnStr);
    }
    ApplyMenuRights(OperatorRights);
    ShowStatus(QStringLiteral("数据表"), CurTableName,
               Main_DBGrid->ReadOnly() ? QStringLiteral("只读") : QStringLiteral("读写"));
}

// Copies one column of the source table into the current table, one new row per value, filling
// just the target field and RowID. Both columns and the source table are given by number and
// turned into names first.
void TForm_Tablinum::RunAutoInput(int fieldNumber, int sourceTable, int sourceField)
{
    using namespace Unit_Initialize;
    const QString target = IM->GetFieldName(DataConnStr, CurSystemNumber, CurTableNumber, fieldNumber);
    const QString source = IM->GetTableName(DataConnStr, CurSystemNumber, sourceTable);
    const QString sourceColumn = IM->GetFieldName(DataConnStr, CurSystemNumber, sourceTable, sourceField);
    const db::Connection folder(DbfConnStr);
    const db::ResultSet values = folder.query(QStringLiteral("select %1 from %2")
                                                  .arg(db::quotedName(sourceColumn), db::quotedName(source)));
    // Each row gets its key, so that the rows survive the next opening of
    // the system, which removes the rows that have none.
    RowKeys::KeyPairRegistry &registry = RowKeys::UseSystemRowIDRegistry();
    // Table and column names cannot be bound as parameters, so they are quoted into the text; the
    // value and the key are bound for each row.
    const QString insert = QStringLiteral("insert into %1 (%2, `RowID`) values (?, ?)")
                               .arg(db::quotedName(CurTableName), db::quotedName(target));
    for (const std::vector<db::Value> &row : values.rows) {
        const qint32 key = registry.drawUnusedKey(CurTableNumber);
        folder.execute(insert, {row.at(0), qint64(key)});
        // Registered after the insert, so that a statement that throws leaves no key registered
        // for a row that was not written.
        registry.add(key, CurTableNumber);
    }
}

// Expects CurTableName and CurTableNumber to be set. A table without fields gets a closed query
// and no columns, but still passes through the pick lists and grid options at the end.
void TForm_Tablinum::ShowCurrentTable()
{
    using namespace Unit_Initialize;
    const QString name = CurTableName;
    if (!hasFields(DataConnStr, CurTableNumber)) {
        GridQuery->close();
        Main_DBGrid->Columns().Clear();
    } else {
        ResetGridColumns();
        RegisterTableRowIDs();
        OpenCurrentTable();
        OpenRelatingTable();
        ClearReportMenus();
        BuildReportMenus(DataConnStr);
        ShowStatus(QStringLiteral("数据表"), name,
                   Main_DBGrid->ReadOnly() ? QStringLiteral("只读") : QStringLiteral("读写"));
        // Sorting is applied to the query that OpenCurrentTable has just created; a sort set
        // earlier would have gone with the old query.
        GridQuery->setSort(IM->BuildSortClause(DataConnStr, CurTableNumber));
        ApplyAutoCalcSum(DataConnStr, name);
        SetFooterValueTypes();
        ComputeFooterSums();
    }
    LoadPickLists();
    using namespace DBGridTn;
    Main_DBGrid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                            dgAlwaysShowSelection | dgConfirmDelete | dgCancelOnExit);
    Main_DBGrid->SetOptionExs(dghEnterAsTab);
    Main_DBGrid->SetFixedCols(1);
    Main_DBGrid->SetTitleImages(&Common_ImageList);
}

namespace {

// A fresh grid query on the free tables of the folder, shown by the grid
// through Main_DataSource; the previous query goes with its rows.
TADOXQuery &renewGridQuery(TForm_Tablinum &window, const QString &dbfConnection)
{
    // The new query is returned closed, and the caller gives it a statement and opens it. The
    // reference holds until the next renewal, which destroys the query.
    window.Main_DBGrid->Columns().Clear();
    auto query = std::make_unique<TADOXQuery>(dbfConnection);
    query->SetFileMode(AdOxQueryFoxpro);
    // The data source is moved to the new query first, because the assignment below destroys the
    // old one and would leave the source pointing at it.
    window.Main_DataSource->setDataSet(query.get());
    window.GridQuery = std::move(query);
    // Brings the grid back to Main_DataSource in case it was showing something else, such as a
    // query's result.
    window.Main_DBGrid->SetDataSource(window.Main_DataSource.get());
    return *window.GridQuery;
}

// The browse statement of a data table, posting by row key when match
// columns make it a join.
void prepareBrowse(TADOXQuery &query, const QString &dataConnection, const QString &tableName, qint32 tableNumber,
                   const QString &updateTable)
{
    // Comes first, before the name is used to build a statement.
    tablenames::CheckTableName(tableName);
    if (hasMatchFields(dataConnection, tableNumber)) {
        // Changes to a joined row are written to updateTable alone, with rowid telling which row
        // is meant.
        query.SetSqlPost(true);
        query.SetSqlUpdateTable(updateTable);
        query.SetSqlKeyField(QStringLiteral("rowid"));
    } else {
        // Without match columns the statement is not a join, so the row-key settings are emptied.
        query.SetSqlPost(false);
        query.SetSqlUpdateTable(QString());
        query.SetSqlKeyField(QString());
    }
    query.SetSQL({Unit_Initialize::IM->BuildTableQuerySql(dataConnection, tableName, false, QString())});
    // Edits stay pending in the query until UpdateBatch in WriteGridChanges sends them together;
    // this is what lets a save be declined or tried again.
    query.setLockMode(db::LockMode::BatchOptimistic);
    query.setFiltered(false);
    query.setFilter(QString());
}

// Sends each field's changes to FieldChange. The handlers sit on the query's current fields, so
// this has to run after open. They hold a reference to the window, which owns the query.
void attachFieldChange(TForm_Tablinum &window, db::DataSet &dataSet)
{
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        dataSet.field(i).onChange = [&window](db::Field &field, const db::Value &, const db::Value &) {
            window.FieldChange(field);
        };
}

// Points the history part of the working state at the copy that holds the
// node's table; the node hangs below the copy's "表" or "汇总表" node.
void pointAtCopy(const QTreeWidgetItem *node)
{
    using namespace Unit_Initialize;
    // The grandparent's text is the copy's folder name: a table below "表" below "2019" gives
    // AppPath/History/CurPathName/2019. Both parents exist because the callers run only after
    // IsHistoryTableNode or IsHistoryCollectNode has climbed the same path.
    HistoryFolder = AppPath + QStringLiteral("/History/") + CurPathName + u'/' + node->parent()->parent()->text(0);
    // The copy has its own Data.mdb, so its tables and fields are described by what was stored
    // with it rather than by the open system's present definitions.
    HistoryDataConnStr = IM->BuildJetConnectionString(HistoryFolder, QStringLiteral("Data.mdb"),
                                                      ProgramSettings(AppPath).databasePassword());
    HistoryDbfConnStr = IM->BuildVfpConnectionString(HistoryFolder);
}

} // namespace

void TForm_Tablinum::OpenCurrentTable()
{
    using namespace Unit_Initialize;
    // ShowCurrentTable makes the same test; here it keeps the existing query from being replaced
    // when there is nothing to open.
    if (!hasFields(DataConnStr, CurTableNumber))
        return;
    TADOXQuery &query = renewGridQuery(*this, DbfConnStr);
    // Set for each table, which also lifts the read-only state left by a collect or history table.
    Main_DBGrid->SetReadOnly(denyWrite(CurTableName));
    prepareBrowse(query, DataConnStr, CurTableName, CurTableNumber, CurTableName);
    // The handlers are attached before open, since afterOpen is raised by it. beforeEdit is the
    // row lock that SaveTableClick detaches for the time of a save.
    query.events.afterOpen = [this](db::DataSet &) { GridAfterOpen(); };
    query.events.beforeEdit = [this](db::DataSet &dataSet) { GridBeforeEdit(dataSet); };
    query.events.afterInsert = [this](db::DataSet &rows) { FillNewRow(rows); };
    query.open();
    // A joined statement's match values are computed columns; the user
    // types keys into them, and the posting statements write only the
    // update table's own columns.
    if (query.SqlPost())
        for (int i = 0; i < query.fieldCount(); ++i)
            query.field(i).setReadOnly(false);
    BuildTableColumns(DataConnStr, CurTableNumber, true);
    // Follows the open and the column building, when the fields are there to be given handlers.
    attachFieldChange(*this, query);
    Main_DBGrid->setFocus();
}

// Makes text fields that have a memo table show a fixed word in place of their value. It can use
// GridQuery because renewGridQuery stores the query there before it is opened.
void TForm_Tablinum::GridAfterOpen()
{
    using namespace Unit_Initialize;
    for (int i = 0; i < GridQuery->fieldCount(); ++i) {
        db::Field &field = GridQuery->field(i);
        if (!db::isTextKind(field.kind()))
            continue;
        // Number 0 means the column is not a field of this table; it keeps its normal text.
        const int number = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field.name());
        // Its rows live in the field table; the cell only says so.
        if (number != 0 && !IM->GetMemoTableNameOfField(DataConnStr, CurSystemNumber, CurTableNumber, number).isEmpty())
            field.onGetText = [](const db::Field &, const db::Value &) { return QStringLiteral("字段表"); };
    }
}

// Replaces the related table's data set to match the current table. It is kept as a RelatingDetail
// because WriteGridChanges casts to that type to save its changes after the grid's own.
void TForm_Tablinum::OpenRelatingTable()
{
    using namespace Unit_Initialize;
    auto detail = std::make_unique<Relations::RelatingDetail>();
    detail->OpenFor(DataConnStr, DbfConnStr, CurSystemNumber, CurTableNumber);
    // The source is switched before the assignment destroys the previous detail. OpenFor has
    // finished by then, so if it throws, the old detail stays in place.
    Relating_DataSource->setDataSet(detail.get());
    Relating_ADOTable = std::move(detail);
}

// Shows every column of the collect table as it is stored. No posting settings or edit handlers
// are attached, as the grid is read-only.
void TForm_Tablinum::OpenCollectTable()
{
    using namespace Unit_Initialize;
    const QString name = GetCurrentCollectName();
    Main_DBGrid->Columns().Clear();
    Main_DBGrid->SetReadOnly(true);
    CurTableName.clear();
    TADOXQuery &query = renewGridQuery(*this, DbfConnStr);
    query.SetSQL({QStringLiteral("select * from ") + db::quotedName(name)});
    query.open();
    ClearReportMenus();
    BuildReportMenus(DataConnStr);
    Main_DBGrid->SetFooterRowCount(1);
    Main_DBGrid->SetFooterColor(QColor(Qt::yellow));
    SetFooterValueTypes();
    ComputeFooterSums();
    ShowStatus(QStringLiteral("汇总表"), name, QStringLiteral("只读"));
}

void TForm_Tablinum::OpenHistoryTable()
{
    using namespace Unit_Initialize;
    Main_DBGrid->Columns().Clear();
    Main_DBGrid->SetReadOnly(true);
    // Must precede the lookups below: the table number, the browse statement and the query all use
    // the connection strings set here.
    pointAtCopy(Directory_TreeView->currentItem());
    const QString name = GetHistoryTableName();
    // Looked up in the copy's own data, where the number need not equal the one in the open
    // system.
    HistoryTableNumber = IM->GetTableNumber(HistoryDataConnStr, name, CurSystemNumber);

    TADOXQuery &query = renewGridQuery(*this, HistoryDbfConnStr);
    // Shares the statement building with OpenCurrentTable, but the edit, insert and open handlers
    // are left out because a copy is only looked at.
    prepareBrowse(query, HistoryDataConnStr, name, HistoryTableNumber, name);
    query.open();
    // Number 0 means the copy has no entry for this table, so there are no field definitions to
    // build columns from.
    if (HistoryTableNumber != 0)
        BuildTableColumns(HistoryDataConnStr, HistoryTableNumber, false);
    attachFieldChange(*this, query);
    query.setSort(IM->BuildSortClause(HistoryDataConnStr, HistoryTableNumber));
    ApplyAutoCalcSum(HistoryDataConnStr, name);
    SetFooterValueTypes();
    ComputeFooterSums();
}

// Like OpenCollectTable, but the rows come from the folder of the selected copy.
void TForm_Tablinum::OpenHistoryCollect()
{
    using namespace Unit_Initialize;
    Main_DBGrid->Columns().Clear();
    Main_DBGrid->SetReadOnly(true);
    // Sets HistoryDbfConnStr, which the new query is created with on the next line.
    pointAtCopy(Directory_TreeView->currentItem());
    TADOXQuery &query = renewGridQuery(*this, HistoryDbfConnStr);
    query.SetSQL({QStringLiteral("select * from ") + db::quotedName(GetHistoryCollectName())});
    query.open();
    Main_DBGrid->SetFooterRowCount(1);
    Main_DBGrid->SetFooterColor(QColor(Qt::yellow));
    SetFooterValueTypes();
    ComputeFooterSums();
}
