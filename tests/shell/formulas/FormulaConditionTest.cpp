// The calculation-condition dialog opened from the formula manager: what it
// starts with and offers, the pieces it puts into the memo, and the check
// of 确定.
#include "tests/shell/formulas/FormulaScene.h"

#include "formula/ConditionBuilder.h"
#include "formula/FormulaCheck.h"
#include "platform/ui/MaskEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Condition = TForm_TablesExpression_Condition;
using Manager = TForm_TablesExpression_Manager;

// Holds two stored formulas that differ in condition and table, and drives the condition dialog
// through the manager. A test hands conditions() pairs of a manager row and a play; the results
// come back as the returned list and in shownCondition, both taken while the manager is still
// open.
class FormulaCondition : public FormulaScene {
protected:
    FormulaCondition()
    {
        // Two formulas of one target: the first conditioned, the second of
        // the table 部门.
        const QString table = QString::number(payTable);
        // The last number is the ExpressionID, so this formula becomes row 0 of the manager and
        // the next one row 1. Both are written in number form, table number, dot, field number,
        // while the dialogs show names.
        system.addFormula(payTable, fieldNumber(payTable, QStringLiteral("合计")), 0, table + u'.' + field(QStringLiteral("奖金")));
        system.addFormula(payTable, fieldNumber(payTable, QStringLiteral("合计")), 1, table + u'.' + field(QStringLiteral("补贴")));
        system.connection().execute(QStringLiteral("update [TablesExpressionManager] set [Expression_Condition] = ? "
                                                   "where [ExpressionID] = 0"),
                                    {table + u'.' + field(QStringLiteral("奖金")) + QStringLiteral(">100")});
        system.connection().execute(QStringLiteral("update [TablesExpressionManager] set [TablesNumber] = ? "
                                                   "where [ExpressionID] = 1"),
                                    {departmentTable});
        // The scene had already selected 工资 before these rows were stored. Going to another table
        // and back has its formulas read again, now with both updates in place.
        selectTable(departments);
        selectTable(pay);
    }

    // The manager's 条件设置 on each row in turn, each dialog played by
    // its play; the list as the manager then holds it.
    QStringList conditions(const std::vector<std::pair<int, Play>> &steps)
    {
        // plays[0] belongs to the manager. Each click on Condition_Button runs a nested dialog to
        // its end before it returns, and manage() gives that dialog the next play, so the dialogs
        // follow the order of the steps.
        std::vector<Play> plays = {[&](QDialog &dialog) {
            auto &manager = dynamic_cast<Manager &>(dialog);
            for (const auto &step : steps) {
                manager.Column_ListBox->setCurrentRow(step.first);
                manager.Condition_Button->click();
            }
            // Read inside the manager's play: manage() cancels the manager as soon as this play
            // returns, and cancelling puts the old list back.
            list = listTexts();
            shownCondition = manager.Condition_Memo->toPlainText();
        }};
        // Exactly one play per step, in the same order; a missing or extra one would shift the
        // plays against the dialogs they are meant for.
        for (const auto &step : steps)
            plays.push_back(step.second);
        manage(plays);
        return list;
    }
    static Condition &form(QDialog &dialog) { return dynamic_cast<Condition &>(dialog); }

    // Appends one piece to the memo. The connector is written in front of its own piece and left
    // out when the memo is empty: = "AbC" and then > 5 with orConnector give 工资.姓名="AbC" _或者_
    // 工资.补贴>5.
    static void add(Condition &dialog, const QString &field, const QString &comparison, const QString &value,
                    const QString &connector = condition::andConnector)
    {
        // The field goes first because the comparisons on offer are looked at per field, and its
        // kind decides whether the value is quoted.
        dialog.Field_ComboBox->setCurrentText(field);
        dialog.Condition_ComboBox->setCurrentText(comparison);
        dialog.Content_MaskEdit->setText(value);
        dialog.Connect_ComboBox->setCurrentText(connector);
        dialog.Append_Button->click();
    }

    static QStringList items(const QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }

    QStringList list;
    QString shownCondition;
};

