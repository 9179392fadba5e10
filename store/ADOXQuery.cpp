// The updatable query's properties, its checks, its immediate writes and
// its requery; the change list of batch mode is in ADOXQueryBatch.cpp.
#include "store/ADOXQuery.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

namespace {

// Controls hold still while a statement and its requery run, also when one fails.
class ControlsDisabled {
public:
    explicit ControlsDisabled(db::DataSet &dataSet) : dataSet(dataSet) { dataSet.disableControls(); }
    ~ControlsDisabled() { dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    db::DataSet &dataSet;
};

// The user has been told by the time db::Abort is thrown, so UpdateBatch can turn it into false
// without a second box. Because this never returns, the cases in checkProperties need no break.
[[noreturn]] void refuse(const QString &message)
{
    ui::showError(message);
    throw db::Abort();
}

} // namespace

void TADOXQuery::SetSQL(const QStringList &statementLines)
{
    lines = statementLines;
    setSQL(lines.join(u'\n'));
}

void TADOXQuery::checkProperties(Operation operation)
{
    if (updateTable.isEmpty()) {
        switch (operation) {
        case Operation::Insert:
            refuse(QStringLiteral(" “SqlUpdateTable” 属性为空，不能用SQL方式新增数据！"));
        case Operation::Update:
            refuse(QStringLiteral("“SqlUpdateTable” 属性为空，不能用SQL方式更新数据！"));
        case Operation::Delete:
            refuse(QStringLiteral("“SqlUpdateTable” 属性为空，不能用SQL方式删除数据！"));
        }
    }
    // An insert has no where clause and so needs no key. RecordChange runs this shorter check too,
    // which means that in batch mode a missing key is first refused when UpdateBatch checks for an
    // update.
    if (operation == Operation::Insert)
        return;
    if (keyField.isEmpty()) {
        refuse(operation == Operation::Update ? QStringLiteral(" “SqlKeyField” 属性为空，不能用SQL方式更新数据！")
                                              : QStringLiteral(" “SqlKeyField” 属性为空，不能用SQL方式删除数据！"));
    }
    if (columnOf(keyField, updateColumns()).isEmpty())
        refuse(QStringLiteral("“%1”表中找不到“%2”字段，不能用SQL方式更新数据！").arg(updateTable, keyField));
}

QStringList TADOXQuery::updateColumns() const
{
    QStringList names;
    for (const db::ColumnInfo &column : connection().columns(updateTable))
        names << column.name;
    return names;
}

// The answer is the store's spelling, not the field's: a field "custid" finds the column "CustID",
// and the statement then names "CustID". Fields of a joined browse statement that belong to
// another table give the empty name, which is how the builders leave them out.
QString TADOXQuery::columnOf(const QString &field, const QStringList &columns)
{
    for (const QString &column : columns) {
        if (text::equalsIgnoringAsciiCase(column, field))
            return column;
    }
    return QString();
}

db::Value TADOXQuery::FieldToSqlValue(const db::Field &field) const { return sqlValue(field.kind(), field.value()); }

db::Value TADOXQuery::sqlValue(db::FieldKind kind, const db::Value &value) const
{
    // A null is passed on unchanged instead of being turned into a date, and DateTime fields keep
    // their time in these modes too.
    const bool foxPro = fileMode == AdOxQueryFoxpro || fileMode == AdOxQueryDbase50;
    if (foxPro && kind == db::FieldKind::Date && !db::isNull(value))
        return value.toDate();
    return value;
}

XQueryStatement TADOXQuery::BuildInsertSql()
{
    checkProperties(Operation::Insert);
    const QStringList columns = updateColumns();
    std::vector<XQueryColumnValue> values;
    for (int i = 0; i < fieldCount(); ++i) {
        const db::Field &f = field(i);
        const QString column = columnOf(f.name(), columns);
        // A field with an empty text is left out altogether, so its column is not named in the
        // insert. With ID 7, an empty Name and a joined field from another table, the statement
        // names ID alone; if no field is left, it is the empty statement.
        if (!f.isReadOnly() && !column.isEmpty() && takesPartInStatements(f.kind()) && !f.asString().isEmpty())
            values.push_back({column, FieldToSqlValue(f)});
    }
    return insertStatement(updateTable, values);
}

XQueryStatement TADOXQuery::BuildUpdateSql()
{
    checkProperties(Operation::Update);
    const QStringList columns = updateColumns();
    std::vector<XQueryColumnValue> values;
    for (int i = 0; i < fieldCount(); ++i) {
        const db::Field &f = field(i);
        const QString column = columnOf(f.name(), columns);
        // Unlike in an insert, an emptied field is written: "abc" changed to null differs in text
        // and becomes a setting. Null changed to an empty text has the same text and is no change.
        if (!column.isEmpty() && takesPartInStatements(f.kind()) && !sameValue(f.value(), f.oldValue()))
            values.push_back({column, FieldToSqlValue(f)});
    }
    const db::Field &key = fieldByName(keyField);
    // The row is looked up by the key it had before the edit, so the key itself may be edited: 5
    // changed to 6 gives a setting of 6 where the key is 5.
    return updateStatement(updateTable, values, columnOf(keyField, columns), key.oldValue());
}

XQueryStatement TADOXQuery::BuildDeleteSql()
{
    checkProperties(Operation::Delete);
    return deleteStatement(updateTable, columnOf(keyField, updateColumns()), FieldToSqlValue(fieldByName(keyField)));
}

void TADOXQuery::internalPost()
{
    if (!sqlPost) {
        db::Query::internalPost();
        return;
    }
    if (lockMode() == db::LockMode::BatchOptimistic) {
        // Recording comes before the base post because it reads the edit or insert state and
        // compares each value with its old one, which the post brings to an end.
        RecordChange();
        db::Query::internalPost();
        return;
    }
    // The state and the statement are both taken before ExecuteSql, whose cancel ends the edit and
    // discards the values typed into the row.
    const bool inserting = state() == db::DataSetState::Insert;
    const XQueryStatement statement = inserting ? BuildInsertSql() : BuildUpdateSql();
    if (statement.isEmpty()) {
        cancel(); // nothing changed, or nothing to insert: nothing is written
        return;
    }
    ExecuteSql(statement);
    // The requery has put the cursor back on the remembered record number; after an insert it goes
    // to the last record instead.
    if (inserting)
        last();
}

void TADOXQuery::internalDelete()
{
    if (!sqlPost) {
        db::Query::internalDelete();
        return;
    }
    const XQueryStatement statement = BuildDeleteSql();
    if (lockMode() != db::LockMode::BatchOptimistic) {
        ExecuteSql(statement);
        return;
    }
    // A requery would show the stored values of the rows whose changes are
    // still waiting for the save; the row leaves the cursor instead, and
    // with it any change recorded for it.
    if (!run(statement)) {
        showFailure();
        return;
    }
    // The key is copied while the row is still current, since the base delete takes the row away.
    // Both steps follow a successful statement, so a refused delete leaves the row and its
    // recorded change in place.
    const db::Value key = fieldByName(keyField).value();
    std::erase_if(changes, [&](const RecoFieldInfo &entry) { return sameValue(entry.KeyValue, key); });
    db::Query::internalDelete();
}

// The failure is answered, not shown, because the callers differ: ExecuteSql shows it at once,
// while ApplyRecordedChanges goes on with the other entries and shows one box at the end.
bool TADOXQuery::run(const XQueryStatement &statement)
{
    try {
        connection().execute(statement.sql, statement.parameters);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TADOXQuery::showFailure() const
{
    ui::showMessage(QStringLiteral("操作发生错误,操作已被取消!"), QCoreApplication::applicationName(), ui::Icon::None,
                    ui::Button::Ok);
}

void TADOXQuery::ExecuteSql(const XQueryStatement &statement)
{
    if (statement.isEmpty())
        return;
    ControlsDisabled still(*this);
    // The pending edit must be dropped before the requery: checkBrowseMode in RequeryKeepPosition
    // would otherwise post it and come back here through internalPost. The statement already holds
    // its own values.
    cancel();
    bool written = run(statement);
    if (written) {
        try {
            RequeryKeepPosition();
        } catch (const std::exception &) {
            written = false;
        }
    }
    if (!written)
        showFailure();
}

bool TADOXQuery::UpdateBatch()
{
    if (!sqlPost) {
        db::Query::updateBatch();
        return true;
    }
    // In immediate mode each post has already written its row, so there is nothing waiting.
    if (lockMode() != db::LockMode::BatchOptimistic)
        return true;
    try {
        // A row still being edited is posted first, so that internalPost adds it to the change
        // list before the list is written. The key is checked after that, since entries that are
        // updates need it for their where clause.
        checkBrowseMode();
        checkProperties(Operation::Update);
    } catch (const db::Abort &) {
        return false;
    }
    ControlsDisabled still(*this);
    return ApplyRecordedChanges();
}

void TADOXQuery::updateBatch()
{
    if (!UpdateBatch())
        throw db::Abort();
}

void TADOXQuery::RequeryKeepPosition()
{
    checkBrowseMode();
    // The number is read before the requery and set after it: on record 12 of 40 it is 12, and
    // with no current record it is 40.
    const int remembered = recNo() > 0 ? recNo() : recordCount();
    requery();
    first();
    if (sqlPost && !isEmpty())
        setRecNo(remembered);
}
