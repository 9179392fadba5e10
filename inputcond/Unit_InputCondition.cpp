// The table-field input-condition dialog; see Unit_InputCondition.h.
#include "inputcond/Unit_InputCondition.h"

#include "inputcond/ConstModule.h"
#include "platform/db/DataSet.h"
#include "platform/ui/CommandDispatcher.h"
#include "store/MetadataQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace inputcond {
// Edits the input conditions of table fields, one at a time, through a selector placed above the
// shared condition pages. The constructor only builds and connects the selector; FormActivate must
// then run once to fill it, copy the stored rows into the working table and load the first field.
// After that, each change of the selector saves the controls to the old field's working row,
// resolves the new name and loads its row. The inherited currentMember says which row the controls
// belong to, so it may change only after the save.
TForm_InputCondition::TForm_InputCondition(QWidget *parent)
    : ConditionDialog(Variant::TableFields, WorkingCopy::OfTableFields(), parent),
      Field_ComboBox(new QComboBox(Setup_TabSheet))
{
    setObjectName(QStringLiteral("Form_InputCondition"));
    setWindowTitle(QStringLiteral("设置录入条件"));
    Field_ComboBox->setObjectName(QStringLiteral("Field_ComboBox"));
    Field_ComboBox->setEditable(true);
    Field_ComboBox->setInsertPolicy(QComboBox::NoInsert);
    auto *setup = static_cast<QGridLayout *>(Setup_TabSheet->layout());
    auto *prompt = new QLabel(QStringLiteral("请选择需要设置当前的字段"), Setup_TabSheet);
    auto *selector = new QHBoxLayout;
    selector->addWidget(prompt);
    selector->addWidget(Field_ComboBox, 1);
    setup->addLayout(selector, 0, 0, 1, 2);
    connect(Field_ComboBox, &QComboBox::textActivated, this, ui::guarded([this] { Field_ComboBoxChange(); }));
    connect(Field_ComboBox->lineEdit(), &QLineEdit::textEdited, this, ui::guarded([this] { Field_ComboBoxChange(); }));
    WatchEntering(Field_ComboBox, [this] { Field_ComboBoxEnter(); });
}

void TForm_InputCondition::FormActivate()
{
    using namespace ConstModule;
    // The order matters from here on: the selector gives the first field, the copy-in gives the
    // working rows, and only then can those rows be listed and loaded.
    DisableConditionPages();
    for (const metadata::NumberedName &field :
         metadata::numberedNames(DataConn,
                                 QStringLiteral("select [FieldNumber], [Field_Name] from [TableField] where "
                                                "[SystemNumber] = ? and [TableNumber] = ? order by [FieldOrder]"),
                                 {SystemNumber, TableNumber}))
        Field_ComboBox->addItem(field.name);
    if (Field_ComboBox->count() > 0) {
        Field_ComboBox->setCurrentIndex(0);
        ShowFieldAttributes(Field_ComboBox->currentText());
    } else {
        Field_ComboBox->setCurrentIndex(-1);
    }
    // Must come before the browse grid and the first load, since BrowseStatement and
    // LoadFieldCondition depend on the working rows.
    CopyConditionsToWork();
    QStringList fieldTables;
    for (const metadata::NumberedName &fieldTable :
         metadata::numberedNames(DataConn,
                                 QStringLiteral("select [MemoTableNumber], [MemoTableName] from [MemoTableName] "
                                                "where [SystemNumber] = ?"),
                                 {SystemNumber}))
        fieldTables << fieldTable.name;
    FillConditionLists(fieldTables);
    FillBrowseGrid();
    BuildFillGrid();
    // The change handler called next starts by saving, so the controls must already hold the first
    // field's stored conditions. Without this load, the set-up would write the controls' initial
    // state over that field's working row.
    LoadFieldCondition(currentMember);
    Field_ComboBoxChange();
}

void TForm_InputCondition::ShowFieldAttributes(const QString &fieldName)
{
    using namespace ConstModule;
    const int number = DM->GetFieldNumber(SystemNumber, TableNumber, fieldName);
    const db::Value title =
        metadata::firstValue(DataConn,
                             QStringLiteral("select [FieldTitle] from [TableField] where [SystemNumber] = ? and "
                                            "[TableNumber] = ? and [FieldNumber] = ?"),
                             {SystemNumber, TableNumber, number});
    // The current field moves only if the attributes could be shown; otherwise currentMember keeps
    // its value. A field without a title is shown under its name.
    if (ShowColumnAttributes(TableName, fieldName, db::isNull(title) ? fieldName : title.toString()))
        currentMember = number;
}

void TForm_InputCondition::Field_ComboBoxChange()
{
    using namespace ConstModule;
    // Has to stay first, while currentMember still names the field being left. If the number were
    // resolved earlier, field 4's settings would be written to field 5's row on a change from 4 to
    // 5.
    SaveFieldCondition();
    ClearMemberTexts();
    // Runs for each typed character as well as for a choice from the list, so a half-typed name
    // arrives here too and gives 0 until it matches a field.
    currentMember = DM->GetFieldNumber(SystemNumber, TableNumber, Field_ComboBox->currentText());
    ShowFieldAttributes(Field_ComboBox->currentText());
    LoadFieldCondition(currentMember);
}

// The result is dropped, so entering the selector can bring up a warning but does not keep the
// user from going on to another field.
void TForm_InputCondition::Field_ComboBoxEnter() { CheckConditionFields(); }

bool TForm_InputCondition::CheckConditionFields()
{
    // The first part's length matters only when numbering is on and has two parts, so a 0 left in
    // the spin box is accepted in the other cases.
    if (AutoNo_CheckBox->isChecked() && TwoPart_CheckBox->isChecked() && BeforeAutoNo_SpinEdit->value() == 0) {
        Warn(QStringLiteral("编号由两个部分组成时，栏目前半部分不可为零！"));
        BeforeAutoNo_SpinEdit->setFocus();
        return false;
    }
    // Without a match there is nothing to compare and the check passes at once. The text handed
    // over closes one quotation and opens the next before the table name, so the message around it
    // has to supply the outer marks.
    return !FieldMatch_CheckBox->isChecked() || CheckMatchClashes(*Field_ComboBox, QStringLiteral("”与当前表“") + ConstModule::TableName);
}

db::FieldKind TForm_InputCondition::MemberKind(const QString &name) const
{
    // The kind is read from the grid's data set, not from the metadata store. A missing data set
    // or a column it does not have gives Unknown.
    const db::Field *field = ConstModule::TableData ? ConstModule::TableData->findField(name) : nullptr;
    return field ? field->kind() : db::FieldKind::Unknown;
}

QString TForm_InputCondition::BrowseStatement() const
{
    // The placeholders take the system and then the table number. The sub-field dialog's statement
    // gives the same ten columns in the same order, name first, so a column changed here must be
    // changed there too.
    return QStringLiteral(
        "select distinct f.[Field_Name], c.[IsAutoNo], c.[IsEnum], c.[IsFill], c.[IsRange], c.[MaxValue], "
        "c.[MinValue], c.[DMRecord], c.[DenyShow], c.[DenyRepeat] from [TableInputCur] c, [TableField] f where "
        "c.[SystemNumber] = f.[SystemNumber] and c.[TableNumber] = f.[TableNumber] and "
        "c.[FieldNumber] = f.[FieldNumber] and c.[SystemNumber] = ? and c.[TableNumber] = ?");
}

} // namespace inputcond
