// The import wizard's source: its connection, its tables, the table shown
// on the second page, and the mapping and relation grids built from it and
// from the shown table's own columns.
#include "shell/exchange/Unit_DataInput.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageBox.h"
#include "shell/UNIT_Tablinum.h"
#include "store/RowKeys.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>

#include <algorithm>

namespace {

// The name columns are at least this wide, and as wide as the longest name.
constexpr int nameWidth = 12;
// Wide enough for the texts of typeText, which are three Chinese characters each (six bytes in
// GBK), and for the one-character connector.
constexpr int typeWidth = 10;

QString typeText(db::FieldKind kind)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString: return QStringLiteral("字符型");
    case FieldKind::SmallInt:
    case FieldKind::Integer: return QStringLiteral("整数型");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: return QStringLiteral("实数型");
    case FieldKind::Date:
    case FieldKind::DateTime: return QStringLiteral("日期型");
    // Kinds without a text of their own, such as Boolean, show a blank type.
    default: return {};
    }
}

// Measured in bytes and not in characters, with nameWidth as the lower bound: names of 5 and 20
// bytes give 20, while names of 5 and 9 bytes, or no names, give 12.
int widestName(const QStringList &names)
{
    int widest = nameWidth;
    for (const QString &name : names)
        widest = std::max(widest, text::byteLength(name));
    return widest;
}

db::FieldDef textColumn(const QString &name, int size)
{
    db::FieldDef definition;
    definition.name = name;
    definition.kind = db::FieldKind::String;
    definition.size = size;
    return definition;
}

// Throwing from the before-insert event is what stops the insert. It may be attached only after
// BuildFieldGrids has appended its own rows, or those would be stopped as well.
void refuseNewRows(db::DataSet &) { throw db::Abort(); }

bool isKeyColumn(const QString &name) { return text::asciiLower(name) == QLatin1String("rowid"); }

} // namespace

// Stores the source's kind and connection text in the shared Unit_Initialize variables.
// Get_SourceTable and openSourceTable read the connection text from there, so this has to run
// before them.
void TForm_DataInput::SetODBC()
{
    using namespace Unit_Initialize;
    SourceKind = *kind;
    SourceConnStr = ImportSource::connectionText(*kind, sourceFile, UserName_Edit->text(),
                                                 NoPassword_CheckBox->isChecked() ? QString() : Password_Edit->text());
    try {
        // Opens a temporary connection just to see whether it throws. The braces matter: with
        // parentheses this line would declare a local variable named SourceConnStr and test
        // nothing.
        db::Connection{SourceConnStr};
    } catch (const db::Error &) {
        ui::showMessage(QStringLiteral("无法转换数据，请安装相应的数据引擎！"), QStringLiteral("提示信息"),
                        ui::Icon::Error, ui::Button::Ok);
    }
}

void TForm_DataInput::Get_SourceTable()
{
    Source_ComboBox->clear();
    try {
        Source_ComboBox->addItems(ImportSource::sourceTables(*kind, Unit_Initialize::SourceConnStr, sourceFile));
    } catch (const db::Error &) {
        // The empty list leaves the source grid empty, which the page refuses.
    }
    Source_ComboBox->setCurrentIndex(Source_ComboBox->count() > 0 ? 0 : -1);
    // With no tables the current text is empty, and openSourceTable then only closes the table
    // opened before.
    openSourceTable(Source_ComboBox->currentText());
}

// The grid's columns and the data source are detached before the old table is destroyed, so that
// neither refers to a table that is gone. An empty name stops there and leaves no source table.
void TForm_DataInput::openSourceTable(const QString &name)
{
    Source_DBgrid->Columns().Clear();
    sourceSource.setDataSet(nullptr);
    sourceTable.reset();
    if (name.isEmpty())
        return;
    auto table = std::make_unique<db::Table>(Unit_Initialize::SourceConnStr);
    table->setTableName(name);
    try {
        table->open();
    } catch (const db::Error &) {
        ui::showMessage(QStringLiteral("无法正确处理数据库的格式！"), QCoreApplication::applicationName(),
                        ui::Icon::None, ui::Button::Ok);
        return;
    }
    // The member is set only after open() has succeeded, so a non-null sourceTable means an opened
    // one. The other methods rely on this when they test the pointer.
    sourceTable = std::move(table);
    sourceSource.setDataSet(sourceTable.get());
}

void TForm_DataInput::Source_ComboBoxChange()
{
    // The table comes first, because the grids and the condition list are both built from its
    // column names.
    openSourceTable(Source_ComboBox->currentText());
    BuildFieldGrids();
    if (!AppendsAll())
        QueryCondition_initialize();
}

QStringList TForm_DataInput::sourceColumnNames() const
{
    QStringList names;
    // The test of sourceTable sits in the loop condition, so without a table the result is an
    // empty list.
    for (int i = 0; sourceTable && i < sourceTable->fieldCount(); ++i)
        names << sourceTable->field(i).name();
    return names;
}

