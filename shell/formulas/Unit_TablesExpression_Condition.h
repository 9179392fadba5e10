// The calculation condition of a formula, "数据计算条件": built one
// comparison or symbol at a time in the condition builder's words, over
// the fields of the shown table and of the formula's table, and handed back
// into the formula manager's list.
//
// Promises:
// - The memo is the condition: each piece goes in at the memo's caret, and
//   the user may also type there.
// - 确定 keeps only a condition that compiles and evaluates on the grid's
//   current row in the reading the formula-list loader gives it
//   (condition::evaluableCondition), so what was checked is what runs;
//   anything else is refused with "查询条件语法错误，请检查！" and the
//   dialog stays open. An empty memo is no condition.
// - Nothing is stored here: the manager's 确定 stores the list.
#pragma once

#include "platform/db/FieldValue.h"
#include "shell/OpeningDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TForm_TablesExpression_Manager;
class TForm_Tablinum;
namespace ui {
class MaskEdit;
}

class TForm_TablesExpression_Condition : public OpeningDialog {
    Q_OBJECT

public:
    // For the formula selected in the manager's list.
    explicit TForm_TablesExpression_Condition(TForm_TablesExpression_Manager *manager);

    void FormActivate() override;
    void addField_RadioButtonClick();
    void AddQueto_RadioButtonClick();
    // Sets the value and comparison boxes up for the chosen field; a name
    // that is no entry of the list changes nothing.
    void Field_ComboBoxChange();
    void Format_ButtonClick();
    // Adds a comparison (field mode) or a symbol (symbol mode) at the
    // memo's caret; an entry that names no field raises the field-not-found
    // error and adds nothing.
    void Append_ButtonClick();
    // 清除: empties the memo.
    void Modify_ButtonClick();
    void Ok_ButtonClick();

    // The index in the formula list of the formula whose condition this is.
    int FormulaIndex = -1;

    QLabel *Label_Caption;
    QGroupBox *GroupBox1;
    QRadioButton *addField_RadioButton;
    QRadioButton *AddQueto_RadioButton;
    QGroupBox *GroupBox2;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QComboBox *Field_ComboBox;
    QComboBox *Condition_ComboBox;
    ui::MaskEdit *Content_MaskEdit;
    QComboBox *Content_ComboBox;
    QComboBox *Connect_ComboBox;
    QPushButton *Format_Button;
    QGroupBox *GroupBox3;
    QLabel *Label7;
    QComboBox *Queto_ComboBox;
    QLabel *Label1;
    QPlainTextEdit *Memo1;
    QPushButton *Append_Button;
    QPushButton *Modify_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    void layOut();
    // The chosen entry's kind; the field-not-found error when it names none.
    db::FieldCategory chosenKind() const;

    TForm_TablesExpression_Manager &manager;
    TForm_Tablinum &window;
};
