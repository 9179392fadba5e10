// The import wizard's 完成: the checks of the chosen columns and relations,
// the staging table, the one statement of the mode, and the grid shown anew.
#include "shell/exchange/Unit_DataInput.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MessageBox.h"
#include "shell/UNIT_Tablinum.h"
#include "store/ImportStaging.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCoreApplication>
#include <QRadioButton>

// Carries out the import when the wizard is finished. Finish_ButtonClick checks that some source
// field was chosen, lets runImport do the work, then reports, refreshes the main window and closes
// the dialog. runImport collects and checks columns, relations and conditions first, copies the
// source into a staging table, and ends with a single append or update statement that reads from
// it. An exception on the way skips the message and the accept().
bool TForm_DataInput::CheckFieldSelection()
{
    if (!fieldSelection || fieldSelection->isEmpty())
        return true;
    fieldSelection->checkBrowseMode();
    const int source = fieldSelection->fieldByName(SourceName).index();
    for (int row = 0; row < fieldSelection->recordCount(); ++row)
        if (!fieldSelection->valueAt(row, source).toString().trimmed().isEmpty())
            return true;
    Warn(QStringLiteral("没有选择相应的填充字段！"));
    return false;
}

std::vector<ImportStatements::TargetColumn> TForm_DataInput::selectedColumns() const
{
    using namespace Unit_Initialize;
    std::vector<ImportStatements::TargetColumn> columns;
    const int selected = fieldSelection->fieldByName(Selected).index();
    const int target = fieldSelection->fieldByName(ColumnName).index();
    const int source = fieldSelection->fieldByName(SourceName).index();
    for (int row = 0; row < fieldSelection->recordCount(); ++row) {
        if (!fieldSelection->valueAt(row, selected).toBool())
            continue;
        const QString name = fieldSelection->valueAt(row, target).toString();
        const QString sourceName = fieldSelection->valueAt(row, source).toString().trimmed();
        // A ticked row without a source name is kept with position -1; a name that is given but
        // not found is refused instead.
        const int position = sourceName.isEmpty() ? -1 : sourcePosition(sourceName);
        if (!sourceName.isEmpty() && position < 0)
            Refuse(QStringLiteral("来源字段“%1”不是来源表的字段，请检查！").arg(sourceName));
        if (!window.CanEditField(IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, name)))
            Refuse(QStringLiteral("您无权修改栏目“%1”，不能导入数据！").arg(name));
        columns.push_back({name, window.GridQuery->fieldByName(name).kind(), position});
    }
    return columns;
}

void TForm_DataInput::Finish_ButtonClick()
{
    if (!CheckFieldSelection())
        return;
    runImport();
    ui::showMessage(QStringLiteral("数据表转换完毕！"), QCoreApplication::applicationName(), ui::Icon::None,
                    ui::Button::Ok);
    // The import ran over its own connection and not through the grid's query, so the table has to
    // be shown again for the new data to appear.
    window.ShowCurrentTable();
    accept();
}

void TForm_DataInput::runImport()
{
    using namespace Unit_Initialize;
    if (!sourceTable)
        throw db::Error(QStringLiteral("没有相应的字段列表，请检查！"));
    const bool append = AppendData_RadioButton->isChecked();
    const std::vector<ImportStatements::TargetColumn> columns = selectedColumns();
    std::vector<ImportStatements::Relation> pairs;
    if (UpdateCondition_RadioButton->isChecked()) {
        QStringList ownColumns;
        // Names are compared in lower case, so a relation on "NAME" finds a column called "Name".
        // The source side was already resolved by completeRelations, which leaves -1 for an
        // unknown name.
        for (const db::ColumnInfo &column : db::Connection(DbfConnStr).columns(CurTableName))
            ownColumns << text::asciiLower(column.name);
        pairs = completeRelations();
        for (const ImportStatements::Relation &pair : pairs)
            if (pair.sourcePosition < 0 || !ownColumns.contains(text::asciiLower(pair.target)))
                Refuse(QStringLiteral("关联字段“%1”不是本表或来源表的字段，请检查！").arg(pair.target));
    }
    // conditions() can throw, so it runs before the staging table is set up and filled.
    const std::vector<ImportStatements::Condition> rows =
        AppendsAll() ? std::vector<ImportStatements::Condition>{} : conditions();

    // It uses the same connection text as the final statement, which names both tables, and it has
    // to stay in scope until that statement has run.
    ImportStaging staging(DbfConnStr);
    FillTempTable(staging);
    const ImportStatements::Statement statement =
        append ? ImportStatements::appendStatement(CurTableName, staging.tableName(), columns, rows)
               : ImportStatements::updateStatement(CurTableName, staging.tableName(), columns, pairs, rows);
    if (!statement.sql.isEmpty())
        db::Connection(DbfConnStr).execute(statement.sql, statement.values);
}

void TForm_DataInput::FillTempTable(ImportStaging &staging)
{
    // The function stays empty for an update, because only appended rows need new row keys.
    std::function<qint32()> keys;
    if (AppendData_RadioButton->isChecked())
        keys = NumberTempRows;
    staging.fill(*sourceTable, ImportSource::sizesInCharacters(*kind), keys);
}

qint32 TForm_DataInput::NumberTempRows()
{
    const qint32 table = Unit_Initialize::CurTableNumber;
    RowKeys::KeyPairRegistry &registry = RowKeys::UseSystemRowIDRegistry();
    const qint32 key = registry.drawUnusedKey(table);
    // The key is registered before it is returned, so it is already on record when the next row
    // asks for one.
    registry.add(key, table);
    return key;
}