// The match is exact and case-sensitive, and an unknown name gives -1. Without a source table
// every name gives -1.
int TForm_DataInput::sourcePosition(const QString &name) const
{
    return static_cast<int>(sourceColumnNames().indexOf(name));
}

// Does no check of its own. Callers pass a position of 0 or more from sourcePosition, which also
// proves that sourceTable is set.
db::FieldKind TForm_DataInput::sourceKind(int position) const { return sourceTable->field(position).kind(); }

// Builds both grids afresh from the current source, so mappings and relations entered before are
// lost. For each grid the columns are cleared and the data source detached before the new data set
// replaces the old one.
void TForm_DataInput::BuildFieldGrids()
{
    using namespace Unit_Initialize;
    const QStringList sources = sourceColumnNames();
    QStringList targets;
    for (int i = 0; i < window.GridQuery->fieldCount(); ++i) {
        const QString name = window.GridQuery->field(i).name();
        // The row key and fields that are not the table's own are left out, so they cannot be
        // chosen as targets.
        if (!isKeyColumn(name) && window.IsOwnField(name))
            targets << name;
    }

    SelectField_DBGridTn->Columns().Clear();
    fieldSelectionSource.setDataSet(nullptr);
    db::FieldDef selected;
    selected.name = Selected;
    selected.kind = db::FieldKind::Boolean;
    fieldSelection = RowKeys::CreateClientDataSet({selected, textColumn(ColumnName, widestName(targets)),
                                                   textColumn(ColumnType, typeWidth),
                                                   textColumn(SourceName, widestName(sources))});
    for (const QString &name : targets) {
        fieldSelection->append();
        // Only the name and the type are filled in; the tick and the source field are left to the
        // user.
        fieldSelection->fieldByName(ColumnName).setAsString(name);
        fieldSelection->fieldByName(ColumnType).setAsString(typeText(window.GridQuery->fieldByName(name).kind()));
        fieldSelection->post();
    }
    fieldSelection->first();
    // The grids hold one row per column of the table: a row the user adds
    // (an arrow key below the last) would name no column.
    fieldSelection->events.beforeInsert = refuseNewRows;
    fieldSelectionSource.setDataSet(fieldSelection.get());
    for (const QString &name : {Selected, ColumnName, ColumnType, SourceName}) {
        TColumnTn &column = SelectField_DBGridTn->Columns().Add();
        column.SetFieldName(name);
        column.Title().SetAlignment(Qt::AlignCenter);
        column.SetReadOnly(name == ColumnName || name == ColumnType);
    }
    // Columns are addressed by position here, so these indexes have to follow the order of the
    // names in the loop above.
    SelectField_DBGridTn->Columns()[0].SetCheckBox(true);
    SelectField_DBGridTn->Columns()[3].GetPickList() = sources;

    // Read from the database table and not from the grid's query, and without leaving out the row
    // key, so a relation can be set on that column too.
    const QStringList ownColumns = [] {
        QStringList names;
        for (const db::ColumnInfo &column : db::Connection(DbfConnStr).columns(CurTableName))
            names << column.name;
        return names;
    }();
    Update_DBGridPro->Columns().Clear();
    relationSource.setDataSet(nullptr);
    relations = RowKeys::CreateClientDataSet({textColumn(RelatedColumn, widestName(ownColumns)),
                                              textColumn(Connector, typeWidth),
                                              textColumn(RelatedSource, widestName(sources))});
    // There are as many relation rows as target fields: five targets give five rows, blank except
    // for the connector. No more can be added once refuseNewRows is attached.
    for (qsizetype row = 0; row < targets.size(); ++row) {
        relations->append();
        relations->fieldByName(Connector).setAsString(QStringLiteral("＝"));
        relations->post();
    }
    relations->first();
    relations->events.beforeInsert = refuseNewRows;
    relationSource.setDataSet(relations.get());
    for (const QString &name : {RelatedColumn, Connector, RelatedSource}) {
        TColumnTn &column = Update_DBGridPro->Columns().Add();
        column.SetFieldName(name);
        column.Title().SetAlignment(Qt::AlignCenter);
    }
    Update_DBGridPro->Columns()[0].GetPickList() = ownColumns;
    Update_DBGridPro->Columns()[1].SetReadOnly(true);
    Update_DBGridPro->Columns()[2].GetPickList() = sources;
}

// Returns the rows in which both sides are filled in and skips the others. A source name that is
// not found still yields a pair, with position -1, which runImport refuses.
std::vector<ImportStatements::Relation> TForm_DataInput::completeRelations() const
{
    std::vector<ImportStatements::Relation> pairs;
    if (!relations)
        return pairs;
    relations->checkBrowseMode();
    for (int row = 0; row < relations->recordCount(); ++row) {
        // Fields 0 and 2 are the table's column and the source column, in the order
        // BuildFieldGrids defined them; field 1 is the fixed connector.
        const QString target = relations->valueAt(row, 0).toString().trimmed();
        const QString source = relations->valueAt(row, 2).toString().trimmed();
        if (!target.isEmpty() && !source.isEmpty())
            pairs.push_back({target, sourcePosition(source)});
    }
    return pairs;
}
