// The find dialog "查找": moves a grid to the rows whose field matches a
// text, first to last. The main window uses it on its table, the field-table
// editor on a field table; each gives the data set its grid shows, the
// updatable query of that table and the name of the row-key field.
//
// Promises: the dialog searches its own copy of the query's rows (Adoselect)
// and only moves the target's cursor; the target's filter and rows stay as
// they were. It writes nothing. It frees itself when it closes.
#pragma once

#include "platform/db/DataSet.h"

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_Find : public QDialog {
    Q_OBJECT

public:
    // The field box lists the target's fields and the search copy is made
    // from the source query, which must be open.
    TForm_Find(QWidget *parent, db::DataSet &targetDataSet, const db::DataSet &sourceQuery,
               const QString &keyFieldName);
    ~TForm_Find() override;

    QComboBox *FieldName_ComboBox;
    QLineEdit *Find_Edit;
    QCheckBox *AllChar_CheckBox;
    QCheckBox *UpperLower_CheckBox;
    QPushButton *FindFirst_Button;
    QPushButton *FindNext_Button;
    QPushButton *Cancel_Button;
    std::unique_ptr<db::DataSet> Adoselect;

    // Field or text changed: the two find buttons are usable only with both
    // given, and then the filter is set anew.
    void FieldName_ComboBoxChange();
    void Find_EditChange();
    void AllChar_CheckBoxClick();
    void UpperLower_CheckBoxClick();
    void FindFirst_ButtonClick();
    void FindNext_ButtonClick();
    void SetFindFilter();

private:
    bool bothGiven() const;
    void enableFindButtons();
    void filterWhenBothGiven();

    db::DataSet *TargetDataSet;
    QString KeyFieldName;
};

extern TForm_Find *Form_Find;
