// The field-table input-condition dialog; see Unit_MemoTableInputCondition.h.
#include "inputcond/Unit_MemoTableInputCondition.h"

#include "inputcond/ConstModule.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/ui/CommandDispatcher.h"
#include "store/MetadataQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace inputcond {
// Edits the input conditions of the sub-fields of one field table, the one held in the column
// ConstModule::FieldNumber of the current table. The constructor builds the group with the table
// names and the sub-field selector; FormActivate then looks up the field table, lists its
// sub-fields, fills the working table and loads the first sub-field. Each later change of the
// selector saves the old sub-field, finds the new number and loads it. The inherited currentMember
// names the row the controls belong to, and fieldTableName is kept for the attribute display and
// the clash message.
TForm_MemoTableInputCondition::TForm_MemoTableInputCondition(QWidget *parent)
    : ConditionDialog(Variant::SubFields, WorkingCopy::OfSubFields(), parent)
{
    setObjectName(QStringLiteral("Form_MemoTableInputCondition"));
    setWindowTitle(QStringLiteral("设置字段表录入条件"));
    auto *group = new QGroupBox(QStringLiteral("字段表属性"), Setup_TabSheet);
    group->setObjectName(QStringLiteral("MemoTable_GroupBox"));
    Table_Label = new QLabel(group);
    Table_Label->setObjectName(QStringLiteral("Table_Label"));
    MemoTableName_Label = new QLabel(group);
    MemoTableName_Label->setObjectName(QStringLiteral("MemoTableName_Label"));
    SubField_ComboBox = new QComboBox(group);
    SubField_ComboBox->setObjectName(QStringLiteral("SubField_ComboBox"));
    SubField_ComboBox->setEditable(true);
    SubField_ComboBox->setInsertPolicy(QComboBox::NoInsert);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("当前表"), Table_Label);
    form->addRow(QStringLiteral("字段表"), MemoTableName_Label);
    form->addRow(QStringLiteral("子字段"), SubField_ComboBox);
    static_cast<QGridLayout *>(Setup_TabSheet->layout())->addWidget(group, 0, 0, 1, 2);
    connect(SubField_ComboBox, &QComboBox::textActivated, this, ui::guarded([this] { SubField_ComboBoxChange(); }));
    connect(SubField_ComboBox->lineEdit(), &QLineEdit::textEdited, this,
            ui::guarded([this] { SubField_ComboBoxChange(); }));
    WatchEntering(SubField_ComboBox, [this] { SubField_ComboBoxEnter(); });
}

void TForm_MemoTableInputCondition::FormActivate()
{
    using namespace ConstModule;
    DisableConditionPages();
    Table_Label->setText(TableName);
    // Both queries below bind these three values by position, so their conditions must keep the
    // order system, table, field.
    const db::Parameters column{SystemNumber, TableNumber, FieldNumber};
    // Must be set before the first ShowFieldAttributes, which hands this name on to find the
    // sub-field's column.
    fieldTableName = metadata::firstValue(DataConn,
                                          QStringLiteral("select [MemoTableName] from [MemoTableName] where "
                                                         "[SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ?"),
                                          column)
                         .toString();
    MemoTableName_Label->setText(fieldTableName);
    for (const metadata::NumberedName &subField :
         metadata::numberedNames(DataConn,
                                 QStringLiteral("select [MemoTableFieldNumber], [MemoTableFieldName] from "
                                                "[MemoTableField] where [SystemNumber] = ? and [TableNumber] = ? and "
                                                "[FieldNumber] = ? order by [MFieldOrder]"),
                                 column))
        SubField_ComboBox->addItem(subField.name);
    if (SubField_ComboBox->count() > 0) {
        SubField_ComboBox->setCurrentIndex(0);
        ShowFieldAttributes(SubField_ComboBox->currentText());
        // ShowFieldAttributes does not set the current member in this dialog, so the number is
        // looked up here. Without it, the load at the end of the set-up would not be for the
        // sub-field the selector shows.
        currentMember = FindSubFieldNumber(FieldNumber, SubField_ComboBox->currentText());
    } else {
        SubField_ComboBox->setCurrentIndex(-1);
    }
    // Fills the working rows that the browse grid and the load below depend on, so it cannot move
    // behind them.
    CopyConditionsToWork();
    QStringList fieldTables;
    for (const std::vector<db::Value> &row :
         db::Connection(DataConn)
             .query(QStringLiteral("select [MemoTableName], [TableNumber], [FieldNumber] from [MemoTableName] where "
                                   "[SystemNumber] = ?"),
                    {SystemNumber})
             .rows)
        if (row.at(1).toInt() != TableNumber || row.at(2).toInt() != FieldNumber)
            fieldTables << row.at(0).toString();
    FillConditionLists(fieldTables);
    FillBrowseGrid();
    BuildFillGrid();
    // The set-up ends with this load and does not go through the change handler, so no save
    // precedes it, unlike in the table-field dialog.
    LoadFieldCondition(currentMember);
}

