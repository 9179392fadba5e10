// The combined-query dialog "综合查询": a condition over the columns of the
// shown table, built one comparison or symbol at a time (ConditionBuilder),
// which 确定 runs as the grid's new result.
//
// Promises: the memo is read-only and shows exactly the condition that
// runs; only the table's own fields can be chosen (a match table's value
// shown beside a match field names nothing the statement can reach); values
// are bound, never pasted; 确定 runs nothing for an empty condition or one
// whose brackets or quotes do not pair, and keeps the dialog open, with
// both texts, when the statement fails.
#pragma once

#include "formula/ConditionBuilder.h"
#include "shell/query/ConditionBuilderForm.h"

#include <QString>

class TForm_Tablinum;

class TForm_Exactitude : public ConditionBuilderForm {
    Q_OBJECT

public:
    explicit TForm_Exactitude(TForm_Tablinum *owner);

    static inline const QString emptyCondition = QStringLiteral("没有相应的查询条件，请检查！");
    static inline const QString notANumber = QStringLiteral("查询值必须是数字，请检查！");
    static inline const QString badExpression = QStringLiteral("查询表达式错误，请检查！");

    void FormActivate() override;
    // Sets the value and comparison boxes up for the chosen field; a name
    // that is no field of the list changes nothing.
    void Field_ComboBoxChange() override;
    // Adds a comparison (field mode) or a symbol (symbol mode); a field name
    // that is not in the list raises the field-not-found error.
    void Append_ButtonClick() override;
    // 清除: empties both texts.
    void Modify_ButtonClick() override;
    void Ok_ButtonClick() override;
    // The brackets and quote symbols pair up; else the warning and false.
    bool CheckBracket();

    // The stored condition, "?" for every value.
    QString WhereCondition;
    const condition::ConditionBuilder &Builder() const { return builder; }

private:
    void showTexts();

    TForm_Tablinum &window;
    condition::ConditionBuilder builder;
};

extern TForm_Exactitude *Form_Exactitude;
