// The formula editor opened from the formula manager: what it offers, how
// its lists and keypad write into the formula, the checks that refuse a
// formula, and what an accepted one becomes in the manager's list.
#include "tests/shell/formulas/FormulaScene.h"

#include "formula/FormulaCheck.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>

namespace {

using Editor = TForm_TablesExpression;

// Opens the editor through the manager's Append_Button and works its controls as a user would. The
// scene stores no formulas, so whatever edit() returns was put there by the editor under test.
class FormulaEditor : public FormulaScene {
protected:
    // The editor for a new formula, played by `play`; the manager is
    // cancelled afterwards. The manager's list as the editor left it.
    QStringList edit(const Play &play)
    {
        // Filled after Append_Button returns, when the editor has closed, and before the manager
        // is cancelled. A play that does not get its formula accepted has the editor cancelled by
        // manage(), which leaves this list empty.
        QStringList list;
        manage({[&](QDialog &dialog) {
                    auto &manager = dynamic_cast<TForm_TablesExpression_Manager &>(dialog);
                    manager.Append_Button->click();
                    list = listTexts();
                },
                play});
        return list;
    }
    static Editor &editor(QDialog &dialog) { return dynamic_cast<Editor &>(dialog); }

    static QStringList items(const QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }
    static QStringList items(const QListWidget &list)
    {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }
    // Stands in for the mouse by selecting the entry and emitting the signal itself. A missing
    // entry fails the test but ends only this helper, so the calling play goes on.
    static void doubleClick(QListWidget &list, const QString &text)
    {
        QListWidgetItem *item = list.findItems(text, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << text.toStdString();
        list.setCurrentItem(item);
        emit list.itemDoubleClicked(item);
    }
    // Finds a key by its caption, which can differ from what it writes: "{}" enters square
    // brackets and the full-width "，" an ASCII comma.
    static void press(Editor &form, const QString &caption)
    {
        const auto key = std::find_if(form.Keypad.begin(), form.Keypad.end(),
                                      [&](const QPushButton *button) { return button->text() == caption; });
        ASSERT_NE(key, form.Keypad.end()) << caption.toStdString();
        (*key)->click();
    }
};

TEST_F(FormulaEditor, OffersTheTablesOwnFieldsAndSubFieldsAndEveryTablesColumns)
{
    edit([](QDialog &dialog) {
        Editor &form = editor(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("数据公式生成器-[当前表名：工资]"));
        // No match column, no row key, and 明细 only through its sub-fields.
        EXPECT_EQ(items(*form.Expression_ComboBox),
                  (QStringList{"姓名", "部门编号", "奖金", "补贴", "合计", "明细@数量", "明细@金额"}));
        EXPECT_EQ(items(*form.FunctionClass_ListBox), (QStringList{"所有函数", "字符串", "日期/时间", "数学", "其它"}));
        EXPECT_EQ(form.TableName_ComboBox->currentText(), QStringLiteral("工资"));
        // The first entry is the table itself in braces; sub-fields follow as field@sub-field.
        EXPECT_EQ(items(*form.Col_ListBox), (QStringList{"{工资}", "工资.姓名", "工资.部门编号", "工资.奖金", "工资.补贴",
                                                         "工资.合计", "工资.明细@数量", "工资.明细@金额"}));
        // Choosing another table replaces the column list rather than adding to it.
        form.TableName_ComboBox->setCurrentText(departments);
        EXPECT_EQ(items(*form.Col_ListBox), (QStringList{"{部门}", "部门.编号", "部门.部门名称"}));
    });
}

TEST_F(FormulaEditor, WritesWithItsListsAndKeypadAndJoinsTheMemosLines)
{
    const QStringList list = edit([](QDialog &dialog) {
        Editor &form = editor(dialog);
        form.Expression_ComboBox->setCurrentIndex(form.Expression_ComboBox->findText(QStringLiteral("合计")));
        form.Expression_Memo->clear();
        doubleClick(*form.FunctionList_ListBox, QStringLiteral("TableFor"));
        EXPECT_EQ(form.Expression_Memo->toPlainText(), QStringLiteral("TableFor([])"));
        // Position 10 lies between the square brackets: TableFor takes 8 characters, then come "("
        // and "[". The user can type the argument at once.
        EXPECT_EQ(form.Expression_Memo->textCursor().position(), 10);
        form.Expression_Memo->clear();
        doubleClick(*form.FunctionList_ListBox, QStringLiteral("RoundEx"));
        // RoundEx has 7 characters and the parenthesis is the eighth, so the column entered next
        // lands inside the call.
        EXPECT_EQ(form.Expression_Memo->textCursor().position(), 8);
        doubleClick(*form.Col_ListBox, QStringLiteral("工资.奖金"));
        press(form, QStringLiteral("+"));
        press(form, QStringLiteral("{}"));
        // The key leaves the cursor behind the closing bracket; one step left puts the next column
        // between the two.
        form.Expression_Memo->moveCursor(QTextCursor::Left);
        doubleClick(*form.Col_ListBox, QStringLiteral("工资.补贴"));
        form.Expression_Memo->moveCursor(QTextCursor::End);
        // End is behind the closing parenthesis, so one step back is needed for the comma and the
        // digit to become the second argument.
        form.Expression_Memo->moveCursor(QTextCursor::Left);
        press(form, QStringLiteral("，"));
        press(form, QStringLiteral("1"));
        form.Expression_Memo->moveCursor(QTextCursor::End);
        // A line break in the middle of the formula, to see the memo's two lines joined into one
        // expression.
        form.Expression_Memo->insertPlainText(QStringLiteral("\n"));
        press(form, QStringLiteral("+"));
        press(form, QStringLiteral("0"));
        EXPECT_EQ(form.Expression_Memo->toPlainText(), QStringLiteral("RoundEx(工资.奖金+[工资.补贴],1)\n+0"));
        // Changed after the columns were entered: it leaves the memo alone and sets the formula's
        // table, hence 部门 in the list below beside fields of 工资.
        form.TableName_ComboBox->setCurrentText(departments);
        form.Ok_Button->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    });
    // The brackets the trial run took off are off in what runs too.
    EXPECT_EQ(list, QStringList{QStringLiteral("合计|部门|RoundEx(工资.奖金+工资.补贴,1)+0|")});
}

TEST_F(FormulaEditor, ExplainsAFunctionInFourLines)
{
    edit([](QDialog &dialog) {
        Editor &form = editor(dialog);
        QListWidgetItem *item = form.FunctionList_ListBox->findItems(QStringLiteral("Copy"), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        form.FunctionList_ListBox->setCurrentItem(item);
        // Called directly because setting the current item is not a click and emits no click
        // signal.
        form.FunctionList_ListBoxClick();
        const QStringList lines = form.Explain_RichEdit->toPlainText().split(u'\n');
        // Must stop the play on a mismatch, as the at() calls below need all four lines.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines.at(0), QStringLiteral("Copy"));
        EXPECT_EQ(lines.at(1), QStringLiteral("语法："));
        EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Copy"))) << lines.at(2).toStdString();
        EXPECT_FALSE(lines.at(3).isEmpty());
    });
}

// A formula, the target it is entered for and the message expected. The target matters, since the
// same formula can be refused with different words.
struct Refusal {
    const char *name;
    QString target, formula;
    QString message; // empty: the evaluation's own message and "，请检查！"
};

class RefusedFormulas : public FormulaEditor, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFormulas, StayInTheEditorAndReachNoList)
{
    const Refusal &c = GetParam();
    bool stayed = false;
    const QStringList list = edit([&](QDialog &dialog) {
        Editor &form = editor(dialog);
        form.Expression_ComboBox->setCurrentIndex(form.Expression_ComboBox->findText(c.target));
        form.Expression_Memo->setPlainText(c.formula);
        form.Ok_Button->click();
        // Both parts are needed: the editor must not accept, and it must leave the typed text as
        // it was for the user to correct.
        stayed = form.result() != QDialog::Accepted && form.Expression_Memo->toPlainText() == c.formula;
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(list.isEmpty());
    const QStringList texts = messageTexts();
    // Exactly one message, so a refusal is not reported twice; the check also guards the at(0)
    // calls below.
    ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
    if (c.message.isEmpty()) {
        EXPECT_TRUE(texts.at(0).endsWith(QStringLiteral("，请检查！"))) << texts.at(0).toStdString();
        // Keeps the evaluation's own message apart from the general one used for ordinary targets.
        EXPECT_NE(texts.at(0), formulas::syntaxError);
    } else {
        EXPECT_EQ(texts.at(0), c.message);
    }
    EXPECT_EQ(messages().messages().at(0).caption, QStringLiteral("警告信息"));
}

// The last two cases share the formula StrToInt(工资.姓名), which parses but fails on a name. For 合计
// the general syntax message appears; for the sub-field target 明细@金额 the message gives the
// evaluation's reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFormulas,
    testing::Values(
        Refusal{"SubFieldWithoutItsFunction", QStringLiteral("合计"), QStringLiteral("工资.明细@金额*2"),
                formulas::subFieldRule},
        Refusal{"Syntax", QStringLiteral("合计"), QStringLiteral("工资.奖金+*"), formulas::syntaxError},
        Refusal{"RightSyntaxFailsOnTheRow", QStringLiteral("合计"), QStringLiteral("StrToInt(工资.姓名)"),
                formulas::syntaxError},
        Refusal{"SubFieldTargetSaysWhy", QStringLiteral("明细@金额"), QStringLiteral("StrToInt(工资.姓名)"), {}}),
    [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace
