// The dialog that sets the input conditions of the current data table's
// fields (caption 设置录入条件): one field at a time, chosen in the field
// selector, over the working copy TableInputCur (ConditionDialog.h).
//
// The current field is the one the selector names; leaving it writes its
// working row, and a text that names no field leaves the current field
// number 0, so nothing is written for it.
#pragma once

#include "inputcond/ConditionDialog.h"

namespace inputcond {

class TForm_InputCondition : public ConditionDialog {
    Q_OBJECT

public:
    explicit TForm_InputCondition(QWidget *parent);

    // Steps 1 to 9 of the set-up: pages, fields, copy-in, lists, grids,
    // and the first field loaded, written and loaded again.
    void FormActivate() override;
    void ShowFieldAttributes(const QString &fieldName);
    void Field_ComboBoxChange();
    void Field_ComboBoxEnter();
    bool CheckConditionFields() override;

    QComboBox *Field_ComboBox;

protected:
    QComboBox *Selector() const override { return Field_ComboBox; }
    db::FieldKind MemberKind(const QString &name) const override;
    QString BrowseStatement() const override;
};

} // namespace inputcond
