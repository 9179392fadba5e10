// The replace command through its handler on the real main window, the
// dialog played by a script and the boxes answered by the recorder: 完全替换
// refused and accepted (and saved), the current row and a found row
// replaced, the fields offered, and the conversion of replacements.
#include "tests/shell/query/QueryScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/FieldValue.h"
#include "platform/ui/ModalDialog.h"
#include "shell/query/ReplaceValue.h"
#include "shell/query/Unit_Replace.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Drives the replace dialog from open to close and compares the grid, the boxes and, after a save,
// the stored table with what is expected. playReplace opens the dialog through the main window's
// handler and hands it to the test's lambda, which fills it with choose and findBy and clicks its
// buttons; most checks follow once the dialog has closed. Answers to questions are set beforehand,
// because the boxes come up inside those clicks. The conversion cases skip the dialog and call
// ReplaceValue::convert on a field of the grid.
const QString done = QStringLiteral("字段值替换全部完毕！");

// The lambda runs while the dialog is open, so anything read from the dialog must be copied out
// there. The closing assertion demands exactly one dialog, Form_Replace; being in a helper, its
// failure ends only playReplace and the calling test goes on.
void playReplace(QueryScene &scene, const std::function<void(TForm_Replace &)> &play)
{
    ui::ModalScript user([&](QDialog &dialog) {
        play(static_cast<TForm_Replace &>(dialog));
        return int(QDialog::Rejected);
    });
    scene.run(&TForm_Tablinum::ReplaceValueClick);
    ASSERT_EQ(user.shown(), QStringList({QStringLiteral("Form_Replace")}));
}

// The field is picked by its shown text. For a field that is not offered findText gives -1, which
// leaves the box with no selection.
void choose(TForm_Replace &replace, const QString &field, const QString &replacement)
{
    replace.FieldName_ComboBox->setCurrentIndex(replace.FieldName_ComboBox->findText(field));
    replace.Replace_Edit->setText(replacement);
}

// The find value is needed: the box unchecked and the text typed.
void findBy(TForm_Replace &replace, const QString &text)
{
    // A click toggles the box, so this relies on it being checked, as it is when the dialog opens;
    // a second call would check it again.
    replace.NoInputValue_CheckBox->click();
    replace.Find_Edit->setText(text);
}

// Reads the table itself rather than the grid, so it shows only what a save has written. The query
// sets no order, so compare the result by position only when all values are equal.
QStringList storedPay(QueryScene &scene)
{
    QStringList pay;
    for (const auto &row : scene.system.dbfConnection().query(QStringLiteral("select 工资 from 职工")).rows)
        pay << db::valueText(row.at(0));
    return pay;
}

// 工资 has width 5 with 2 decimals, and 123.40 needs six characters. 完全替换 refuses such a value with
// a single box for the whole run, without asking the update question, whereas 替换 on the current
// row writes null instead.
TEST(Replace, AllTooLargeForTheFieldIsRefusedOnceAndWritesNothing)
{
    QueryScene scene;
    playReplace(scene, [](TForm_Replace &replace) {
        choose(replace, QStringLiteral("工资"), QStringLiteral("123.4"));
        replace.AllReplace_Button->click();
    });
    EXPECT_EQ(scene.messageTexts(), QStringList({QStringLiteral("“工资”字段放不下替换结果123.4，请检查！")}));
    EXPECT_EQ(scene.column(QStringLiteral("工资")),
              QStringList({QStringLiteral("30"), QStringLiteral("50.5"), QStringLiteral("40"), QStringLiteral("20.25")}));
    EXPECT_EQ(scene.grid().pendingChangeCount(), 0);
    EXPECT_FALSE(scene.window().Main_DBGrid->Modified());
}

