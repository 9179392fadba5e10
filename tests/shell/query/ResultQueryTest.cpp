// The fuzzy and combined queries: their dialogs played as a user would,
// the results the grid shows through DataSource2, their messages and log
// rows, edits made in a result, and show-all.
#include "tests/shell/query/ResultQueryScene.h"

#include "platform/db/Error.h"
#include "shell/query/Unit_Exactitude.h"
#include "shell/cells/Unit_MaskFormat.h"
#include "shell/query/Unit_mistiness.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/MaskEdit.h"

namespace {

// A step's connector is chosen when the step is appended, and a condition of two steps shows it
// once, between them. Steps that name none are joined by or.
struct Step {
    QString field, comparison, value, connector = condition::orConnector;
};

// Both dialogs are modal, so they are played from inside a ui::ModalScript while the menu command
// is still running. What a dialog showed is copied into the members below, because the test body
// gets control back only after the dialog has ended.
class ResultQueries : public ResultQueryScene {
protected:
    // The combined-query command from the menu, its dialog given the steps
    // and then 确定; what the dialog looked like at the end is kept.
    int combined(const std::vector<Step> &steps)
    {
        ui::ModalScript script([&](QDialog &dialog) {
            // The reference cast throws std::bad_cast when some other dialog comes up, so the
            // steps are never played on the wrong form.
            auto &form = dynamic_cast<TForm_Exactitude &>(dialog);
            form.FormActivate();
            for (const Step &step : steps) {
                // Field and comparison are set before the value, because the choice between the
                // two value controls below is made by what is visible after them.
                form.Field_ComboBox->setCurrentText(step.field);
                form.Condition_ComboBox->setCurrentText(step.comparison);
                // isVisibleTo asks whether the box would show if the form did, so the answer does
                // not depend on the form itself being on screen.
                if (form.Content_ComboBox->isVisibleTo(&form))
                    form.Content_ComboBox->setCurrentText(step.value);
                else
                    form.Content_MaskEdit->setText(step.value);
                form.Connect_ComboBox->setCurrentText(step.connector);
                // An error raised behind this click ends as a message, which is how the refused
                // cases see an unknown field. The loop goes on after a refused step, and 确定 is
                // still clicked at the end.
                form.Append_Button->click();
            }
            // The dialog is read before 确定, while it holds just what the steps left. The list is
            // emptied first so that a second query in the same test does not add to the first
            // one's fields.
            fieldList.clear();
            for (int i = 0; i < form.Field_ComboBox->count(); ++i)
                fieldList << form.Field_ComboBox->itemText(i);
            memo = form.Memo1->toPlainText();
            where = form.WhereCondition;
            // When 确定 is refused the form is not accepted, and result() hands that on as the
            // dialog's answer.
            form.Ok_Button->click();
            return form.result();
        });
        // The trigger returns only when the dialog is over, so the script must already exist here.
        // The number of dialogs shown is returned: 1 for a command that opened its dialog, 0 for
        // one refused before that.
        window().Exactitude_Query->trigger();
        return script.shown().size();
    }

    // The fuzzy-query command on the current cell, the dialog given the
    // field, comparison and text and then 确定.
    int fuzzy(const QString &fieldName, const QString &comparison, const QString &text)
    {
        ui::ModalScript script([&](QDialog &dialog) {
            auto &form = dynamic_cast<TForm_mistiness &>(dialog);
            form.FormActivate();
            // Read before the script picks its own field, so this is the field the dialog proposed
            // by itself.
            preselected = form.FieldName_ComboBox->currentText();
            // A name missing from the list gives index -1, which leaves no field chosen instead of
            // keeping the proposed one.
            form.FieldName_ComboBox->setCurrentIndex(form.FieldName_ComboBox->findText(fieldName));
            form.Condition_ComboBox->setCurrentText(comparison);
            form.Content_Edit->setText(text);
            form.Button1Click();
            return form.result();
        });
        window().Mistiness_Query->trigger();
        return script.shown().size();
    }

    // The texts of the recorded messages in the order they came. Reading does not clear them, so a
    // test with two refusals finds both in its second check.
    QStringList texts()
    {
        QStringList shownTexts;
        for (const ui::Message &message : messages().messages())
            shownTexts << message.text;
        return shownTexts;
    }

    // The window's flag and the grid's data set must agree: the flag alone would not show that the
    // grid was really switched to ResultQuery.
    bool resultShown() { return window().IsResultShown() && window().Main_DBGrid->DataSet() == window().ResultQuery.get(); }

