// The row commands of the shown data table: append, insert, delete and show
// all rows.
//
// Promises:
// - A new row of the shown data table, whoever made it (the row commands,
//   the grid when a value is typed into an empty table, any insert into the
//   grid's query), holds a key that no registered row of its table holds,
//   its columns' defaults and its automatic numbers by the time the insert
//   returns, and its key is registered at once: all through FillNewRow, the
//   query's after-insert handler.
// - Rows come and go only in the grid's batch; the save writes them.
// - A deleted row keeps its field-table rows and its registered key until
//   its deletion is in the table file (at once for a table whose query
//   writes deletions itself, else at the save that writes the batch); a
//   deletion that is discarded (answered No, the table shown again) loses
//   nothing.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "shell/relations/Relations.h"
#include "shell/tables/AutoNumbers.h"
#include "shell/tables/RowDefaults.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <optional>

namespace {

// How a TableInput row numbers its field; its step is a signed 16-bit number.
std::optional<AutoNumbers::NumberRule> numberRuleOf(qint32 tableNumber, int fieldNumber)
{
    const db::ResultSet rows = db::Connection(Unit_Initialize::DataConnStr)
                                   .query(QStringLiteral("select IsAutoNo, AutoInc, IsTwoPartNo, BeforeAutoNo, InsertZero "
                                                         "from TableInput where SystemNumber = ? and TableNumber = ? "
                                                         "and FieldNumber = ?"),
                                          {Unit_Initialize::CurSystemNumber, tableNumber, fieldNumber});
    for (const auto &row : rows.rows) {
        if (!row.at(0).toBool())
            continue;
        AutoNumbers::NumberRule rule;
        rule.step = static_cast<qint16>(row.at(1).toLongLong());
        rule.twoPart = row.at(2).toBool();
        rule.prefixLength = row.at(3).toInt();
        rule.insertZero = row.at(4).toBool();
        return rule;
    }
    return std::nullopt;
}

// The fields of the table that are numbered automatically, in stored order.
std::vector<int> numberedFields(qint32 tableNumber)
{
    const db::ResultSet rows = db::Connection(Unit_Initialize::DataConnStr)
                                   .query(QStringLiteral("select FieldNumber, IsAutoNo from TableInput "
                                                         "where SystemNumber = ? and TableNumber = ?"),
                                          {Unit_Initialize::CurSystemNumber, tableNumber});
    std::vector<int> fields;
    for (const auto &row : rows.rows)
        if (row.at(1).toBool())
            fields.push_back(row.at(0).toInt());
    return fields;
}

Relations::Mode relationMode(int mode)
{
    switch (mode) {
    case 0: return Relations::Mode::Insert;
    case 1: return Relations::Mode::Update;
    default: return Relations::Mode::Delete;
    }
}

} // namespace

void TForm_Tablinum::ApplyAutoNumbers(db::DataSet &dataSet, qint32 tableNumber, NumberingMode mode,
                                      const QStringList &previousValues, const std::vector<int> &fieldNumbers)
{
    const QString &store = Unit_Initialize::DataConnStr;
    const qint32 system = Unit_Initialize::CurSystemNumber;
    for (size_t k = 0; k < fieldNumbers.size(); ++k) {
        const QString previous = qsizetype(k) < previousValues.size() ? previousValues.at(qsizetype(k)) : QString();
        const QString name = Unit_Initialize::IM->GetFieldName(store, system, tableNumber, fieldNumbers[k]);
        const int width = Unit_Initialize::IM->GetFieldWidth(store, system, tableNumber, fieldNumbers[k]);
        std::optional<AutoNumbers::NumberRule> rule = numberRuleOf(tableNumber, fieldNumbers[k]);
        db::Field *field = dataSet.findField(name);
        if (!rule || !field)
            continue;
        // An inserted row's padded number counts down from the row below.
        rule->paddedStep = mode == NumberingMode::Append ? rule->step : -1;
        AutoNumbers::WriteNextNumber(*field, *rule, previous, width);
    }
}