TEST(Replace, AllAcceptedWritesEveryRowWhichTheSaveStores)
{
    QueryScene scene;
    scene.messages().answer(ui::Button::Yes);
    // Starts as true so that the test also fails if the closing box never appears.
    bool heldAtTheEnd = true;
    playReplace(scene, [&](TForm_Replace &replace) {
        choose(replace, QStringLiteral("工资"), QStringLiteral("12.3"));
        // The grid behind the closing box already shows what was written.
        const ui::MessageHandler recording = ui::setMessageHandler([&](const ui::Message &message) {
            if (message.text == done)
                heldAtTheEnd = scene.grid().controlsDisabled();
            // Passing the message on keeps the recorder in charge: it still lists the box and
            // supplies the answer.
            return recording(message);
        });
        replace.AllReplace_Button->click();
        // The recorder must be back before the lambda returns, since the temporary handler refers
        // to the local variable recording.
        ui::setMessageHandler(recording);
    });
    EXPECT_FALSE(heldAtTheEnd);
    // Fatal on a mismatch, because the next line indexes the first message.
    ASSERT_EQ(scene.messageTexts(), QStringList({QStringLiteral("是否更新字段“工资”所有的数据？"), done}));
    EXPECT_EQ(scene.messages().messages()[0].caption, QStringLiteral("存盘提示"));
    EXPECT_EQ(scene.column(QStringLiteral("工资")), QStringList(4, QStringLiteral("12.3")));
    EXPECT_TRUE(scene.window().Main_DBGrid->Modified());
    EXPECT_FALSE(scene.window().Main_DBGrid->GetDataSource()->dataSet()->controlsDisabled());

    // The save asks a question of its own, so it needs another answer.
    scene.messages().answer(ui::Button::Yes);
    ASSERT_TRUE(scene.window().SaveTableClick());
    EXPECT_EQ(storedPay(scene), QStringList(4, QStringLiteral("12.3")));
    EXPECT_EQ(QueryScene::logged(QStringLiteral("替换")), 0);
}

// Refusing the question must also give the grid its controls back; otherwise it would stay frozen
// after the dialog closes.
TEST(Replace, AllAnsweredNoWritesNothingAndReleasesTheGrid)
{
    QueryScene scene;
    scene.messages().answer(ui::Button::No);
    playReplace(scene, [](TForm_Replace &replace) {
        choose(replace, QStringLiteral("年龄"), QStringLiteral("50"));
        replace.AllReplace_Button->click();
    });
    EXPECT_EQ(scene.messageTexts(), QStringList({QStringLiteral("是否更新字段“年龄”所有的数据？")}));
    EXPECT_EQ(scene.grid().pendingChangeCount(), 0);
    EXPECT_FALSE(scene.grid().controlsDisabled());
}

TEST(Replace, AllAfterAQuickQueryChangesOnlyTheRowsShown)
{
    QueryScene scene;
    // The filter is set straight on the grid's data set and leaves 张三 and 王五, the two people in
    // D1.
    scene.grid().setFilter(QStringLiteral("部门 = 'D1'"));
    scene.grid().setFiltered(true);
    scene.messages().answer(ui::Button::Yes);
    playReplace(scene, [](TForm_Replace &replace) {
        choose(replace, QStringLiteral("年龄"), QStringLiteral("50"));
        replace.AllReplace_Button->click();
    });
    // The filter comes off so that the D2 rows can be read too: 李四 keeps 40 and 赵六 keeps 35. The
    // comparison goes by name because 年龄, the column being changed, is also the one the rows are
    // ordered by.
    scene.grid().setFiltered(false);
    EXPECT_EQ(scene.byName(QStringLiteral("年龄")),
              (QMap<QString, QString>{{QStringLiteral("张三"), QStringLiteral("50")}, {QStringLiteral("李四"), QStringLiteral("40")},
                                      {QStringLiteral("王五"), QStringLiteral("50")}, {QStringLiteral("赵六"), QStringLiteral("35")}}));
}

// The refusals of 完全替换 and of 替换 that leave every row as it was.
struct Refusal {
    const char *name;
    // GoogleTest finds this by argument lookup and prints the case's name in its output instead of
    // the raw bytes of the struct.
    friend void PrintTo(const Refusal &c, std::ostream *out) { *out << c.name; }
    std::function<void(TForm_Replace &)> play;
    // The boxes expected, in order; empty where the command stops without a word.
    QStringList messages;
};

class ReplaceRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplaceRefusal, WritesNothing)
{
    QueryScene scene;
    // The third row by age, neither first nor last, so a command that ran through the rows and
    // left the cursor at either end would be noticed.
    scene.grid().setRecNo(3);
    ASSERT_EQ(scene.grid().fieldByName(QStringLiteral("姓名")).asString(), QStringLiteral("赵六"));
    playReplace(scene, GetParam().play);
    EXPECT_EQ(scene.messageTexts(), GetParam().messages);
    EXPECT_EQ(scene.grid().pendingChangeCount(), 0);
    EXPECT_EQ(scene.grid().state(), db::DataSetState::Browse);
    EXPECT_EQ(scene.grid().fieldByName(QStringLiteral("姓名")).asString(), QStringLiteral("赵六"));
}

// Each case has one reason to stop. Where the find value is missing, the replacement itself is
// valid, and 2001-02-30 has the form of a date but names no real day. The last two cases expect no
// box: a search without a match and an empty replacement both end silently.
INSTANTIATE_TEST_SUITE_P(
    Replace, ReplaceRefusal,
    ::testing::Values(
        Refusal{"all with an integer that is no number",
                [](TForm_Replace &replace) {
                    choose(replace, QStringLiteral("年龄"), QStringLiteral("abc"));
                    replace.AllReplace_Button->click();
                },
                {QStringLiteral("替换内容不是该字段能接受的值，请检查！")}},
        Refusal{"all with a date that is none",
                [](TForm_Replace &replace) {
                    choose(replace, QStringLiteral("生日"), QStringLiteral("2001-02-30"));
                    replace.AllReplace_Button->click();
                },
                {QStringLiteral("替换内容不是该字段能接受的值，请检查！")}},
        Refusal{"all without the needed find value",
                [](TForm_Replace &replace) {
                    choose(replace, QStringLiteral("年龄"), QStringLiteral("50"));
                    replace.NoInputValue_CheckBox->click();
                    replace.AllReplace_Button->click();
                },
                {QStringLiteral("查找值没有输入，请检查！")}},
        Refusal{"found row without a find value",
                [](TForm_Replace &replace) {
                    choose(replace, QStringLiteral("姓名"), QStringLiteral("某某"));
                    replace.NoInputValue_CheckBox->click();
                    replace.Replace_Button->click();
                },
                {QStringLiteral("查找值没有输入，请检查！")}},
        Refusal{"found row when none matches",
                [](TForm_Replace &replace) {
                    choose(replace, QStringLiteral("姓名"), QStringLiteral("某某"));
                    findBy(replace, QStringLiteral("无此人"));
                    replace.Replace_Button->click();
                },
                {}},
        Refusal{"empty replacement",
                [](TForm_Replace &replace) {
                    choose(replace, QStringLiteral("姓名"), QString());
                    replace.Replace_Button->click();
                },
                {}}),
    casenames::CaseName());

// With the find box checked, 替换 works on the grid's current row, here 张三. The value is too large,
// so the user is told and null is written. The row is not posted: the grid stays in Edit, yet
// already counts as modified.
TEST(Replace, TheCurrentRowTakesTheConvertedValueAndStaysInEditState)
{
    QueryScene scene;
    scene.grid().setRecNo(2);
    playReplace(scene, [](TForm_Replace &replace) {
        EXPECT_TRUE(replace.NoInputValue_CheckBox->isChecked());
        EXPECT_FALSE(replace.Find_Edit->isEnabled());
        EXPECT_FALSE(replace.Find_Button->isEnabled());
        choose(replace, QStringLiteral("工资"), QStringLiteral("123.4"));
        replace.Replace_Button->click();
    });
    EXPECT_EQ(scene.messageTexts(), QStringList({QStringLiteral("“工资”字段放不下替换结果123.4，将用空值代替！")}));
    EXPECT_EQ(scene.grid().state(), db::DataSetState::Edit);
    EXPECT_EQ(scene.grid().fieldByName(QStringLiteral("姓名")).asString(), QStringLiteral("张三"));
    EXPECT_TRUE(scene.grid().fieldByName(QStringLiteral("工资")).isNull());
    EXPECT_TRUE(scene.window().Main_DBGrid->Modified());
}

