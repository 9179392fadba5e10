// How the input-condition dialogs move a member's conditions between their
// controls and the working copy, fill their lists and grids, and save; see
// ConditionDialog.h.
#include "inputcond/ConditionDialog.h"

#include "inputcond/ConstModule.h"
#include "inputcond/Unit_MemoTable_Condition.h"
#include "TnGrid/DBGridPro.h"
#include "TnGrid/DBGridTn.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "store/MetadataQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace inputcond {
namespace {

// The pages' order of precedence when a stored row has several conditions on.
constexpr Condition precedence[] = {Condition::Numbering, Condition::Enumeration, Condition::AutoInsert,
                                    Condition::Fill,      Condition::Range,       Condition::Match,
                                    Condition::Lock};

// The texts serve both as grid captions and as the column names of fillData, and code picks them
// by position: 0 is the field to fill, 1 the relation field of the current table, 2 the operator
// and 3 the relation field of the other table. Reordering them would swap what settingsOfControls
// and showSettings read and write.
const QString fillColumns[] = {QStringLiteral("填充字段选择"), QStringLiteral("当前表关联字段"),
                               QStringLiteral("关联符"), QStringLiteral("其它表关联字段")};

// The switch has no default, so a compiler can warn when a new Condition lacks a case; the final
// return is reached only by a value outside the enumeration.
bool isOn(const ConditionSettings &settings, Condition condition)
{
    switch (condition) {
    case Condition::Numbering:
        return settings.numbering.on;
    case Condition::AutoInsert:
        return settings.autoInsert.on;
    case Condition::Fill:
        return settings.fill.on;
    case Condition::Enumeration:
        return settings.enumeration.on;
    case Condition::Match:
        return settings.match.on;
    case Condition::Range:
        return settings.range.on;
    case Condition::Lock:
        return settings.lock.on;
    }
    return false;
}

// Selects the entry that equals the text exactly, case included. A text that is not in the list
// gives index -1, which clears the selection. An editable box still shows the text, because it is
// set after the index; a box that is not editable stays blank.
void setText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
    if (box->isEditable())
        box->setEditText(text);
}

// The text after the "@" of a field-table enumeration entry.
QString subFieldOf(const QString &entry) { return entry.mid(entry.indexOf(u'@') + 1); }

// The browse statement joins one match table per alias letter b to j.
constexpr int mostMatchFields = 9;

// One browse grid column after the name column; yesNo decides whether its cells are drawn as check
// boxes.
struct BrowseColumn {
    const char16_t *field;
    const char16_t *title;
    bool yesNo;
};

// The order here is the order of the columns in the grid, and each field must be a column name in
// the result of BrowseStatement.
const BrowseColumn browseColumns[] = {
    {u"IsAutoNo", u"自动编号", true},     {u"IsEnum", u"使用枚举值", true},     {u"IsFill", u"使用自动填充", true},
    {u"IsRange", u"限定输入范围", true}, {u"MaxValue", u"最大值", false},      {u"MinValue", u"最小值", false},
    {u"DMRecord", u"禁止修改记录", true}, {u"DenyShow", u"禁止显示", true},    {u"DenyRepeat", u"禁止重复", true},
};

} // namespace

// Maps a column's ADO type code to the type name, width and decimals shown to the user. Character
// columns take their width from the defined size, the other recognised types from the precision.
ColumnAttributes AttributesOf(const db::ColumnInfo &column)
{
    using namespace db::AdoType;
    // This is the result for a type that no case recognises: an empty type name with the defined
    // size as width.
    ColumnAttributes attributes{{}, column.definedSize, column.scale};
    switch (column.type) {
    case SmallInt:
    case Integer:
    case 16:
        return {QStringLiteral("整数型"), column.precision, column.scale};
    case Single:
    case Double:
    case Currency:
    case 14:
    case Numeric:
        // The width is one more than the precision, so a column with precision 10 and scale 2 is
        // shown as width 11 with 2 decimals.
        return {QStringLiteral("实数型"), column.precision + 1, column.scale};
    case Date:
        return {QStringLiteral("日期型"), column.precision, column.scale};
    case Boolean:
        return {QStringLiteral("逻辑型"), column.precision, column.scale};
    case 129:
    case WChar:
    case 200:
    case VarWChar:
        return {QStringLiteral("字符型"), column.definedSize, column.scale};
    case 201:
    case LongVarWChar:
        return {QStringLiteral("备注型"), column.precision, column.scale};
    case LongVarBinary:
        return {QStringLiteral("图片型"), column.precision, column.scale};
    default:
        return attributes;
    }
}