void TForm_MemoTableInputCondition::ShowFieldAttributes(const QString &subFieldName)
{
    using namespace ConstModule;
    // The title is found by name, not by number, so this can run before currentMember has been
    // set. A sub-field without a title is shown under its name.
    const db::Value title = metadata::firstValue(
        DataConn,
        QStringLiteral("select [MFieldTitle] from [MemoTableField] where [SystemNumber] = ? and [TableNumber] = ? "
                       "and [FieldNumber] = ? and [MemoTableFieldName] = ?"),
        {SystemNumber, TableNumber, FieldNumber, subFieldName});
    ShowColumnAttributes(fieldTableName, subFieldName, db::isNull(title) ? subFieldName : title.toString());
}

// Sub-fields are numbered within their column, so the number returned identifies a sub-field only
// together with the system, table and field number used here. The column is an argument, while
// system and table come from the running call.
int TForm_MemoTableInputCondition::FindSubFieldNumber(int fieldNumber, const QString &subFieldName) const
{
    using namespace ConstModule;
    return metadata::firstValue(DataConn,
                                QStringLiteral("select [MemoTableFieldNumber] from [MemoTableField] where "
                                               "[SystemNumber] = ? and [TableNumber] = ? and [FieldNumber] = ? and "
                                               "[MemoTableFieldName] = ?"),
                                {SystemNumber, TableNumber, fieldNumber, subFieldName})
        .toInt();
}

void TForm_MemoTableInputCondition::SubField_ComboBoxChange()
{
    // Writes the controls to the sub-field being left, so it has to run before currentMember takes
    // the new number. In the other order, the old settings would land in the new sub-field's
    // working row.
    SaveFieldCondition();
    currentMember = FindSubFieldNumber(ConstModule::FieldNumber, SubField_ComboBox->currentText());
    ShowFieldAttributes(SubField_ComboBox->currentText());
    // Uses the number found above, not the selector's text, so the row loaded here is also the row
    // that the next change will save.
    LoadFieldCondition(currentMember);
}

// Only the warning matters here; the result is dropped and the selector can still be used.
void TForm_MemoTableInputCondition::SubField_ComboBoxEnter() { CheckConditionFields(); }

bool TForm_MemoTableInputCondition::CheckConditionFields()
{
    if (TwoPart_CheckBox->isChecked() && BeforeAutoNo_SpinEdit->value() == 0) {
        Warn(QStringLiteral("编号由两个部分组成时，栏目前半部分不可为零！"));
        return false;
    }
    // The clash test runs only for a sub-field with a match on. The text names the field table
    // where the table-field dialog names the data table.
    return !FieldMatch_CheckBox->isChecked() || CheckMatchClashes(*SubField_ComboBox, QStringLiteral("”与字段表“") + fieldTableName);
}

db::FieldKind TForm_MemoTableInputCondition::MemberKind(const QString &name) const
{
    // Looks in the field table's own rows, not in the grid of the data table. The data set is null
    // when the call record brought none, and the kind is then Unknown, as it is for a name without
    // a column.
    const db::Field *field = ConstModule::FieldTableData ? ConstModule::FieldTableData->findField(name) : nullptr;
    return field ? field->kind() : db::FieldKind::Unknown;
}

QString TForm_MemoTableInputCondition::BrowseStatement() const
{
    // The join needs all four key columns, because sub-field numbers repeat between columns. If
    // columns 4 and 7 both have a sub-field 1, a join without FieldNumber would list each working
    // row under both names. A working row whose sub-field is no longer in MemoTableField does not
    // appear.
    return QStringLiteral(
        "select distinct f.[MemoTableFieldName], c.[IsAutoNo], c.[IsEnum], c.[IsFill], c.[IsRange], c.[MaxValue], "
        "c.[MinValue], c.[DMRecord], c.[DenyShow], c.[DenyRepeat] from [MemoTableInputCur] c, [MemoTableField] f "
        "where c.[SystemNumber] = f.[SystemNumber] and c.[TableNumber] = f.[TableNumber] and "
        "c.[FieldNumber] = f.[FieldNumber] and c.[MemoTableFieldNumber] = f.[MemoTableFieldNumber] and "
        "c.[SystemNumber] = ? and c.[TableNumber] = ?");
}

} // namespace inputcond