TEST(Replace, AFoundRowIsWrittenThroughTheGridAndLeavesTheSearchWhenItNoLongerMatches)
{
    QueryScene scene;
    // No record count can be -1, so the 0 expected below must come from the dialog.
    int matchesAfter = -1;
    playReplace(scene, [&](TForm_Replace &replace) {
        choose(replace, QStringLiteral("姓名"), QStringLiteral("王小五"));
        findBy(replace, QStringLiteral("王五"));
        EXPECT_TRUE(replace.Find_Edit->isEnabled() && replace.Find_Button->isEnabled());
        replace.Replace_Button->click();
        matchesAfter = replace.Adoselect->recordCount();
    });
    EXPECT_EQ(matchesAfter, 0);
    EXPECT_EQ(scene.column(QStringLiteral("姓名")),
              QStringList({QStringLiteral("王小五"), QStringLiteral("张三"), QStringLiteral("赵六"), QStringLiteral("李四")}));
    // Unlike the current-row case, the found row is posted: one change is pending and the grid is
    // back in Browse.
    EXPECT_EQ(scene.grid().pendingChangeCount(), 1);
    EXPECT_EQ(scene.grid().state(), db::DataSetState::Browse);
}

TEST(Replace, FindMovesOnAndAsksToStartAgainAtTheEnd)
{
    QueryScene scene;
    scene.messages().answer(ui::Button::Yes);
    QStringList visited, matches;
    playReplace(scene, [&](TForm_Replace &replace) {
        choose(replace, QStringLiteral("部门"), QString());
        findBy(replace, QStringLiteral("D2"));
        // Taken before the first click, and column reads by row index on a const data set, so the
        // search position does not move.
        matches = QueryScene::column(*replace.Adoselect, QStringLiteral("姓名"));
        // With two matches the clicks show 李四, 李四 again and then 赵六: the second finds nothing
        // further, and with the one Yes the search returns to the first match.
        for (int click = 0; click < 3; ++click) {
            replace.Find_Button->click();
            visited << scene.grid().fieldByName(QStringLiteral("姓名")).asString();
        }
    });
    // 查找 moves on from the copy's first match before it shows one.
    ASSERT_EQ(matches, QStringList({QStringLiteral("赵六"), QStringLiteral("李四")}));
    EXPECT_EQ(visited, QStringList({matches[1], matches[1], matches[0]}));
    EXPECT_EQ(scene.messageTexts(), QStringList({QStringLiteral("已到记录尾，要重新查找记录吗？")}));
}

// Only the table's own columns that the user may change are offered.
TEST(Replace, OffersOnlyTheTablesColumnsTheUserMayChange)
{
    QueryScene scene;
    scene.grid().fieldByName(QStringLiteral("年龄")).setReadOnly(true);
    QStringList offered;
    playReplace(scene, [&](TForm_Replace &replace) {
        for (int i = 0; i < replace.FieldName_ComboBox->count(); ++i)
            offered << replace.FieldName_ComboBox->itemText(i);
    });
    // 年龄 is missing because it was made read-only, and 名称 because it belongs to 部门表 and is only
    // shown through the match.
    EXPECT_EQ(offered, QStringList({QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("工资"),
                                    QStringLiteral("生日"), QStringLiteral("在职")}));

    scene.window().Main_DBGrid->SetReadOnly(true);
    offered.clear();
    // Recording the count as text tells an empty list of fields from a script that never ran,
    // which would leave offered empty.
    playReplace(scene, [&](TForm_Replace &replace) { offered << QString::number(replace.FieldName_ComboBox->count()); });
    EXPECT_EQ(offered, QStringList({QStringLiteral("0")}));
}

