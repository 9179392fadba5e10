// The formula manager through the main window's command: its list, moves
// and deletions, what 确定 stores and 取消 puts back, and when it opens.
#include "tests/shell/formulas/FormulaScene.h"

#include "formula/ExpressionListState.h"
#include "formula/unit_QuerThrd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Manager = TForm_TablesExpression_Manager;

// Plays the manager together with the editors it opens and compares two views of the result:
// listTexts() shows the working list in names, storedFormulas() the database rows in numbers. The
// helpers build the expected rows in number form.
class FormulaManager : public FormulaScene {
protected:
    // An editor play: the target and the formula, then 确定.
    static Play write(const QString &target, const QString &formula)
    {
        // Captures by copy, because the play runs inside manage(), after write() and its arguments
        // are gone.
        return [=](QDialog &dialog) {
            auto &editor = dynamic_cast<TForm_TablesExpression &>(dialog);
            editor.Expression_ComboBox->setCurrentIndex(editor.Expression_ComboBox->findText(target));
            editor.Expression_Memo->setPlainText(formula);
            editor.Ok_Button->click();
        };
    }
    static Manager &manager(QDialog &dialog) { return dynamic_cast<Manager &>(dialog); }

    // A field of 工资 in number form.
    QString reference(const QString &name) { return QString::number(payTable) + u'.' + field(name); }
    // A stored row of a formula of 工资 with a data-table target, as storedFormulas() gives it.
    QString row(int id, const QString &target, const QString &expression, const QString &condition = QStringLiteral("-"))
    {
        // Same column order as the query in storedFormulas(). The third column is the sub-field,
        // null for these targets and therefore "-"; a formula without a condition is expected as
        // null too, not as an empty text.
        return QStringList{QString::number(id), field(target), QStringLiteral("-"), QString::number(payTable), expression,
                           condition}
            .join(u'|');
    }

    // Two stored formulas of 工资: 合计 and then 奖金, the second conditioned.
    void storeTwo()
    {
        // ExpressionID 0 and 1 fix the order in the manager: 合计 is row 0, 奖金 row 1 with the
        // condition 补贴>10.
        system.addFormula(payTable, fieldNumber(payTable, QStringLiteral("合计")), 0,
                          reference(QStringLiteral("奖金")) + u'+' + reference(QStringLiteral("补贴")));
        system.addFormula(payTable, fieldNumber(payTable, QStringLiteral("奖金")), 1, QStringLiteral("1"));
        system.connection().execute(
            QStringLiteral("update [TablesExpressionManager] set [Expression_Condition] = ? where [ExpressionID] = 1"),
            {reference(QStringLiteral("补贴")) + QStringLiteral(">10")});
        // 工资 was already selected when the rows were written; leaving it and coming back has the
        // formulas read anew.
        selectTable(departments);
        selectTable(pay);
    }
};

TEST_F(FormulaManager, StoresTheListInItsOrderAndHasItLoaded)
{
    // Three dialogs are expected: the manager and one editor for each Append_Button click. The
    // editors take the two write() plays in the order of the clicks.
    ASSERT_EQ(manage({[](QDialog &dialog) {
                          Manager &form = manager(dialog);
                          form.Append_Button->click();
                          form.Append_Button->click();
                          // A newly added formula is the selected one, so this moves 奖金 above 合计,
                          // and the selection goes along with it to row 0.
                          form.Up_BitBtn->click(); // the second formula first
                          EXPECT_EQ(form.Column_ListBox->currentRow(), 0);
                          EXPECT_EQ(form.Expression_Memo->toPlainText(), QStringLiteral("[奖金]=工资.补贴*2"));
                          form.Ok_Button->click();
                      },
                      write(QStringLiteral("合计"), QStringLiteral("工资.奖金+工资.补贴")),
                      write(QStringLiteral("奖金"), QStringLiteral("工资.补贴*2"))}),
              3);
    // The ids come from the place in the list, not from the order of entry: 奖金, written second but
    // moved up, is stored as 0 and 合计 as 1.
    EXPECT_EQ(storedFormulas(),
              (QStringList{row(0, QStringLiteral("奖金"), reference(QStringLiteral("补贴")) + QStringLiteral("*2")),
                           row(1, QStringLiteral("合计"),
                               reference(QStringLiteral("奖金")) + u'+' + reference(QStringLiteral("补贴")))}));
    // Makes sure the list of the current table is loaded before it is read; otherwise the check
    // could look at a list that is not yet the stored one.
    QuerThrd::EnsureCurrentList();
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("奖金|工资|工资.补贴*2|"),
                                        QStringLiteral("合计|工资|工资.奖金+工资.补贴|")}));
    // One log entry for the whole 确定, although two formulas were stored. It is read over the
    // manager's own connection string, not the pay system's connection.
    EXPECT_EQ(db::Connection(system.managerConnectionString())
                  .query(QStringLiteral("select count(*) from [SysLog] where [OperatModule] = ?"),
                         {QStringLiteral("公式管理器")})
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              1);
}