void TForm_Tablinum::ApplyColumnDefaults(db::DataSet &row)
{
    const std::vector<db::ColumnInfo> columns =
        db::Connection(Unit_Initialize::DbfConnStr).columns(Unit_Initialize::CurTableName);
    for (const db::ColumnInfo &column : columns) {
        db::Field *field = row.findField(column.name);
        if (!field || text::asciiLower(column.name) == QLatin1String("rowid"))
            continue;
        const db::FieldKind kind = field->kind();
        if (column.nullable) {
            if (kind == db::FieldKind::Boolean)
                field->setAsBoolean(false);
            else
                field->clear();
            continue;
        }
        if (!field->asString().isEmpty())
            continue;
        if (!RowDefaults::ApplyNotNullDefault(*field) && kind == db::FieldKind::Graphic)
            field->setValue(QByteArray(""));
    }
}

void TForm_Tablinum::ApplyRelations(int mode)
{
    auto *detail = dynamic_cast<Relations::RelatingDetail *>(Relating_ADOTable.get());
    db::DataSet *master = Main_DBGrid->DataSet();
    if (!detail || !master)
        return;
    Relations::DetailRoutines routines;
    routines.RandomRowID = &TForm_Tablinum::RandomRowID;
    routines.ApplyAutoNumbers = [this](db::DataSet &table, qint32 tableNumber, const QStringList &largest,
                                       const std::vector<int> &fields) {
        ApplyAutoNumbers(table, tableNumber, NumberingMode::Append, largest, fields);
    };
    routines.FillFromOtherTable = [this](db::DataSet &table, qint32 tableNumber, const Relations::FillRule &rule) {
        FillFromOtherTable(table, rule.IsFillOther, rule.TRelationFieldID, rule.SRelationFieldID, rule.FillFieldID,
                           rule.OtherTableID, rule.RelationFieldID, rule.FieldNumber, tableNumber);
    };
    Relations::ApplyRelations(relationMode(mode), Unit_Initialize::DataConnStr, Unit_Initialize::CurSystemNumber,
                              Unit_Initialize::CurTableNumber, *master, *detail, routines);
}

void TForm_Tablinum::FillNewRow(db::DataSet &rows)
{
    using namespace Unit_Initialize;
    const bool appended = rows.currentRow() + 1 == rows.recordCount();
    const NumberingMode mode = appended ? NumberingMode::Append : NumberingMode::Insert;
    OperationMode = appended ? 1 : 2;
    const qint32 table = CurTableNumber;
    // An appended row counts on from the row above it, an inserted one from
    // the row it was put before; the first row of a table from nothing.
    const int counted = rows.currentRow() + (appended ? -1 : 1);
    const std::vector<int> fields = numberedFields(table);
    QStringList previous;
    for (const int field : fields) {
        const db::Field *numbered = rows.findField(IM->GetFieldName(DataConnStr, CurSystemNumber, table, field));
        previous << (numbered ? db::valueText(rows.valueAt(counted, numbered->index())) : QString());
    }

    RowKeys::KeyPairRegistry &registry = RowKeys::UseSystemRowIDRegistry();
    const qint32 key = registry.drawUnusedKey(table, &TForm_Tablinum::RandomRowID);
    rows.fieldByName(QStringLiteral("RowID")).setAsInteger(key);
    ApplyColumnDefaults(rows);
    registry.add(key, table);
    ApplyAutoNumbers(rows, table, mode, previous, fields);
    ApplyRelations(0);
    OperationMode = 5;
}

namespace {

// The commands only start the row; the grid query's after-insert handler
// fills it (FillNewRow), as it fills every other new row.
void addRow(TForm_Tablinum &window, TForm_Tablinum::NumberingMode mode)
{
    db::DataSet *grid = window.Main_DBGrid->DataSet();
    if (!window.IsCurrentTableNode() || !grid || !grid->isActive())
        throw db::Abort();
    window.Main_DBGrid->SetModified(true);
    mode == TForm_Tablinum::NumberingMode::Append ? grid->append() : grid->insert();
}

} // namespace

void TForm_Tablinum::Row_AppendClick()
{
    runLoggedCommand(QStringLiteral("添加行"), [this] { addRow(*this, NumberingMode::Append); });
}

void TForm_Tablinum::Row_InsertClick()
{
    runLoggedCommand(QStringLiteral("插入行"), [this] { addRow(*this, NumberingMode::Insert); });
}