// The value a replacement writes, by field kind.
struct ConversionCase {
    const char *name;
    friend void PrintTo(const ConversionCase &c, std::ostream *out) { *out << c.name; }
    QString field;
    QString replacement;
    ReplaceValue::Outcome outcome;
    db::Value value;
};

class ReplaceConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ReplaceConversion, WritesItsValue)
{
    QueryScene scene;
    const ConversionCase &c = GetParam();
    const ReplaceValue::Conversion converted =
        ReplaceValue::convert(scene.grid().fieldByName(c.field), c.replacement);
    EXPECT_EQ(converted.outcome, c.outcome);
    // Nullness is compared on its own, so a refused value must still be null or not as the case
    // says: "logical neither" expects false, not null.
    EXPECT_EQ(db::isNull(converted.value), db::isNull(c.value));
    if (!db::isNull(c.value)) {
        EXPECT_EQ(converted.value, c.value);
    }
}

using ReplaceValue::Outcome;
// Width 5 less the point and 2 decimals leaves two places before the point. -9.4 fills both with
// its sign, -10 needs three, and 99.5 is refused because it rounds up to 100. 4294967296 is 2 to
// the power 32, too big for the integer field although a qint64 could hold it. An emptied integer
// is accepted as null.
INSTANTIATE_TEST_SUITE_P(
    Replace, ReplaceConversion,
    ::testing::Values(
        ConversionCase{"text as typed", QStringLiteral("姓名"), QStringLiteral(" 12 "), Outcome::Accepted, QStringLiteral(" 12 ")},
        ConversionCase{"integer", QStringLiteral("年龄"), QStringLiteral("42"), Outcome::Accepted, qint64(42)},
        ConversionCase{"integer with decimals", QStringLiteral("年龄"), QStringLiteral("4.5"), Outcome::NotAValue, {}},
        ConversionCase{"integer beyond 32 bits", QStringLiteral("年龄"), QStringLiteral("4294967296"), Outcome::NotAValue, {}},
        ConversionCase{"integer emptied", QStringLiteral("年龄"), QStringLiteral(""), Outcome::Accepted, {}},
        ConversionCase{"logical number", QStringLiteral("在职"), QStringLiteral("2"), Outcome::Accepted, true},
        ConversionCase{"logical zero", QStringLiteral("在职"), QStringLiteral("0"), Outcome::Accepted, false},
        ConversionCase{"logical word", QStringLiteral("在职"), QStringLiteral("true"), Outcome::Accepted, true},
        ConversionCase{"logical neither", QStringLiteral("在职"), QStringLiteral("是"), Outcome::NotAValue, false},
        ConversionCase{"real that fits", QStringLiteral("工资"), QStringLiteral("-9.4"), Outcome::Accepted, -9.4},
        ConversionCase{"real rounding past the width", QStringLiteral("工资"), QStringLiteral("99.5"), Outcome::TooLarge, {}},
        ConversionCase{"real negative past the width", QStringLiteral("工资"), QStringLiteral("-10"), Outcome::TooLarge, {}},
        ConversionCase{"real that is no number", QStringLiteral("工资"), QStringLiteral("1e"), Outcome::NotAValue, {}},
        ConversionCase{"date", QStringLiteral("生日"), QStringLiteral("2001-02-03"), Outcome::Accepted, QDate(2001, 2, 3)},
        ConversionCase{"date that is none", QStringLiteral("生日"), QStringLiteral("2001-13-01"), Outcome::NotAValue, {}}),
    casenames::CaseName());

} // namespace
