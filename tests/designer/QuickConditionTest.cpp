// The quick report's condition: what the builder shows and stores, the
// forms that run and that a report row keeps, and the checks that keep
// anything but a plain condition out of a statement.
#include "designer/QuickCondition.h"

#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

using quickreport::ValueKind;

namespace {

// Checks how a condition is put together from pieces, filled with values and screened before it
// may run. Each piece goes through appendExpression, which returns the text to show, while the
// builder gathers what stored, runnable and numberForm give afterwards. The tables feed one test
// body each, and the direct tests cover filling, symbols and the place of the caret.
struct Piece {
    ValueKind kind;
    QString field, op, connector, value;
};

// The same pieces in four forms: memo as shown, stored with numbered placeholders for the values,
// runnable with the values and the SQL connectors, and numberForm as runnable but with known field
// names turned into numbers.
struct BuildCase {
    std::string name;
    std::vector<Piece> pieces;
    QString memo, stored, runnable, numberForm;
};

// GoogleTest finds PrintTo through the argument's type and prints the name instead of the raw
// bytes of the case.
void PrintTo(const BuildCase &c, std::ostream *out) { *out << c.name; }

class ConditionBuilding : public testing::TestWithParam<BuildCase> {};

TEST_P(ConditionBuilding, ShowsStoresAndFillsEveryPiece)
{
    quickreport::ConditionBuilder builder;
    QString memo;
    // Only the first piece meets an empty memo, and its connector is left out. In the first case
    // 金额>100 therefore starts the text, and _并且_ appears only before 姓名.
    for (const Piece &piece : GetParam().pieces)
        memo += builder.appendExpression(piece.kind, piece.field, piece.op, piece.connector, piece.value,
                                         memo.isEmpty());
    EXPECT_EQ(memo, GetParam().memo);
    EXPECT_EQ(builder.stored(), GetParam().stored);
    EXPECT_EQ(builder.runnable(), GetParam().runnable);
    EXPECT_EQ(builder.numberForm({{QStringLiteral("金额"), 3}, {QStringLiteral("姓名"), 5}, {QStringLiteral("Age"), 8}}),
              GetParam().numberForm);
}

const QString q = QStringLiteral("\"");

// Placeholders count the pieces, even one that shows none: 在职 uses up entry 0, so Age gets 查询值1.
// For 包含 the percent signs stay in the stored text around the placeholder. The date 2024-01-05
// loses its dashes to match dtoc(生日,1). In the last case age becomes 8 although the map says Age,
// while 金额数 stays, since 金额 is only its beginning.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionBuilding,
    testing::Values(
        BuildCase{"number then contains",
                  {{ValueKind::Number, "金额", ">", "_并且_", "100"}, {ValueKind::Text, "姓名", "包含", "_并且_", "张"}},
                  "金额>100 _并且_ 姓名 包含 \"%张%\"",
                  "金额>查询值0 _并且_ 姓名 包含 \"%查询值1%\"",
                  "金额>100  And  姓名  Like  \"%张%\"",
                  "3>100  And  5  Like  \"%张%\""},
        BuildCase{"condition words inside a value stay as typed",
                  {{ValueKind::Text, "姓名", "=", "_或者_", "不包含_或者_"}},
                  "姓名=\"不包含_或者_\"", "姓名=\"查询值0\"", "姓名=\"不包含_或者_\"", "5=\"不包含_或者_\""},
        BuildCase{"logical takes an entry but no placeholder",
                  {{ValueKind::Logical, "在职", "=", "_并且_", "真"}, {ValueKind::Number, "Age", "<", "_或者_", "30"}},
                  "在职=.T. _或者_ Age<30", "在职=.T. _或者_ Age<查询值1", "在职=.T.  Or  Age<30",
                  "在职=.T.  Or  8<30"},
        BuildCase{"a date compares as dtoc gives it",
                  {{ValueKind::Date, "生日", ">=", "_并且_", "2024-01-05"}},
                  "dtoc(生日,1)>=\"20240105\"", "dtoc(生日,1)>=\"查询值0\"", "dtoc(生日,1)>=\"20240105\"",
                  "dtoc(生日,1)>=\"20240105\""},
        BuildCase{"a name is replaced whole, in any ASCII case",
                  {{ValueKind::Number, "age", "=", "_并且_", "1"}, {ValueKind::Number, "金额数", "=", "_并且_", "2"}},
                  "age=1 _并且_ 金额数=2", "age=查询值0 _并且_ 金额数=查询值1", "age=1  And  金额数=2",
                  "8=1  And  金额数=2"}),
    casenames::CaseName{});

TEST(ConditionValues, AreFilledInOnePassWithWholeNumbers)
{
    QStringList values;
    for (int i = 0; i < 13; ++i)
        values << QStringLiteral("v%1").arg(i);
    // This value looks like a placeholder itself. A second pass over the filled text would turn it
    // into v12, but it must come out as 查询值12.
    values[0] = QStringLiteral("查询值12");
    EXPECT_EQ(quickreport::fillValues(QStringLiteral("a=查询值0 b=查询值1 c=查询值12"), values),
              QStringLiteral("a=查询值12 b=v1 c=v12"));
}

