// The find command through its handler on the real main window, the dialog
// played by a script: the filter texts the search copy gets, first and next
// with their messages, the grid's own filter kept, and refused find texts
// that leave the previous filter in force.
#include "tests/shell/query/QueryScene.h"

#include "platform/db/Error.h"
#include "platform/ui/ModalDialog.h"
#include "shell/query/FindSearch.h"
#include "shell/query/Unit_Find.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

const QString noRow = QStringLiteral("该字段值没有相应的记录可查询，请检查！");
const QString atEnd = QStringLiteral("已到记录尾，请检查！");

// Opens the find dialog from the menu's handler and plays the user's part.
void playFind(QueryScene &scene, const std::function<void(TForm_Find &)> &play)
{
    // The script has to exist before the handler runs, because the handler opens the dialog and
    // the callback plays the user while it is open. The cast is unchecked, so this helper suits
    // only commands that open the find dialog.
    ui::ModalScript user([&](QDialog &dialog) {
        play(static_cast<TForm_Find &>(dialog));
        return int(QDialog::Rejected);
    });
    scene.run(&TForm_Tablinum::FindValueClick);
    // A failed assertion leaves only this helper, and the calling test carries on. Tests therefore
    // start their captured values so that a script that never ran shows up in their own checks.
    ASSERT_EQ(user.shown(), QStringList({QStringLiteral("Form_Find")}));
}

void choose(TForm_Find &find, const QString &field, const QString &text)
{
    // The field is set before the text because the text is judged by the field's kind. Each change
    // of the text sets the filter anew, without a button being pressed.
    find.FieldName_ComboBox->setCurrentIndex(find.FieldName_ComboBox->findText(field));
    find.Find_Edit->setText(text);
}

QString current(QueryScene &scene) { return scene.grid().fieldByName(QStringLiteral("姓名")).asString(); }

TEST(Find, NextRightAfterTheFilterIsSetMovesToTheSecondMatchThenFirstAndTheEnd)
{
    QueryScene scene;
    QStringList visited, matches;
    // Starts as true so that the check after the dialog fails if the script never ran. Inside, one
    // enabled button is enough to keep it true.
    bool enabledBefore = true;
    playFind(scene, [&](TForm_Find &find) {
        EXPECT_EQ(find.AllChar_CheckBox->isChecked(), true);
        enabledBefore = find.FindFirst_Button->isEnabled() || find.FindNext_Button->isEnabled();
        choose(find, QStringLiteral("部门"), QStringLiteral("D1"));
        matches = QueryScene::column(*find.Adoselect, QStringLiteral("姓名"));
        EXPECT_TRUE(find.FindFirst_Button->isEnabled() && find.FindNext_Button->isEnabled());
        // Setting the filter leaves the search on its first match, 王五, so Next pressed straight
        // away goes to the second, 张三, without First having been used.
        find.FindNext_Button->click();
        visited << current(scene);
        find.FindFirst_Button->click();
        visited << current(scene);
        for (int click = 0; click < 3; ++click) {
            find.FindNext_Button->click();
            visited << current(scene);
        }
    });
    EXPECT_FALSE(enabledBefore);
    // Found rows come in the order the grid shows them (by 年龄).
    ASSERT_EQ(matches, QStringList({QStringLiteral("王五"), QStringLiteral("张三")}));
    // First returns to 王五, the next click reaches 张三, and the last two clicks stay there. One end
    // message is expected for all the clicks together.
    EXPECT_EQ(visited, QStringList({matches[1], matches[0], matches[1], matches[1], matches[1]}));
    EXPECT_EQ(scene.messageTexts(), QStringList({atEnd}));
    // The filter belongs to the search copy, so the grid still has its four rows.
    EXPECT_EQ(scene.grid().recordCount(), 4);
    EXPECT_EQ(QueryScene::logged(QStringLiteral("查找")), 0);
}

TEST(Find, NoMatchingRowIsToldAndTheGridStays)
{
    QueryScene scene;
    // Row 2 is 张三, not the first row, so a search that wrongly moved the grid to the top would be
    // seen.
    scene.grid().setRecNo(2);
    playFind(scene, [&](TForm_Find &find) {
        // The quotes must stay part of the searched value. If they ended it, "or 1=1" would match
        // every row and no message would come.
        choose(find, QStringLiteral("姓名"), QStringLiteral("x' or 1=1 or 'x"));
        find.FindFirst_Button->click();
    });
    EXPECT_EQ(scene.messageTexts(), QStringList({noRow}));
    EXPECT_EQ(current(scene), QStringLiteral("张三"));
}

TEST(Find, TheFieldBoxListsTheShownFieldsButTheRowKey)
{
    QueryScene scene;
    QStringList names;
    playFind(scene, [&](TForm_Find &find) {
        for (int i = 0; i < find.FieldName_ComboBox->count(); ++i)
            names << find.FieldName_ComboBox->itemText(i);
        // No field is chosen when the dialog opens.
        EXPECT_EQ(find.FieldName_ComboBox->currentIndex(), -1);
    });
    EXPECT_EQ(names, QStringList({QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("年龄"),
                                  QStringLiteral("工资"), QStringLiteral("生日"), QStringLiteral("在职"),
                                  QStringLiteral("名称")}));
}