// Has to run before members are loaded or saved: it discards old working rows of the table and
// adds rows for members without one, and saving a member only updates a row that exists.
void ConditionDialog::CopyConditionsToWork() { copy.CopyIn(); }

// Shows one member's conditions from the working copy. The three deny flags are taken as they are,
// but at most one condition gets its page filled, the first in precedence order that is on and
// passes its kind check.
void ConditionDialog::LoadFieldCondition(int member)
{
    const std::optional<ConditionSettings> stored = copy.Load(member);
    if (!stored) {
        // A checked condition keeps its page and the others stay disabled.
        for (int i = 0; i < ConditionCount; ++i)
            if (!boxes[i]->isChecked()) {
                setDefaults(static_cast<Condition>(i));
                disablePage(static_cast<Condition>(i));
            }
        return;
    }
    // These flags belong to no condition page, so they are set whatever conditions are on.
    DenyShow_CheckBox->setChecked(stored->denyShow);
    DenyReadWrite_CheckBox->setChecked(stored->denyReadWrite);
    DenyRepeat_CheckBox->setChecked(stored->denyRepeat);
    // Everything is switched off first, so that no condition of the previously shown member stays
    // ticked.
    for (int i = 0; i < ConditionCount; ++i)
        setChecked(static_cast<Condition>(i), false);
    // With both Fill and Range on in the row, Fill comes earlier in the list, so its page is shown
    // and the loop ends before Range is looked at.
    for (Condition condition : precedence) {
        if (!isOn(*stored, condition))
            continue;
        boxes[static_cast<int>(condition)]->setChecked(true);
        // The box is ticked before this check runs. When the check fails, the search goes on with
        // the next condition in the list.
        if (needsKindCheck(condition) && !CheckConditionKinds())
            continue;
        // The page is updated before the stored values are put in, so that the stored values are
        // the last to be set.
        pageUpdate(condition, true);
        showSettings(condition, *stored);
        break;
    }
}