TEST(ConditionValues, SymbolsTakeAnEntryEach)
{
    quickreport::ConditionBuilder builder;
    builder.appendSymbol(QStringLiteral("("), QStringLiteral("x"));
    // The bracket has used entry 0, so the 5 becomes entry 1 and is stored as 查询值1. Passing false
    // says this isn't the first expression, which puts the connector in even right after the
    // bracket.
    const QString shown = builder.appendExpression(ValueKind::Number, QStringLiteral("金额"), QStringLiteral(">"),
                                                   QStringLiteral("_并且_"), QStringLiteral("5"), false);
    builder.appendSymbol(QStringLiteral(")"), QString());
    EXPECT_EQ(shown, QStringLiteral(" _并且_ 金额>5"));
    EXPECT_EQ(builder.stored(), QStringLiteral("( _并且_ 金额>查询值1)"));
    builder.clear();
    EXPECT_TRUE(builder.stored().isEmpty());
    EXPECT_TRUE(builder.values().isEmpty());
}

struct CheckCase {
    std::string name;
    QString condition;
    bool sound;
};
void PrintTo(const CheckCase &c, std::ostream *out) { *out << c.name; }

class ConditionChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(ConditionChecks, LetOnlyPlainConditionsThrough)
{
    // The names a condition may use. 密码 isn't among them, which is why the case with the unknown
    // name is refused.
    const QStringList fields = {QStringLiteral("工资"), QStringLiteral("姓名"), QStringLiteral("生日"),
                                QStringLiteral("在职")};
    // An empty answer means that no problem was found, so it is compared with sound directly.
    EXPECT_EQ(quickreport::conditionProblem(GetParam().condition, fields).isEmpty(), GetParam().sound);
}

// What counts is where a character stands: the semicolon and drop pass inside the literal \"%张';
// drop%\", while a semicolon outside one is refused. dtoc passes with a field, with or without its
// format, but not with the number 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionChecks,
    testing::Values(CheckCase{"comparisons and connectors", "(工资>=1000.5 And 工资<>-3) Or Not 在职=.f.", true},
                    CheckCase{"like in a literal", "姓名  Like  \"%张'; drop%\"", true},
                    CheckCase{"conversions with their format", "dtoc(生日,1)>=\"2024\" And dtoc(生日) Like \"%1%\"", true},
                    CheckCase{"empty", "", true},
                    CheckCase{"a second statement", "工资>1 ; delete from 职工", false},
                    CheckCase{"an unknown name", "工资>1 Or 密码=1", false},
                    CheckCase{"an open literal", "姓名=\"张", false},
                    CheckCase{"another function", "substr(姓名,1,1)=\"张\"", false},
                    CheckCase{"a conversion of no field", "dtoc(1)=\"1\"", false},
                    CheckCase{"a comment", "工资>1 --", false},
                    CheckCase{"a select", "工资 in (select 工资 from 职工)", false}),
    casenames::CaseName{});

struct ValueCase {
    std::string name;
    ValueKind kind;
    QString value;
    bool accepted;
};
void PrintTo(const ValueCase &c, std::ostream *out) { *out << c.name; }

class ValueChecks : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueChecks, FitTheirField)
{
    EXPECT_EQ(quickreport::valueProblem(GetParam().kind, GetParam().value).isEmpty(), GetParam().accepted);
}

// A single quote may stand in a text, but a double quote would end the literal the value is put
// in. 2024 is a leap year and 2023 isn't, so 29 February tells a real date from a well-formed one.
INSTANTIATE_TEST_SUITE_P(Cases, ValueChecks,
                         testing::Values(ValueCase{"number", ValueKind::Number, " 12.5", true},
                                         ValueCase{"number with words", ValueKind::Number, "1 or 1=1", false},
                                         ValueCase{"text", ValueKind::Text, "张'三", true},
                                         ValueCase{"text with a quote", ValueKind::Text, "a\" or \"1", false},
                                         ValueCase{"date", ValueKind::Date, "2024-02-29", true},
                                         ValueCase{"no such date", ValueKind::Date, "2023-02-29", false}),
                         casenames::CaseName{});

TEST(SymbolChecks, LookAtTheSecondCharacterBeforeTheCaret)
{
    // With the caret at 1 there is no second character before it, and the bracket fits.
    EXPECT_TRUE(quickreport::symbolFits(QStringLiteral("a"), 1, QStringLiteral("(")));
    // The caret stands after the blank, so the character looked at is the equals sign; in the next
    // line it is y, and the bracket is refused.
    EXPECT_TRUE(quickreport::symbolFits(QStringLiteral("x= "), 3, QStringLiteral("(")));
    EXPECT_FALSE(quickreport::symbolFits(QStringLiteral("xy "), 3, QStringLiteral("(")));
    EXPECT_TRUE(quickreport::symbolFits(QStringLiteral("((a"), 3, QStringLiteral(")")));
    EXPECT_FALSE(quickreport::symbolFits(QStringLiteral("a b"), 3, QStringLiteral(")")));
    EXPECT_TRUE(quickreport::symbolFits(QStringLiteral("ab"), 2, QStringLiteral("\"")));
}

} // namespace