TEST_F(FormulaManager, CancelPutsTheListBackAndStoresNothing)
{
    storeTwo();
    // The snapshot must be the loaded list, or the comparison after cancelling would have nothing
    // sound to compare with.
    QuerThrd::EnsureCurrentList();
    const QStringList before = listTexts();
    manage({[](QDialog &dialog) {
                Manager &form = manager(dialog);
                form.Delete_Button->click();
                form.Append_Button->click();
                // Two again after one deletion and one addition. The count equals the starting
                // one, so the comparison of the texts below is what shows that the old formulas
                // are back.
                EXPECT_EQ(form.Column_ListBox->count(), 2);
                form.Cancel_Button->click();
            },
            write(QStringLiteral("补贴"), QStringLiteral("3"))});
    EXPECT_EQ(listTexts(), before);
    EXPECT_EQ(storedFormulas().size(), 2);
}

TEST_F(FormulaManager, ModifyingChangesTheSelectedFormulaOnly)
{
    storeTwo();
    manage({[](QDialog &dialog) {
                Manager &form = manager(dialog);
                form.Column_ListBox->setCurrentRow(1);
                // Opens the editor on the selected formula, unlike Append_Button, which opens it
                // for a new one.
                form.Expression_Button->click();
                EXPECT_EQ(form.Expression_Memo->toPlainText(), QStringLiteral("[奖金]=工资.补贴*3"));
                form.Ok_Button->click();
            },
            [](QDialog &dialog) {
                auto &editor = dynamic_cast<TForm_TablesExpression &>(dialog);
                EXPECT_EQ(editor.Expression_Memo->toPlainText(), QStringLiteral("1"));
                EXPECT_EQ(editor.Expression_ComboBox->currentText(), QStringLiteral("奖金"));
                // The target is fixed while modifying; only the expression and its table remain
                // open to change.
                EXPECT_FALSE(editor.Expression_ComboBox->isEnabled());
                editor.Expression_Memo->setPlainText(QStringLiteral("工资.补贴*3"));
                editor.Ok_Button->click();
            }});
    // Row 0 is unchanged, and row 1 has the new expression but still its condition 补贴>10: editing
    // a formula must not drop the condition set in the other dialog.
    EXPECT_EQ(storedFormulas(),
              (QStringList{row(0, QStringLiteral("合计"),
                               reference(QStringLiteral("奖金")) + u'+' + reference(QStringLiteral("补贴"))),
                           row(1, QStringLiteral("奖金"), reference(QStringLiteral("补贴")) + QStringLiteral("*3"),
                               reference(QStringLiteral("补贴")) + QStringLiteral(">10"))}));
}