// Puts one condition's stored values into its controls, turning stored numbers into names. Where
// one box depends on another, the order is fixed: set the table, run its change handler, then set
// the field, because setText can select only an entry that is already in the list.
void ConditionDialog::showSettings(Condition condition, const ConditionSettings &settings)
{
    using namespace ConstModule;
    switch (condition) {
    case Condition::Numbering: {
        const auto &numbering = settings.numbering;
        Start_SpinEdit->setValue(numbering.first);
        Inc_SpinEdit->setValue(numbering.step);
        InsertZero_CheckBox->setChecked(numbering.insertZero);
        TwoPart_CheckBox->setChecked(numbering.twoParts);
        BeforeAutoNo_CheckBox->setChecked(numbering.restart);
        BeforeAutoNo_SpinEdit->setValue(numbering.firstPartLength);
        // Called directly because setChecked() emits no clicked() signal; it comes after the boxes
        // and the length are set so that it sees their final state.
        TwoPart_CheckBoxClick();
        break;
    }
    case Condition::Enumeration: {
        const auto &enumeration = settings.enumeration;
        // The three comparisons tick exactly one button, and enableEnumerationSource runs after
        // them because it depends on the choice.
        String_RadioButton->setChecked(enumeration.source == EnumerationSource::List);
        EnumOther_RadioButton->setChecked(enumeration.source == EnumerationSource::Table);
        MemoTable_RadioButton->setChecked(enumeration.source == EnumerationSource::FieldTable);
        enableEnumerationSource();
        if (enumeration.source == EnumerationSource::List) {
            // addItems appends, so the list box must be empty by now or the values of another
            // member would stay in front; ClearMemberTexts empties it.
            Enum_ListBox->addItems(enumeration.list);
        } else if (enumeration.source == EnumerationSource::Table) {
            setText(EnumOther_ComboBox, DM->GetTableName(enumeration.table));
            EnumOther_ComboBoxChange();
            setText(EnumField_ComboBox, DM->GetFieldName(SystemNumber, enumeration.table, enumeration.field));
        } else {
            // The row holds only the field table's number. Its name leads to the owning table, and
            // the owner and number together lead to the column there; the box entry is then built
            // as column name, "@", sub-field name, so column A with sub-field B is looked up as
            // "A@B".
            const QString fieldTable = DM->GetFieldTableName(enumeration.fieldTable);
            setText(MemoTable_ComboBox, fieldTable);
            MemoTable_ComboBoxChange();
            const int owner = DM->GetFieldTableOwner(fieldTable, SystemNumber);
            const int column = DM->GetFieldTableColumn(SystemNumber, owner, enumeration.fieldTable);
            setText(EnumMemoTableField_ComboBox,
                    DM->GetFieldName(SystemNumber, owner, column) + u'@' +
                        DM->GetSubFieldName(SystemNumber, owner, column, enumeration.subField));
            // conditionText keeps the stored form with numbers, while the edit shows the same
            // condition with names. The two have to change together.
            conditionText = enumeration.condition;
            Condition_Edit->setText(DM->NumbersToNames(conditionText, TableNumber));
        }
        break;
    }
    case Condition::AutoInsert:
        setText(InputSTable_ComboBox, DM->GetTableName(settings.autoInsert.table));
        InputSTable_ComboBoxChange();
        setText(InputSField_ComboBox, DM->GetFieldName(SystemNumber, settings.autoInsert.table, settings.autoInsert.field));
        InputUpdate_CheckBox->setChecked(settings.autoInsert.noDuplicates);
        break;
    case Condition::Fill: {
        const auto &fill = settings.fill;
        if (fill.fromOtherTable) {
            // The source tables are listed before setText looks for the stored table among them.
            refillSourceTables();
            OtherFill_RadioButton->setChecked(true);
            // The click handler is called by hand, since setChecked() emits no clicked().
            OtherFill_RadioButtonClick();
            setText(OtherRelation_ComboBox, DM->GetTableName(fill.otherTable));
            OtherRelation_ComboBoxChange();
            // These write to the single row that BuildFillGrid made. Column 2 is left out because
            // it already holds "=".
            setFillValue(fillColumns[0], DM->GetFieldName(SystemNumber, fill.otherTable, fill.fillField));
            setFillValue(fillColumns[1], DM->GetFieldName(SystemNumber, TableNumber, fill.currentRelation));
            setFillValue(fillColumns[3], DM->GetFieldName(SystemNumber, fill.otherTable, fill.otherRelation));
        } else {
            setText(SelfRelation_ComboBox, DM->GetFieldName(SystemNumber, TableNumber, fill.relationField));
        }
        break;
    }
    case Condition::Range:
        Min_SpinEdit->setValue(settings.range.minimum);
        Max_SpinEdit->setValue(settings.range.maximum);
        break;
    case Condition::Match:
        setText(MatchTableName_ComboBox, DM->GetTableName(settings.match.table));
        MatchTableName_ComboBoxChange();
        setText(MatchRelationField_ComboBox,
                DM->GetFieldName(SystemNumber, settings.match.table, settings.match.relationField));
        setText(MatchField_ComboBox, DM->GetFieldName(SystemNumber, settings.match.table, settings.match.matchField));
        (settings.match.replaceMode == 1 ? MatchFF_RadioButton : ReplaceField_RadioButton)->setChecked(true);
        break;
    case Condition::Lock:
        setText(DMCondition_ComboBox, settings.lock.condition);
        // A yes/no member takes its value from a list and other members from a free edit;
        // settingsOfControls makes the same choice, so both must test memberIsYesNo. A value
        // missing from the list leaves nothing selected.
        if (memberIsYesNo())
            DMValue_ComboBox->setCurrentIndex(DMValue_ComboBox->findText(settings.lock.value));
        else
            DMValue_MaskEdit->setText(settings.lock.value);
        break;
    }
}

