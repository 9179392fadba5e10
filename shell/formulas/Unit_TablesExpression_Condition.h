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
#include "shell/query/ConditionBuilderForm.h"

class QLabel;
class TForm_TablesExpression_Manager;
class TForm_Tablinum;

class TForm_TablesExpression_Condition : public ConditionBuilderForm {
    Q_OBJECT

public:
    // For the formula selected in the manager's list.
    explicit TForm_TablesExpression_Condition(TForm_TablesExpression_Manager *manager);

    void FormActivate() override;
    // Sets the value and comparison boxes up for the chosen field; a name
    // that is no entry of the list changes nothing.
    void Field_ComboBoxChange() override;
    // Adds a comparison (field mode) or a symbol (symbol mode) at the
    // memo's caret; an entry that names no field raises the field-not-found
    // error and adds nothing.
    void Append_ButtonClick() override;
    // 清除: empties the memo.
    void Modify_ButtonClick() override;
    void Ok_ButtonClick() override;

    // The index in the formula list of the formula whose condition this is.
    int FormulaIndex = -1;

    QLabel *Label_Caption;

private:
    // The chosen entry's kind; the field-not-found error when it names none.
    db::FieldCategory chosenKind() const;

    TForm_TablesExpression_Manager &manager;
    TForm_Tablinum &window;
};