    // Asks the database directly, past the data sets of the window, so it sees an edit only once
    // that has been written. The name is bound as a parameter, so names with quotes work too. A
    // row of that name must exist.
    int storedAge(const QString &name)
    {
        const db::ResultSet rows = system.dbfConnection().query(
            QStringLiteral("select `年龄` from `职工` where `姓名` = ?"), {name});
        return rows.rows.at(0).at(0).toInt();
    }

    // Filled by the scripts: the first three by combined(), preselected by fuzzy(). They hold the
    // state of the latest run.
    QStringList fieldList;
    QString memo, where, preselected;
};

// A row is expected when its name contains the text or its birthday is the given date; the two
// steps are joined by the default connector.
struct CombinedCase {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores, and
    // it must differ from case to case.
    const char *name;
    QString contained;
    QDate birthday;
    // Compared as a list, so the order of the rows counts as well as their names.
    QStringList expected;
};

class CombinedQueryCases : public ResultQueries, public testing::WithParamInterface<CombinedCase> {};

TEST_P(CombinedQueryCases, FindsExactlyTheRowsHoldingTheValue)
{
    const CombinedCase &c = GetParam();
    show();
    ASSERT_EQ(combined({{QStringLiteral("姓名"), condition::containsWord, c.contained},
                        {QStringLiteral("生日"), QStringLiteral("="), c.birthday.toString(QStringLiteral("yyyy-MM-dd"))}}),
              1);
    // Stops here if no result came up, and prints the recorded messages, which usually tell why.
    ASSERT_TRUE(resultShown()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(shownNames(), c.expected);
    // The condition text carries a placeholder for each value. That is why a value which itself
    // reads like a connector or a quote cannot change how the condition is taken apart.
    EXPECT_EQ(where, QStringLiteral("a.姓名 包含 ? _或者_ dtoc(a.生日,1)=?"));
    // The memo is the readable form of the same condition: without the table prefix, with the
    // values written out in double quotes and the contained text between percent signs.
    EXPECT_EQ(memo, QStringLiteral("姓名 包含 \"%") + c.contained + QStringLiteral("%\" _或者_ dtoc(生日,1)=\"") +
                        c.birthday.toString(QStringLiteral("yyyy-MM-dd")) + u'"');
    EXPECT_EQ(logModules().filter(QStringLiteral("综合查询")).size(), 1);
}

// The values are texts the condition syntax uses itself. In the case Or, the row 李四_或者_ is found
// by its name and 王"五 by the birthday 1985-02-01, since its name lacks the searched text. In the
// case And, the date adds no row, so the name part must find its row alone.
INSTANTIATE_TEST_SUITE_P(
    Values, CombinedQueryCases,
    testing::Values(
        CombinedCase{"Or", QStringLiteral("_或者_"), {1985, 2, 1}, {QStringLiteral("李四_或者_"), QStringLiteral("王\"五")}},
        CombinedCase{"DoubleQuote", QStringLiteral("\""), {2004, 1, 31},
                     {ResultQueryScene::injection, QStringLiteral("张三"), QStringLiteral("王\"五")}},
        CombinedCase{"SingleQuote", QStringLiteral("'"), {1990, 5, 5}, {QStringLiteral("O'Neil"), QStringLiteral("李四_或者_")}},
        CombinedCase{"And", QStringLiteral("_并且_"), {1900, 1, 1}, {QStringLiteral("甲_并且_乙")}},
        CombinedCase{"ReadsAsSql", ResultQueryScene::injection, {2004, 1, 31}, {ResultQueryScene::injection, QStringLiteral("张三")}}),
    [](const testing::TestParamInfo<CombinedCase> &info) { return std::string(info.param.name); });

// The shown table has more columns than these seven: RowID can be read from its rows, and 名称 is
// shown through a match. Neither may be offered as a field to query.
TEST_F(ResultQueries, TheFieldListHoldsOnlyTheTablesOwnFields)
{
    show();
    combined({{QStringLiteral("年龄"), QStringLiteral(">="), QStringLiteral("70")}});
    EXPECT_EQ(fieldList, (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("生日"),
                                      QStringLiteral("年龄"), QStringLiteral("工资"), QStringLiteral("在职"),
                                      QStringLiteral("简历")}));
    EXPECT_EQ(shownNames(), (QStringList{ResultQueryScene::injection, QStringLiteral("甲_并且_乙")}));
}

struct RefusedCase {
    const char *name;
    std::vector<Step> steps;
    QString message; // empty: the statement runs nothing and nothing is said
};

class RefusedCombinedQueries : public ResultQueries, public testing::WithParamInterface<RefusedCase> {};

// No result may replace the grid's rows. The message is looked for among all of them, not compared
// with the whole list, because 确定 is clicked even after a refused step and can add a message of
// its own.
TEST_P(RefusedCombinedQueries, KeepTheGridAndSayWhy)
{
    show();
    combined(GetParam().steps);
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(window().Main_DBGrid->DataSet(), window().GridQuery.get());
    EXPECT_TRUE(texts().contains(GetParam().message)) << texts().join(u'\n').toStdString();
}

// The last case expects the message for an empty condition: the text after .T. must not become a
// step, so nothing is left to run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCombinedQueries,
    testing::Values(RefusedCase{"Empty", {}, TForm_Exactitude::emptyCondition},
                    RefusedCase{"NumberThatIsNoNumber",
                                {{QStringLiteral("年龄"), QStringLiteral(">"), QStringLiteral("3a")}},
                                TForm_Exactitude::notANumber},
                    RefusedCase{"MatchShownField",
                                {{QStringLiteral("名称"), QStringLiteral("="), QStringLiteral("财务")}},
                                QStringLiteral("找不到字段“名称”")},
                    RefusedCase{"LogicalOtherValue",
                                {{QStringLiteral("在职"), QStringLiteral("="), QStringLiteral(".T. or 1=1")}},
                                TForm_Exactitude::emptyCondition}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// The handlers are called one by one here, since combined() cannot stop between two appends to
// look at the memo.
TEST_F(ResultQueries, UnpairedBracketsAreRefusedAtOk)
{
    show();
    ui::ModalScript script([&](QDialog &dialog) {
        auto &form = dynamic_cast<TForm_Exactitude &>(dialog);
        form.FormActivate();
        // The comparison is prepared before the bracket. It stays in the controls while the
        // bracket is appended, so the later append of the field takes 年龄=30 from here.
        form.Field_ComboBox->setCurrentText(QStringLiteral("年龄"));
        form.Condition_ComboBox->setCurrentText(QStringLiteral("="));
        form.Content_MaskEdit->setText(QStringLiteral("30"));
        form.AddQueto_RadioButton->setChecked(true);
        form.AddQueto_RadioButtonClick();
        form.Queto_ComboBox->setCurrentText(QStringLiteral("("));
        form.Append_ButtonClick();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("("));
        form.addField_RadioButton->setChecked(true);
        form.addField_RadioButtonClick();
        form.Append_ButtonClick();
        // The memo now has an opening bracket without its partner. The refusal must leave the
        // dialog and its expression usable, because the missing bracket is appended to the same
        // text next.
        form.Ok_ButtonClick();
        EXPECT_EQ(texts(), QStringList{TForm_Exactitude::badExpression});
        form.AddQueto_RadioButton->setChecked(true);
        form.Queto_ComboBox->setCurrentText(QStringLiteral(")"));
        form.Append_ButtonClick();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("(年龄=30)"));
        form.Ok_ButtonClick();
        return form.result();
    });
    window().Exactitude_QueryClick();
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("张三")});
}