// Reads the controls of all the conditions, ticked or not, and turns names back into numbers.
// Values of a condition that is off do no harm, because WorkingCopy::Write looks at each "on" flag
// and clears the columns instead of storing them.
ConditionSettings ConditionDialog::settingsOfControls() const
{
    using namespace ConstModule;
    ConditionSettings settings;
    // The values are matched to the members by position: on, step, first number, and so on. The
    // step comes before the first number, so swapping the two spin boxes would compile and
    // silently exchange them.
    settings.numbering = {AutoNo_CheckBox->isChecked(), Inc_SpinEdit->value(), Start_SpinEdit->value(),
                          InsertZero_CheckBox->isChecked(), TwoPart_CheckBox->isChecked(),
                          BeforeAutoNo_CheckBox->isChecked(), BeforeAutoNo_SpinEdit->value()};

    auto &enumeration = settings.enumeration;
    enumeration.on = Enumerate_CheckBox->isChecked();
    // With neither of the two table buttons checked the source is List, the same fallback that
    // loading a row uses.
    enumeration.source = EnumOther_RadioButton->isChecked()   ? EnumerationSource::Table
                         : MemoTable_RadioButton->isChecked() ? EnumerationSource::FieldTable
                                                              : EnumerationSource::List;
    for (int i = 0; i < Enum_ListBox->count(); ++i)
        enumeration.list << Enum_ListBox->item(i)->text();
    enumeration.table = DM->GetTableNumber(EnumOther_ComboBox->currentText(), SystemNumber);
    // The field is looked up within the table found on the line before, so the table number has to
    // be set first. The other table and field pairs below rely on the same order.
    enumeration.field = DM->GetFieldNumber(SystemNumber, enumeration.table, EnumField_ComboBox->currentText());
    const QString fieldTable = MemoTable_ComboBox->currentText();
    enumeration.fieldTable = DM->GetFieldTableNumber(fieldTable);
    const int owner = DM->GetFieldTableOwner(fieldTable, SystemNumber);
    // Only the part after "@" is looked up, so "A@B" gives "B". For an entry without "@", indexOf
    // returns -1, the start becomes 0 and the whole text is used.
    enumeration.subField =
        DM->GetSubFieldNumber(SystemNumber, owner, DM->GetFieldTableColumn(SystemNumber, owner, enumeration.fieldTable),
                              subFieldOf(EnumMemoTableField_ComboBox->currentText()));
    // The condition is rebuilt from the names in the edit, the reverse of the conversion used to
    // show it, and not taken from conditionText.
    enumeration.condition = DM->NamesToNumbers(Condition_Edit->text(), TableNumber);

    auto &autoInsert = settings.autoInsert;
    autoInsert.on = AutoInput_CheckBox->isChecked();
    autoInsert.table = DM->GetTableNumber(InputSTable_ComboBox->currentText(), SystemNumber);
    autoInsert.field = DM->GetFieldNumber(SystemNumber, autoInsert.table, InputSField_ComboBox->currentText());
    autoInsert.noDuplicates = InputUpdate_CheckBox->isChecked();

    auto &fill = settings.fill;
    fill.on = AutoFill_CheckBox->isChecked();
    fill.fromOtherTable = OtherFill_RadioButton->isChecked();
    fill.otherTable = DM->GetTableNumber(OtherRelation_ComboBox->currentText(), SystemNumber);
    // The first fillValue call also posts a cell edit still open in the grid, so the following
    // reads see it too.
    fill.fillField = DM->GetFieldNumber(SystemNumber, fill.otherTable, fillValue(fillColumns[0]));
    fill.currentRelation = DM->GetFieldNumber(SystemNumber, TableNumber, fillValue(fillColumns[1]));
    fill.otherRelation = DM->GetFieldNumber(SystemNumber, fill.otherTable, fillValue(fillColumns[3]));
    fill.relationField = DM->GetFieldNumber(SystemNumber, TableNumber, SelfRelation_ComboBox->currentText());

    settings.range = {Range_CheckBox->isChecked(), Min_SpinEdit->value(), Max_SpinEdit->value()};
    auto &match = settings.match;
    match.on = FieldMatch_CheckBox->isChecked();
    match.table = DM->GetTableNumber(MatchTableName_ComboBox->currentText(), SystemNumber);
    match.relationField = DM->GetFieldNumber(SystemNumber, match.table, MatchRelationField_ComboBox->currentText());
    match.matchField = DM->GetFieldNumber(SystemNumber, match.table, MatchField_ComboBox->currentText());
    // Mode 1 is one button and any other stored mode shows as the other button, so a mode of 2
    // would be written back as 0.
    match.replaceMode = MatchFF_RadioButton->isChecked() ? 1 : 0;
    settings.lock = {DMReord_CheckBox->isChecked(), DMCondition_ComboBox->currentText(),
                     memberIsYesNo() ? DMValue_ComboBox->currentText() : DMValue_MaskEdit->text()};
    settings.denyShow = DenyShow_CheckBox->isChecked();
    settings.denyReadWrite = DenyReadWrite_CheckBox->isChecked();
    settings.denyRepeat = DenyRepeat_CheckBox->isChecked();
    return settings;
}

