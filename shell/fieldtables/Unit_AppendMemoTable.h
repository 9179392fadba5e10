// The sub-field dialog of the field-table designer: the name, kind, width
// and decimals of a new sub-field (Unit_Initialize::OperationMode 3) or of
// the designer's selected row (mode 4).
//
// The kind is picked from the list, never typed; picking one sets the
// width and decimals boxes as the kind has them (FieldTableKinds.h). 确定
// takes the sub-field only when CheckSubField lets it pass, otherwise the
// dialog stays open with the faulty box focused: a new sub-field becomes
// a pending record and a list row of the designer, a changed one updates
// its record (Unit_AppendMemoTable::EditedFieldIndex) and its row. 取消
// changes nothing.
#pragma once

#include "shell/OpeningDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TForm_MemoTableSetup;

namespace Unit_AppendMemoTable {
// The pending record the dialog changes in mode 4.
extern int EditedFieldIndex;
}

class TForm_AppendMemoTable : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_AppendMemoTable(TForm_MemoTableSetup &designer);

    // Caption and kinds for the mode; in mode 4 the selected row's values.
    void FormActivate() override;
    // The user picked a kind.
    void FieldType_ComboBoxChange();
    void Ok_ButtonClick();
    // Shows the first refusal and focuses its box; true when there is none.
    bool CheckFieldName();

    QLineEdit *Field_Edit;
    QComboBox *FieldType_ComboBox;
    QSpinBox *Length_SpinEdit;
    QSpinBox *Digital_SpinEdit;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

protected:
    // FieldType_ComboBoxKeyPress: typed characters never reach the kind list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int chosenKind() const;
    void enableBoxesFor(int kind);
    void addSubField();
    void changeSubField();

    TForm_MemoTableSetup &designer;
};