// The form is used without being shown, and its handler is called directly, so the error reaches
// the test as an exception. After it the condition must still be empty, with no half-added step.
TEST_F(ResultQueries, ATypedFieldNameRaisesNothingUntilAdded)
{
    show();
    TForm_Exactitude form(&window());
    form.FormActivate();
    form.Field_ComboBox->setCurrentText(QStringLiteral("无此字段"));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_THROW(form.Append_ButtonClick(), db::Error);
    EXPECT_TRUE(form.WhereCondition.isEmpty());
}

TEST_F(ResultQueries, TheDateFormatChooserSetsTheValueMask)
{
    show();
    TForm_Exactitude form(&window());
    form.FormActivate();
    form.Field_ComboBox->setCurrentText(QStringLiteral("生日"));
    ASSERT_EQ(form.Content_MaskEdit->editMask(), TForm_Exactitude::dateMask);
    // One entry for each opening of the chooser: the row it starts on, or -1 when it has no
    // selected format.
    QList<int> preselected;
    const auto choose = [&](const QString &format) {
        // The script lives only inside this lambda, so each call plays its own chooser. It picks
        // the wanted row and answers Accepted without pressing a button. The format must be in the
        // list, as front() needs a match.
        ui::ModalScript script([&](QDialog &dialog) {
            auto &chooser = dynamic_cast<TForm_MaskFormat &>(dialog);
            preselected << (chooser.SelectedFormat().isEmpty() ? -1 : chooser.DateTime_ListBox->currentRow());
            chooser.DateTime_ListBox->setCurrentItem(chooser.DateTime_ListBox->findItems(format, Qt::MatchExactly).front());
            return int(QDialog::Accepted);
        });
        form.Format_ButtonClick();
    };
    choose(QStringLiteral("YYYY"));
    EXPECT_EQ(form.Content_MaskEdit->editMask(), QStringLiteral("!0000;1; "));
    choose(QStringLiteral("YYYY-MM"));
    EXPECT_EQ(form.Content_MaskEdit->editMask(), QStringLiteral("!0000-00;1; "));
    // The first opening finds the default date mask, which selects no format, hence -1. The second
    // starts on row 2, the format YYYY chosen just before, so the chooser reads its selection back
    // from the mask.
    EXPECT_EQ(preselected, (QList<int>{-1, 2}));
}