// Writes to the working table only; the stored rows change on OK. The controls must still belong
// to currentMember, so call this before switching to another member.
void ConditionDialog::SaveFieldCondition() { copy.Write(currentMember, settingsOfControls()); }

// Fills the lists that stay the same for all members. The entries are appended to the boxes, so a
// second call would list every table twice.
void ConditionDialog::FillConditionLists(const QStringList &fieldTables)
{
    using namespace ConstModule;
    QStringList tables;
    for (const metadata::NumberedName &table :
         metadata::numberedNames(DataConn,
                                 QStringLiteral("select [TableNumber], [TableName] from [TableName] where "
                                                "[SystemNumber] = ?"),
                                 {SystemNumber}))
        tables << table.name;
    EnumOther_ComboBox->addItems(tables);
    MemoTable_ComboBox->addItems(fieldTables);
    MatchTableName_ComboBox->addItems(tables);
    // These two depend on the chosen match table, so they start empty.
    MatchRelationField_ComboBox->clear();
    MatchField_ComboBox->clear();
    DMCondition_ComboBox->addItems({QStringLiteral("="), QStringLiteral("包含")});
    InputSTable_ComboBox->addItems(tables);
    // Qt selects the first entry when items are added to an empty box that is not editable. Index
    // -1 undoes that, so an untouched box does not read as a choice.
    for (QComboBox *box : {EnumOther_ComboBox, MemoTable_ComboBox, MatchTableName_ComboBox, DMCondition_ComboBox,
                           InputSTable_ComboBox})
        box->setCurrentIndex(-1);
}