void TForm_Tablinum::Row_DeleteClick()
{
    runLoggedCommand(QStringLiteral("删除行"), [this] {
        db::DataSet *grid = Main_DBGrid->DataSet();
        if (!IsCurrentTableNode() || !grid || !grid->isActive() || grid->isEmpty())
            throw db::Abort();
        const RowKeys::KeyPairRegistry *registry = RowKeys::SystemRowIDRegistry();
        const db::Field &keyField = grid->fieldByName(QStringLiteral("RowID"));
        const qint32 key = static_cast<qint32>(keyField.asInteger());
        const qint32 table = Unit_Initialize::CurTableNumber;
        if (!registry || !registry->contains(key, table))
            throw db::Abort();
        Main_DBGrid->SetModified(true);
        ApplyRelations(2);
        grid->deleteRecord();
        pendingRowDeletions.push_back({Unit_Initialize::CurSystemNumber, table, Unit_Initialize::CurTableName, key});
        SettleRowDeletions();
    });
}

void TForm_Tablinum::Show_AllRowClick()
{
    if (Main_DBGrid->GetDataSource() == DataSource2.get()) {
        // The result's edits are written (or the user chose) before it goes.
        if (IsResultShown() && !SaveTableClick())
            return;
        Main_DBGrid->SetDataSource(Main_DataSource.get());
    }
    if (db::DataSet *shown = Main_DataSource->dataSet()) {
        shown->setFilter(QString());
        Main_DBGrid->viewport()->update();
    }
}

namespace {

bool rowStored(const QString &tableName, qint32 key)
{
    const db::ResultSet rows =
        db::Connection(Unit_Initialize::DbfConnStr)
            .query(QStringLiteral("select count(*) from %1 where `RowID` = ?").arg(db::quotedName(tableName)), {key});
    return !rows.rows.empty() && rows.rows.front().front().toLongLong() > 0;
}

// Whether the grid's rows hold the key again: the table was shown anew.
bool rowShown(const db::DataSet *grid, qint32 key)
{
    if (!grid || !grid->isActive() || !grid->findField(QStringLiteral("RowID")))
        return false;
    const std::unique_ptr<db::DataSet> all = grid->clone();
    return all->locate(QStringLiteral("RowID"), qint64(key));
}

// The rows that hang on the deleted row in the table's field tables.
void deleteFieldTableRows(qint32 systemNumber, qint32 tableNumber, qint32 rowKey)
{
    const db::ResultSet memoTables = db::Connection(Unit_Initialize::DataConnStr)
                                         .query(QStringLiteral("select MemoTableName from MemoTableName "
                                                               "where SystemNumber = ? and TableNumber = ?"),
                                                {systemNumber, tableNumber});
    const db::Connection tables(Unit_Initialize::DbfConnStr);
    for (const auto &memoTable : memoTables.rows) {
        tables.execute(
            QStringLiteral("delete from %1 where `FieldRowID` = ?").arg(db::quotedName(memoTable.at(0).toString())),
            {rowKey});
    }
}

} // namespace

void TForm_Tablinum::SettleRowDeletions()
{
    const db::DataSet *grid = Main_DBGrid->DataSet();
    for (auto deletion = pendingRowDeletions.begin(); deletion != pendingRowDeletions.end();) {
        const bool ofOpenSystem = deletion->systemNumber == Unit_Initialize::CurSystemNumber;
        if (ofOpenSystem && !rowStored(deletion->tableName, deletion->rowKey)) {
            deleteFieldTableRows(deletion->systemNumber, deletion->tableNumber, deletion->rowKey);
            if (RowKeys::KeyPairRegistry *registry = RowKeys::SystemRowIDRegistry())
                registry->remove(deletion->rowKey, deletion->tableNumber);
            deletion = pendingRowDeletions.erase(deletion);
        } else if (!ofOpenSystem || deletion->tableNumber != Unit_Initialize::CurTableNumber ||
                   rowShown(grid, deletion->rowKey)) {
            // The row is stored and the grid no longer holds its deletion.
            deletion = pendingRowDeletions.erase(deletion);
        } else {
            ++deletion;
        }
    }
}
