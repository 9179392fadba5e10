// The rule dialog of the cascade-rule list: one rule's master value field,
// detail table and target field, and its kind. It adds a row to the list
// (mode 0) or changes the list's current row (mode 1); only the list's 确定
// writes to the store.
//
// Promises: the detail tables offered are those the master already has key
// pairs with (a cascade needs a key to find its rows); the kind is chosen
// from the three kinds only and the two result texts follow it, so every
// rule the dialog makes has texts that name its kind. An empty kind keeps
// the dialog open. 取消 leaves the list as it was.
#pragma once

#include "shell/OpeningDialog.h"

#include "platform/db/Query.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm_TablesUpdate;

class TForm_TablesUpdateSetup : public OpeningDialog {
    Q_OBJECT

public:
    // The list's EditMode says whether the dialog adds or changes a rule.
    explicit TForm_TablesUpdateSetup(TForm_TablesUpdate &list);

    void FormActivate() override;
    void DetailTable_ComboBoxChange();
    void DataUpdateType_ComboBoxChange();
    void OK_ButtonClick();
    void Cancel_ButtonClick();

    QLabel *MasterTable_Label;
    QComboBox *MasterField_ComboBox;
    QComboBox *DetailTable_ComboBox;
    QComboBox *DetailField_ComboBox;
    QComboBox *DataUpdateType_ComboBox;
    QGroupBox *GroupBox1;
    QLineEdit *ModifyResult_Edit;
    QGroupBox *GroupBox2;
    QLineEdit *DeleteResult_Edit;
    QPushButton *OK_Button;
    QPushButton *Cancel_Button;
    db::Query ADOQuery1;

private:
    // The Field_Name of the table's fields by FieldOrder.
    QStringList fieldNames(int tableNumber);
    QString currentRowText(int column) const;

    TForm_TablesUpdate *list;
};