// Builds the one-row table in which the user enters the fill relation. It must run before
// fillValue or setFillValue, which both use fillData.
void ConditionDialog::BuildFillGrid()
{
    const bool wide = variant == Variant::SubFields;
    // The sizes limit the text length of the four columns, in the order of fillColumns.
    const int sizes[] = {wide ? 20 : 12, wide ? 20 : 15, wide ? 10 : 8, wide ? 20 : 15};
    std::vector<db::FieldDef> definitions;
    for (int i = 0; i < 4; ++i)
        definitions.push_back({fillColumns[i], db::FieldKind::String, sizes[i]});
    fillData = ConstModule::DM->CreateMemDataSet(definitions);
    // The data source gets a plain pointer, so fillData has to stay alive for as long as the grid
    // shows it.
    fillSource.setDataSet(fillData.get());
    TDBGridTnColumns &columns = OtherRelation_DBGridPro->Columns();
    columns.Clear();
    for (const QString &name : fillColumns)
        columns.Add().SetFieldName(name);
    OtherRelation_DBGridPro->SetDataSource(&fillSource);
    // The only row is made here with the operator already filled in. It stays the current row, so
    // later reads and writes need no positioning.
    fillData->append();
    fillData->fieldByName(fillColumns[2]).setAsString(QStringLiteral("="));
    fillData->post();
    const QStringList names = FieldNames(ConstModule::TableNumber);
    if (names.isEmpty())
        return;
    // Columns were added in fillColumns order, so 0 and 1 are the fill field and the current
    // table's relation field. With no field names the lists are left alone.
    columns[0].GetPickList() = names;
    columns[1].GetPickList() = names;
    SelfRelation_ComboBox->addItems(names);
    SelfRelation_ComboBox->setCurrentIndex(-1);
}

QString ConditionDialog::fillValue(const QString &column) const
{
    // A value typed into the grid may still be pending in the row. Posting it first completes the
    // edit; posting outside the Edit and Insert states is avoided by the test.
    if (fillData->state() == db::DataSetState::Edit || fillData->state() == db::DataSetState::Insert)
        fillData->post();
    return fillData->fieldByName(column).asString();
}

// Each call opens and posts its own edit, so no row is left in edit state between calls.
void ConditionDialog::setFillValue(const QString &column, const QString &value)
{
    fillData->edit();
    fillData->fieldByName(column).setAsString(value);
    fillData->post();
}

// Runs the browse query again and rebuilds the grid's columns, so it can be called each time the
// user changes pages.
void ConditionDialog::FillBrowseGrid()
{
    browseData = std::make_unique<db::Query>(ConstModule::DataConn);
    browseData->setSQL(BrowseStatement());
    // The placeholders are filled by position, system number first and table number second.
    browseData->parameters().add(ConstModule::SystemNumber).add(ConstModule::TableNumber);
    browseData->open();
    browseSource.setDataSet(browseData.get());
    InputCondition_DBGridTn->SetDataSource(&browseSource);
    TDBGridTnColumns &columns = InputCondition_DBGridTn->Columns();
    // Without this, each refresh would append the same columns once more.
    columns.Clear();
    const auto add = [&](const QString &field, const QString &title, bool yesNo) {
        TColumnTn &column = columns.Add();
        column.SetFieldName(field);
        column.Title().SetCaption(title);
        column.Title().SetAlignment(Qt::AlignCenter);
        column.SetWidth(90);
        column.SetCheckBox(yesNo);
    };
    // The name column is found by its position in the result, so BrowseStatement has to select it
    // first; the others are found by field name.
    add(browseData->field(0).name(), QStringLiteral("字段名称"), false);
    for (const BrowseColumn &column : browseColumns)
        add(QString::fromUtf16(column.field), QString::fromUtf16(column.title), column.yesNo);
    InputCondition_DBGridTn->viewport()->update();
}

// Returns false and leaves the labels untouched when the table has no such column. The names are
// compared with case, and the table is looked up through DbfConn, not through the connection that
// holds the conditions.
bool ConditionDialog::ShowColumnAttributes(const QString &tableName, const QString &columnName, const QString &title)
{
    for (const db::ColumnInfo &column : db::Connection(ConstModule::DbfConn).columns(tableName)) {
        if (column.name != columnName)
            continue;
        const ColumnAttributes attributes = AttributesOf(column);
        TableName_Label->setText(QStringLiteral("当前表：") + tableName);
        FieldName_Label->setText(QStringLiteral("字段名称：") + columnName);
        FieldTitle_Label->setText(QStringLiteral("字段标题：") + title);
        FieldType_Label->setText(QStringLiteral("字段类型：") + attributes.type);
        FieldWidth_Label->setText(QStringLiteral("字段宽度：") + QString::number(attributes.width));
        FieldDecimal_Label->setText(QStringLiteral("小数：") + QString::number(attributes.decimals));
        return true;
    }
    return false;
}

