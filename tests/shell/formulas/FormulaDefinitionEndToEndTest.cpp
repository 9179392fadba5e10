// The road of a formula from its definition to its use, as a user goes it:
// 合计 = 工资.奖金 + 工资.补贴 written in the editor through its column list
// and keypad, given the condition 奖金 > 100 in the condition dialog, stored
// by the manager, and found again when the manager is opened anew; the
// loaded formula and condition then compute 合计, through 数据计算 and the
// real-time calculation alike, on the rows they hold for.
#include "tests/shell/formulas/FormulaScene.h"

#include "TnGrid/DBGridPro.h"
#include "formula/unit_QuerThrd.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalDialog.h"
#include "shell/formulas/Unit_CalcExpression.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class FormulaDefinitionEndToEnd : public FormulaScene {};

TEST_F(FormulaDefinitionEndToEnd, AFormulaAndItsConditionAreStoredLoadedAndUsed)
{
    const auto managerPlay = [](QDialog &dialog) {
        auto &manager = dynamic_cast<TForm_TablesExpression_Manager &>(dialog);
        manager.Append_Button->click();
        manager.Condition_Button->click();
        manager.Ok_Button->click();
    };
    const auto editorPlay = [](QDialog &dialog) {
        auto &editor = dynamic_cast<TForm_TablesExpression &>(dialog);
        editor.Expression_ComboBox->setCurrentIndex(editor.Expression_ComboBox->findText(QStringLiteral("合计")));
        const auto enter = [&](const QString &entry) {
            QListWidgetItem *item = editor.Col_ListBox->findItems(entry, Qt::MatchExactly).value(0);
            ASSERT_NE(item, nullptr);
            editor.Col_ListBox->setCurrentItem(item);
            emit editor.Col_ListBox->itemDoubleClicked(item);
        };
        enter(QStringLiteral("工资.奖金"));
        for (QPushButton *key : editor.Keypad)
            if (key->text() == u'+')
                key->click();
        enter(QStringLiteral("工资.补贴"));
        editor.Ok_Button->click();
    };
    const auto conditionPlay = [](QDialog &dialog) {
        auto &condition = dynamic_cast<TForm_TablesExpression_Condition &>(dialog);
        condition.Field_ComboBox->setCurrentText(QStringLiteral("工资.奖金"));
        condition.Condition_ComboBox->setCurrentText(QStringLiteral(">"));
        condition.Content_MaskEdit->setText(QStringLiteral("100"));
        condition.Append_Button->click();
        condition.Ok_Button->click();
    };
    ASSERT_EQ(manage({managerPlay, editorPlay, conditionPlay}), 3) << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'\n').toStdString();

    // Opened anew (after the loader has handed its list over, or loaded in place).
    selectTable(departments);
    selectTable(pay);
    QString shownFormula, shownCondition;
    manage({[&](QDialog &dialog) {
        auto &manager = dynamic_cast<TForm_TablesExpression_Manager &>(dialog);
        shownFormula = manager.Expression_Memo->toPlainText();
        shownCondition = manager.Condition_Memo->toPlainText();
    }});
    EXPECT_EQ(shownFormula, QStringLiteral("[合计]=工资.奖金+工资.补贴"));
    EXPECT_EQ(shownCondition, QStringLiteral("工资.奖金>100"));
    ASSERT_EQ(Unit_Initialize::ExpressionList.size(), 1u);
    EXPECT_EQ(Unit_Initialize::ExpressionList.at(0).EvalCondition, QStringLiteral("(工资.奖金>100)"));

    // 数据计算 from its menu item runs what the loader compiled over every row.
    {
        ui::ModalScript calculate([](QDialog &dialog) {
            auto &calculation = dynamic_cast<TForm_CalcExpression &>(dialog);
            calculation.FormActivate();
            calculation.Button1Click();
            return calculation.result();
        });
        window().TablesData_Calculate->trigger();
        EXPECT_EQ(calculate.shown(), QStringList{QStringLiteral("Form_CalcExpression")});
    }
    EXPECT_EQ(messageTexts(), QStringList{TForm_CalcExpression::finished});
    db::DataSet &rows = *window().GridQuery;
    const auto totals = [&rows] {
        QStringList shown;
        for (rows.first(); !rows.eof(); rows.next())
            shown << rows.fieldByName(QStringLiteral("姓名")).asString() + u'=' +
                         rows.fieldByName(QStringLiteral("合计")).asString();
        shown.sort();
        return shown;
    };
    const QStringList expected{QStringLiteral("AbC="), QStringLiteral("abc=305"), QStringLiteral("张三=170")};
    EXPECT_EQ(totals(), expected);

    // The real-time calculation of a row gives the same.
    for (rows.first(); !rows.eof(); rows.next())
        window().CalcCurrentRow();
    EXPECT_EQ(totals(), expected);
}

} // namespace