TEST_F(ResultQueries, AnEditInTheResultIsSavedAndSurvivesReopening)
{
    show();
    ASSERT_EQ(combined({{QStringLiteral("年龄"), QStringLiteral("<"), QStringLiteral("35")}}), 1);
    ASSERT_TRUE(resultShown());
    ASSERT_TRUE(shown().locate(QStringLiteral("姓名"), QStringLiteral("张三")));
    // The record is left in edit state without a post, so saving has to finish the pending edit
    // too. The modified flag is set by hand because the value is put into the field directly, not
    // typed in the grid.
    shown().edit();
    shown().fieldByName(QStringLiteral("年龄")).setValue(qint64(33));
    window().Main_DBGrid->SetModified(true);
    ASSERT_TRUE(window().SaveTableClick());
    EXPECT_EQ(storedAge(QStringLiteral("张三")), 33);
    // The table's own rows were read again.
    ASSERT_TRUE(window().GridQuery->locate(QStringLiteral("姓名"), QStringLiteral("张三")));
    EXPECT_EQ(window().GridQuery->fieldByName(QStringLiteral("年龄")).asInteger(), 33);

    // The whole main window is destroyed and opened again, so the value can only come from the
    // store. References taken from the old window are invalid from here on.
    scene.main.reset();
    scene.open();
    show();
    ASSERT_TRUE(shown().locate(QStringLiteral("姓名"), QStringLiteral("张三")));
    EXPECT_EQ(shown().fieldByName(QStringLiteral("年龄")).asInteger(), 33);
}

TEST_F(ResultQueries, EntryRulesHoldInTheResult)
{
    // The rule is stored before the table is shown, and the edit is then made in the query result,
    // not in the table's own rows.
    system.setFieldInput(table, field(table, QStringLiteral("年龄")),
                         {{QStringLiteral("IsRange"), true}, {QStringLiteral("MinValue"), 1.0},
                          {QStringLiteral("MaxValue"), 100.0}});
    show();
    ASSERT_EQ(combined({{QStringLiteral("年龄"), QStringLiteral("<"), QStringLiteral("35")}}), 1);
    selectCell(QStringLiteral("年龄"), QStringLiteral("张三"));
    // Sets the value the cell had on entry, 30. The 500 below lies outside 1 to 100, so the field
    // must return to 30 and one message is shown.
    window().CellValueOnEntry = shown().fieldByName(QStringLiteral("年龄")).value();
    shown().edit();
    shown().fieldByName(QStringLiteral("年龄")).setAsString(QStringLiteral("500"));
    EXPECT_EQ(shown().fieldByName(QStringLiteral("年龄")).asInteger(), 30);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("您限定输入范围为1~100，请检查！")});
}

TEST_F(ResultQueries, ARowAddedOrDeletedInTheResultIsStoredWithItsKey)
{
    show();
    ASSERT_EQ(combined({{QStringLiteral("年龄"), QStringLiteral(">"), QStringLiteral("75")}}), 1);
    window().Row_Append->trigger();
    shown().fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("新人"));
    shown().post();
    // The row must have its key as soon as it is posted, before saving. The stored row is then
    // compared with it: a differing key would make later edits in the result miss the row.
    const qint64 key = shown().fieldByName(QStringLiteral("RowID")).asInteger();
    EXPECT_NE(key, 0);
    ASSERT_TRUE(window().SaveTableClick());
    const db::ResultSet stored = system.dbfConnection().query(
        QStringLiteral("select `RowID` from `职工` where `姓名` = ?"), {QStringLiteral("新人")});
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows.at(0).at(0).toLongLong(), key);

    ASSERT_TRUE(shown().locate(QStringLiteral("姓名"), QStringLiteral("甲_并且_乙")));
    // The answer is set up before the command, because the question is asked while the deletion
    // runs.
    messages().answer(ui::Button::Yes);
    window().Row_Delete->trigger();
    ASSERT_TRUE(window().SaveTableClick());
    EXPECT_TRUE(system.dbfConnection()
                    .query(QStringLiteral("select `RowID` from `职工` where `姓名` = ?"), {QStringLiteral("甲_并且_乙")})
                    .rows.empty());
}