// Removes the previous member's entries. The lists of the boxes are kept; only the selection and
// the edit text go.
void ConditionDialog::ClearMemberTexts()
{
    Enum_ListBox->clear();
    for (QComboBox *box : {EnumOther_ComboBox, EnumField_ComboBox, MemoTable_ComboBox, EnumMemoTableField_ComboBox,
                           SelfRelation_ComboBox, OtherRelation_ComboBox}) {
        box->setCurrentIndex(-1);
        // Resetting the index alone is not enough for an editable box that holds text typed by the
        // user.
        box->setEditText(QString());
    }
    Condition_Edit->clear();
    conditionText.clear();
}

// Warns and returns false when the match settings cannot be saved; a member without a match passes
// at once.
bool ConditionDialog::CheckMatchNames()
{
    using namespace ConstModule;
    if (!FieldMatch_CheckBox->isChecked())
        return true;
    const QString member = Selector()->currentText();
    const int table = DM->GetTableNumber(MatchTableName_ComboBox->currentText(), SystemNumber);
    // A number of 0 means the name was not found. The table is tested first, so no field is looked
    // up in a table that does not exist.
    if (table == 0 || DM->GetFieldNumber(SystemNumber, table, MatchRelationField_ComboBox->currentText()) == 0 ||
        DM->GetFieldNumber(SystemNumber, table, MatchField_ComboBox->currentText()) == 0) {
        Warn(QStringLiteral("字段“") + member + QStringLiteral("”的匹配表、关联字段或匹配字段不存在，请检查！"));
        return false;
    }
    // The count leaves out the current member, whose own match is the one being added: with 8
    // others it becomes the ninth and passes, with 9 others it would be the tenth and is refused.
    // The limit applies to table fields only.
    if (variant == Variant::TableFields && copy.OtherMatches(currentMember) >= mostMatchFields) {
        Warn(QStringLiteral("字段“") + member + QStringLiteral("”：一个表最多只能设置9个匹配字段，请检查！"));
        return false;
    }
    return true;
}

void ConditionDialog::PageControl1Change()
{
    // Without a working table there is nothing to write to or browse, so the page change does
    // nothing more.
    if (!copy.HasWorkingTable())
        return;
    // Saving comes first, so the query behind the grid runs after the current edits are written.
    SaveFieldCondition();
    FillBrowseGrid();
}

void ConditionDialog::OK_ButtonClick()
{
    // Both checks run before anything is written. If either fails, the dialog stays open with the
    // controls as they are.
    if (!CheckConditionFields() || !CheckMatchNames())
        return;
    // The current member exists only in the controls until this call; without it Save would copy
    // its older working row.
    SaveFieldCondition();
    copy.Save();
    // OK and Cancel both close with reject(), so the dialog's result code does not tell a caller
    // whether conditions were saved.
    reject();
}

// The stored rows stay as they were. Edits already in the working table remain there until the
// next CopyIn deletes them.
void ConditionDialog::Cancel_ButtonClick() { reject(); }

void ConditionDialog::Condition_BitBtnClick()
{
    using namespace ConstModule;
    const int owner = DM->GetFieldTableOwner(MemoTable_ComboBox->currentText(), SystemNumber);
    auto *dialog = new TForm_MemoTable_Condition(conditionText, owner, TableNumber, this);
    // The condition is replaced only when the dialog is accepted. It is read after execModal
    // returns, so the dialog object must still exist then.
    if (ui::execModal(*dialog) == QDialog::Accepted)
        conditionText = dialog->StoredCondition();
    // This runs after a cancel as well, so the edit again shows the condition held in
    // conditionText.
    Condition_Edit->setText(DM->NumbersToNames(conditionText, TableNumber));
}

} // namespace inputcond
