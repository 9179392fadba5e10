// The replace dialog "替换": writes a value into a field of the grid's
// current row, of one found row, or of every row the grid shows. The main
// window gives it the data set its grid shows, the table's updatable query
// and the name of the row-key field, and which fields the user may change.
//
// Promises:
// - The field box lists only fields of the target that the caller lets the
//   user change; every write goes through the target data set, so its
//   changes wait in its batch like any edit of the grid. The search copy
//   (Adoselect) is only searched, never written: it shares the rows.
// - "完全替换" reads the replacement once, before it asks; one the field
//   cannot hold is refused with one message and nothing is written. The
//   target's controls are held back while it writes and always released.
// - It frees itself when it closes.
#pragma once

#include "platform/db/DataSet.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_Replace : public QDialog {
    Q_OBJECT

public:
    // Whether the user may write the target's field of that name.
    using FieldFilter = std::function<bool(const db::Field &)>;

    TForm_Replace(QWidget *parent, db::DataSet &targetDataSet, const db::DataSet &sourceQuery,
                  const QString &keyFieldName, const FieldFilter &mayReplace);
    ~TForm_Replace() override;

    QComboBox *FieldName_ComboBox;
    QLineEdit *Find_Edit;
    QLineEdit *Replace_Edit;
    QCheckBox *AllChar_CheckBox;
    QCheckBox *UpperLower_CheckBox;
    QCheckBox *NoInputValue_CheckBox;
    QPushButton *Find_Button;
    QPushButton *Replace_Button;
    QPushButton *AllReplace_Button;
    QPushButton *Cancel_Button;
    std::unique_ptr<db::DataSet> Adoselect;

    void Find_EditChange();
    void AllChar_CheckBoxClick();
    void UpperLower_CheckBoxClick();
    // Checked: the current row is replaced, no find text is asked for.
    void NoInputValue_CheckBoxClick();
    void Find_ButtonClick();
    void Replace_ButtonClick();
    void AllReplace_ButtonClick();
    void SetFindFilter();
    // True when no find value is needed or one is given; otherwise tells
    // the user and puts the focus into the find text.
    bool CheckFindValue();

private:
    void filterWhenBothGiven();
    db::Field &chosenField() const;

    db::DataSet *TargetDataSet;
    QString KeyFieldName;
};

extern TForm_Replace *Form_Replace;
