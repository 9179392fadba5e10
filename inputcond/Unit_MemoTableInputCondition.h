// The dialog that sets the input conditions of the sub-fields of one field
// table (caption 设置字段表录入条件): the twin of the table-field dialog over
// MemoTableInputCur, its rows keyed by the field-table column
// (ConstModule::FieldNumber) and the sub-field.
//
// Its differences: the sub-field list and the page 字段表属性 in place of the
// field selector; a sub-field's data type read from the field table's own
// data set; automatic insertion shown and combinable with one other
// condition; numbering's first number and step hidden; the save checks
// name the field table; the field table being edited is never offered as
// an enumeration source; the set-up does not write the first sub-field back.
#pragma once

#include "inputcond/ConditionDialog.h"

namespace inputcond {

class TForm_MemoTableInputCondition : public ConditionDialog {
    Q_OBJECT

public:
    explicit TForm_MemoTableInputCondition(QWidget *parent);

    void FormActivate() override;
    void ShowFieldAttributes(const QString &subFieldName);
    int FindSubFieldNumber(int fieldNumber, const QString &subFieldName) const;
    void SubField_ComboBoxChange();
    void SubField_ComboBoxEnter();
    bool CheckConditionFields() override;

    QLabel *Table_Label;
    QLabel *MemoTableName_Label;
    QComboBox *SubField_ComboBox;

protected:
    QComboBox *Selector() const override { return SubField_ComboBox; }
    db::FieldKind MemberKind(const QString &name) const override;
    QString BrowseStatement() const override;

private:
    QString fieldTableName;
};

} // namespace inputcond