TEST_F(FormulaManager, DeletingKeepsASelectionUntilTheListIsEmptyAndAnEmptyListStoresNone)
{
    storeTwo();
    manage({[](QDialog &dialog) {
        Manager &form = manager(dialog);
        // The manager opens on row 0, whose formula has no condition.
        EXPECT_EQ(form.Condition_Memo->toPlainText(), QString());
        form.Column_ListBox->setCurrentRow(1);
        // Called directly so that the memo checked next is surely filled from row 1.
        form.Get_Expression();
        EXPECT_EQ(form.Condition_Memo->toPlainText(), QStringLiteral("工资.补贴>10"));
        form.Delete_Button->click();
        // The last row was deleted, so the selection falls back to the one before it and the memo
        // shows that formula.
        EXPECT_EQ(form.Column_ListBox->currentRow(), 0);
        EXPECT_EQ(form.Expression_Memo->toPlainText(), QStringLiteral("[合计]=工资.奖金+工资.补贴"));
        form.Delete_Button->click();
        EXPECT_EQ(form.Column_ListBox->count(), 0);
        // With no row left the controls must be emptied, or they would go on showing a formula
        // that is gone.
        EXPECT_TRUE(form.Expression_Memo->toPlainText().isEmpty());
        EXPECT_TRUE(form.TablesName_Edit->text().isEmpty());
        form.Ok_Button->click();
    }});
    // Accepting an empty list removes the stored rows instead of leaving them as they were.
    EXPECT_TRUE(storedFormulas().isEmpty());
}

TEST_F(FormulaManager, AFormulaWhoseSubFieldIsGoneIsLeftOutWithoutAGap)
{
    storeTwo();
    // The higher id moves first. In the other order both rows would meet at 1 and then move to 2
    // together. Afterwards 合计 has 1, 奖金 has 2, and 0 is free for the sub-field formula.
    system.connection().execute(QStringLiteral("update [TablesExpressionManager] set [ExpressionID] = 2 where [ExpressionID] = 1"));
    system.connection().execute(QStringLiteral("update [TablesExpressionManager] set [ExpressionID] = 1 where [ExpressionID] = 0"));
    system.insert(QStringLiteral("TablesExpressionManager"),
                  {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                   QStringLiteral("MemoTableFieldNumber"), QStringLiteral("ExpressionID"), QStringLiteral("TablesNumber"),
                   QStringLiteral("Expression")},
                  {SystemFixture::systemNumber, payTable, fieldNumber(payTable, QStringLiteral("明细")), subFields.at(0), 0,
                   payTable, QStringLiteral("2")});
    // Selected again while the sub-field still exists, so that its formula gets into the list; the
    // definition is deleted after that.
    selectTable(departments);
    selectTable(pay);
    system.connection().execute(QStringLiteral("delete from [MemoTableField] where [MemoTableFieldNumber] = ?"),
                                {subFields.at(0)});
    manage({[](QDialog &dialog) {
        Manager &form = manager(dialog);
        // The formula is still listed here; it is dropped on storing.
        EXPECT_EQ(form.Column_ListBox->count(), 3);
        form.Ok_Button->click();
    }});
    // The remaining formulas move from 1 and 2 to 0 and 1. Ids taken straight from the list rows
    // would have left 0 unused.
    EXPECT_EQ(storedFormulas(),
              (QStringList{row(0, QStringLiteral("合计"),
                               reference(QStringLiteral("奖金")) + u'+' + reference(QStringLiteral("补贴"))),
                           row(1, QStringLiteral("奖金"), QStringLiteral("1"),
                               reference(QStringLiteral("补贴")) + QStringLiteral(">10"))}));
}

TEST_F(FormulaManager, OpensOnlyOnAShownDataTableFromItsItemAndToolButton)
{
    EXPECT_TRUE(window().TablesExpression_ToolButton->isEnabled());
    {
        // The block ends this script before manage() sets up its own further down.
        ui::ModalScript script([](QDialog &dialog) { return dialog.result(); });
        window().TablesExpression_ToolButton->click();
        EXPECT_EQ(script.shown(), QStringList{QStringLiteral("Form_TablesExpression_Manager")});
    }
    // Selects nothing, so no data table is shown any more.
    select({});
    EXPECT_FALSE(window().TablesExpression_ToolButton->isEnabled());
    // The menu item is tried as well: triggering it without a table must show no dialog at all.
    EXPECT_EQ(manage({}), 0);
}

} // namespace