// The search stays inside the grid's quick-query filter, whose text is
// kept; a new find text replaces the comparison, and a numeric search
// looks at every row.
TEST(Find, TextSearchesStayInsideTheGridsFilterWhichIsKept)
{
    QueryScene scene;
    // This leaves three of the four rows: 王五, aged 25, drops out. The search for D1 must then find
    // 张三 first, although 王五 comes before him in the unfiltered grid.
    scene.grid().setFilter(QStringLiteral("年龄>26"));
    scene.grid().setFiltered(true);
    QStringList filters;
    QString found;
    playFind(scene, [&](TForm_Find &find) {
        choose(find, QStringLiteral("部门"), QStringLiteral("D2"));
        filters << find.Adoselect->filter();
        find.Find_Edit->setText(QStringLiteral("D1"));
        filters << find.Adoselect->filter();
        find.FindFirst_Button->click();
        found = current(scene);
        choose(find, QStringLiteral("年龄"), QStringLiteral("25"));
        filters << find.Adoselect->filter();
        // The row aged 25 lies outside the grid's filter, so a count of 1 shows that the numeric
        // search did not keep that condition.
        EXPECT_EQ(find.Adoselect->recordCount(), 1);
    });
    EXPECT_EQ(filters, QStringList({QStringLiteral("(年龄>26) and 部门 = 'D2'"), QStringLiteral("(年龄>26) and 部门 = 'D1'"),
                                    QStringLiteral("年龄=25")}));
    EXPECT_EQ(found, QStringLiteral("张三"));
    EXPECT_EQ(scene.grid().filter(), QStringLiteral("年龄>26"));
    EXPECT_EQ(scene.grid().recordCount(), 3);
}

TEST(Find, ANumericTextThatIsNoNumberIsRefusedAndThePreviousFilterStays)
{
    QueryScene scene;
    QString filterAfter;
    playFind(scene, [&](TForm_Find &find) {
        choose(find, QStringLiteral("年龄"), QStringLiteral("30"));
        // The text begins with a valid number, so reading only its start would let it through. It
        // is refused as a whole, and 年龄=30 stays in force for the click that follows, which finds
        // 张三 without a second message.
        find.Find_Edit->setText(QStringLiteral("30 or 1=1"));
        filterAfter = find.Adoselect->filter();
        find.FindFirst_Button->click();
    });
    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(scene.messageTexts()[0].contains(QStringLiteral("30 or 1=1")));
    EXPECT_EQ(filterAfter, QStringLiteral("年龄=30"));
    EXPECT_EQ(current(scene), QStringLiteral("张三"));
}

// The filter text of each field kind and option.
struct FilterCase {
    const char *name;
    // Defined as a friend inside the struct, it is still found by GoogleTest through the
    // argument's type, and failures name the case.
    friend void PrintTo(const FilterCase &c, std::ostream *out) { *out << c.name; }
    QString field;
    QString text;
    bool wholeWord;
    bool upperCase;
    std::optional<QString> filter;
    int matches;
};

class FindFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FindFilter, HasItsTextAndFindsItsRows)
{
    QueryScene scene;
    const FilterCase &c = GetParam();
    EXPECT_EQ(FindSearch::FilterText(scene.grid(), c.field, c.text, c.wholeWord, c.upperCase), c.filter);
    // The filter goes on a clone and the grid is passed beside it as the source of the fields and
    // of any filter of its own. It has none here, so the count depends on the comparison alone.
    const std::unique_ptr<db::DataSet> copy = scene.grid().clone();
    FindSearch::SetFilter(*copy, scene.grid(), c.field, c.text, c.wholeWord, c.upperCase);
    EXPECT_EQ(copy->recordCount(), c.matches);
}

// Whole-word text gives an equality and a part gives like with % on both sides, with inner quotes
// doubled in either form. Numbers are compared unquoted, and the integer case shows that they use
// equality even without the whole-word option. With the upper-case option d1 becomes D1 and finds
// two rows.
INSTANTIATE_TEST_SUITE_P(
    Find, FindFilter,
    ::testing::Values(
        FilterCase{"text whole word", QStringLiteral("姓名"), QStringLiteral("张三"), true, false,
                   QStringLiteral("姓名 = '张三'"), 1},
        FilterCase{"text part", QStringLiteral("姓名"), QStringLiteral("三"), false, false,
                   QStringLiteral("姓名 like '%三%'"), 1},
        FilterCase{"quotes doubled whole word", QStringLiteral("姓名"), QStringLiteral("x' or 1=1 or 'x"), true, false,
                   QStringLiteral("姓名 = 'x'' or 1=1 or ''x'"), 0},
        FilterCase{"quotes doubled part", QStringLiteral("姓名"), QStringLiteral("' or '"), false, false,
                   QStringLiteral("姓名 like '%'' or ''%'"), 0},
        FilterCase{"upper case", QStringLiteral("部门"), QStringLiteral("d1"), true, true, QStringLiteral("部门 = 'D1'"), 2},
        FilterCase{"match shown column", QStringLiteral("名称"), QStringLiteral("人事"), true, false,
                   QStringLiteral("名称 = '人事'"), 2},
        FilterCase{"date", QStringLiteral("生日"), QStringLiteral("1980-03-04"), true, false,
                   QStringLiteral("生日 = '1980-03-04'"), 1},
        FilterCase{"integer", QStringLiteral("年龄"), QStringLiteral("40"), false, false, QStringLiteral("年龄=40"), 1},
        FilterCase{"real", QStringLiteral("工资"), QStringLiteral("20.25"), true, false, QStringLiteral("工资=20.25"), 1},
        FilterCase{"logical", QStringLiteral("在职"), QStringLiteral("True"), true, false, QStringLiteral("在职 = 'True'"), 3}),
    casenames::CaseName());

TEST(Find, ANumericTextIsReadAsANumberBeforeItReachesAFilter)
{
    QueryScene scene;
    // Called without the dialog, the refusal arrives as a db::Error; through the dialog the same
    // kind of text leads to an error box.
    EXPECT_THROW(FindSearch::FilterText(scene.grid(), QStringLiteral("年龄"), QStringLiteral("1 or 1=1"), true, false),
                 db::Error);
}

} // namespace