TEST_F(FormulaCondition, StartsWithTheFormulasConditionAndBuildsEachFormulasOwn)
{
    // The first step cancels, so row 0 must keep its stored condition; the second accepts, so row
    // 1 must gain the new one. Together they show that neither dialog touches the other row.
    const QStringList list = conditions({
        {0,
         [](QDialog &dialog) {
             Condition &d = form(dialog);
             EXPECT_EQ(d.windowTitle(), QStringLiteral("数据计算条件-[当前表名：工资]"));
             EXPECT_EQ(d.Label_Caption->text(), QStringLiteral("设置合计公式的计算条件"));
             EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("工资.奖金>100"));
             d.Cancel_Button->click();
         }},
        {1,
         [](QDialog &dialog) {
             Condition &d = form(dialog);
             // Empty although row 0 has a condition: the dialog starts from the selected formula,
             // not from the one opened before.
             EXPECT_TRUE(d.Memo1->toPlainText().isEmpty());
             add(d, QStringLiteral("工资.姓名"), QStringLiteral("="), QStringLiteral("AbC"));
             EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("工资.姓名=\"AbC\""));
             add(d, QStringLiteral("工资.补贴"), QStringLiteral(">"), QStringLiteral("5"), condition::orConnector);
             d.Ok_Button->click();
             EXPECT_EQ(d.result(), QDialog::Accepted);
         }},
    });
    EXPECT_EQ(list, (QStringList{QStringLiteral("合计|工资|工资.奖金|工资.奖金>100"),
                                 QStringLiteral("合计|部门|工资.补贴|工资.姓名=\"AbC\" _或者_ 工资.补贴>5")}));
    // The manager's memo follows the row of the last step, here row 1.
    EXPECT_EQ(shownCondition, QStringLiteral("工资.姓名=\"AbC\" _或者_ 工资.补贴>5"));
}

TEST_F(FormulaCondition, ClearThenOkLeavesTheFormulaWithoutACondition)
{
    // Modify_Button empties the memo, and an empty memo passes the check of 确定. The list text then
    // ends in a bare separator, as its condition part is empty.
    const QStringList list = conditions({{0, [](QDialog &dialog) {
                                              form(dialog).Modify_Button->click();
                                              form(dialog).Ok_Button->click();
                                          }}});
    EXPECT_EQ(list.at(0), QStringLiteral("合计|工资|工资.奖金|"));
}

TEST_F(FormulaCondition, OffersBothTablesFieldsWithTheirKindsAndNoContainsTest)
{
    // Row 1 is used because its table is 部门 while its target belongs to 工资, which brings the
    // fields of two tables into the list. The play accepts nothing, so manage() cancels the
    // dialog.
    conditions({{1, [](QDialog &dialog) {
                     Condition &d = form(dialog);
                     const QStringList fields = items(*d.Field_ComboBox);
                     EXPECT_TRUE(fields.contains(QStringLiteral("工资.奖金")));
                     EXPECT_TRUE(fields.contains(QStringLiteral("部门.部门名称")));
                     const QStringList operators = {"=", "<>", ">", "<", ">=", "<="};
                     for (const QString &field : {QStringLiteral("部门.部门名称"), QStringLiteral("工资.姓名")}) {
                         d.Field_ComboBox->setCurrentText(field);
                         EXPECT_EQ(items(*d.Condition_ComboBox), operators) << field.toStdString();
                     }
                     // Another table's text field gives a text piece.
                     add(d, QStringLiteral("部门.部门名称"), QStringLiteral("<>"), QStringLiteral("x"));
                     EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("部门.部门名称<>\"x\""));
                 }}});
}

// One condition that 确定 must turn down. The name becomes part of the test's name, so it has to be
// unique and made of ASCII letters and digits.
struct Refused {
    const char *name;
    QString condition;
};

class RefusedConditions : public FormulaCondition, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedConditions, StayInTheDialogWithTheirMessage)
{
    // Starts as false so that the test also fails if the dialog is never opened and its play never
    // runs.
    bool stayed = false;
    const QStringList list = conditions({{0, [&](QDialog &dialog) {
                                              Condition &d = form(dialog);
                                              // Written straight into the memo, since the combo
                                              // boxes would not produce such texts.
                                              d.Memo1->setPlainText(GetParam().condition);
                                              d.Ok_Button->click();
                                              stayed = d.result() != QDialog::Accepted;
                                          }}});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(list.at(0), QStringLiteral("合计|工资|工资.奖金|工资.奖金>100"));
    EXPECT_EQ(messageTexts(), QStringList{formulas::conditionError});
}

// CutShort lacks its right side, and ContainsWord uses a comparison the dialog does not offer.
// FailsOnTheRow is well formed, but none of the scene's names is a number, so StrToInt fails
// whichever row it is tried on.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedConditions,
                         testing::Values(Refused{"CutShort", QStringLiteral("工资.奖金>")},
                                         Refused{"ContainsWord", QStringLiteral("工资.姓名 包含 \"%A%\"")},
                                         Refused{"FailsOnTheRow", QStringLiteral("StrToInt(工资.姓名)>1")}),
                         [](const testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });

} // namespace