TEST_F(ResultQueries, ShowAllWritesTheResultsEditsAndShowsEveryRow)
{
    show();
    ASSERT_EQ(fuzzy(QStringLiteral("姓名"), condition::containsWord, QStringLiteral("_或者_")), 1);
    ASSERT_TRUE(resultShown());
    ASSERT_EQ(shownNames(), QStringList{QStringLiteral("李四_或者_")});
    // The edit is posted to the result but not saved, so only the show-all command can bring 44
    // into the table.
    shown().edit();
    shown().fieldByName(QStringLiteral("年龄")).setValue(qint64(44));
    shown().post();
    window().Main_DBGrid->SetModified(true);
    selectCell(QStringLiteral("年龄"), QStringLiteral("李四_或者_"));
    window().EqualClick(); // quick queries act on the shown result
    EXPECT_TRUE(window().ResultQuery->isFiltered());

    window().Show_AllRow->trigger();
    EXPECT_EQ(storedAge(QStringLiteral("李四_或者_")), 44);
    EXPECT_EQ(window().Main_DBGrid->GetDataSource(), window().Main_DataSource.get());
    // All six rows are back, though a query and a quick filter were both in force before.
    EXPECT_EQ(shownNames().size(), 6);
    EXPECT_TRUE(shown().filter().isEmpty());
}

// The only row aged 60 becomes 61 without being saved. O'Neil can appear in the second result only
// if that edit was written before the query ran, since 60 is not above 60.
TEST_F(ResultQueries, ANewQueryWritesThePreviousResultsEditsFirst)
{
    show();
    ASSERT_EQ(combined({{QStringLiteral("年龄"), QStringLiteral("="), QStringLiteral("60")}}), 1);
    shown().edit();
    shown().fieldByName(QStringLiteral("年龄")).setValue(qint64(61));
    window().Main_DBGrid->SetModified(true);
    ASSERT_EQ(combined({{QStringLiteral("年龄"), QStringLiteral(">"), QStringLiteral("60")}}), 1);
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("O'Neil"), ResultQueryScene::injection, QStringLiteral("甲_并且_乙")}));
}

TEST_F(ResultQueries, FuzzyQueryOnTextAndDateUsesTheChosenField)
{
    show();
    selectCell(QStringLiteral("姓名"), QStringLiteral("张三"));
    ASSERT_EQ(fuzzy(QStringLiteral("生日"), condition::containsWord, QStringLiteral("2004")), 1);
    EXPECT_EQ(preselected, QStringLiteral("姓名"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("张三")});
    // The grid now shows the one row of the first result. The second query still finds five rows,
    // so it searches the whole table and not the result before it.
    selectCell(QStringLiteral("姓名"), QStringLiteral("张三"));
    ASSERT_EQ(fuzzy(QStringLiteral("姓名"), condition::notContainsWord, QStringLiteral("'")), 1);
    EXPECT_EQ(shownNames(), (QStringList{ResultQueryScene::injection, QStringLiteral("张三"), QStringLiteral("李四_或者_"),
                                         QStringLiteral("王\"五"), QStringLiteral("甲_并且_乙")}));
    EXPECT_EQ(logModules().filter(QStringLiteral("模糊查询")).size(), 2);
}

TEST_F(ResultQueries, FuzzyQueryRefusesFieldsThatAreNoTextOrDateOfTheTable)
{
    show();
    selectCell(QStringLiteral("年龄"), QStringLiteral("张三"));
    // A number field under the cursor is refused before the dialog opens: no dialog, one message
    // and no log row.
    EXPECT_EQ(fuzzy(QStringLiteral("姓名"), condition::containsWord, QStringLiteral("张")), 0);
    EXPECT_EQ(texts(), QStringList{TForm_mistiness::refusal});
    EXPECT_TRUE(logModules().filter(QStringLiteral("模糊查询")).isEmpty());

    // From a text field the dialog does open, and the refusal comes at 确定, because 名称 is no field
    // of the table itself.
    selectCell(QStringLiteral("姓名"), QStringLiteral("张三"));
    EXPECT_EQ(fuzzy(QStringLiteral("名称"), condition::containsWord, QStringLiteral("财")), 1);
    EXPECT_EQ(texts(), (QStringList{TForm_mistiness::refusal, TForm_mistiness::refusal}));
    EXPECT_FALSE(resultShown());
}

} // namespace
