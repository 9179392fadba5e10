// Formulas as users write them, compiled and evaluated on one row: a
// literal's value is its text as written (case, blanks and symbols kept),
// a minus with nothing on its left negates, an argument may be grouped in
// parentheses after a comma, integer arguments stay within range, getsex
// reads only identity numbers it can read, and a long literal is one token.
#include "FormulaRun.h"

#include "platform/db/MemoryDataSet.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

// The formula is run on the fixture's row; the expected text is a value or one of the outcomes
// "fails", "throws" and "syntax", which the cases keep apart.
struct Case {
    const char *label; // the test's name: letters, digits and blanks
    const char *formula;
    const char *expected; // as runFormula reports it
};

// Lets a failure show the formula; the framework finds it because it shares the type's namespace.
void PrintTo(const Case &c, std::ostream *out) { *out << c.formula; }

// Test names may hold only letters, digits and underscores, so "iif else" becomes "iif_else". Two
// labels of one suite must still differ after this.
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    std::string name = info.param.label;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Holds the single row that the suites below share in form, not in state: it is built anew for
// each case. The derived classes add nothing but a suite name of their own.
class WrittenFormula : public testing::TestWithParam<Case> {
protected:
    WrittenFormula()
        : row({{QStringLiteral("单价"), db::FieldKind::Float},
               {QStringLiteral("数量"), db::FieldKind::Integer},
               {QStringLiteral("代码"), db::FieldKind::String, 20},
               {QStringLiteral("名称"), db::FieldKind::String, 20},
               {QStringLiteral("身份证"), db::FieldKind::String, 20},
               {QStringLiteral("旧证"), db::FieldKind::String, 20},
               {QStringLiteral("短证"), db::FieldKind::String, 20},
               {QStringLiteral("坏证"), db::FieldKind::String, 20},
               {QStringLiteral("坏旧证"), db::FieldKind::String, 20},
               {QStringLiteral("长证"), db::FieldKind::String, 20}})
    {
        // The formulas write their fields as 表.name, so this global has to hold 表 before one is
        // run.
        Unit_Initialize::CurTableName = QStringLiteral("表");
        row.createDataSet();
        row.append();
        // The identity numbers differ in one respect each: eighteen digits, fifteen digits, ten
        // digits, an X in place 17 of eighteen, an X in place 15 of fifteen, and nineteen digits.
        const std::pair<const char *, db::Value> values[] = {
            {"单价", 5.0}, // 数量 stays null
            {"代码", QStringLiteral("AbC")},
            {"名称", QStringLiteral("tom and jerry")},
            {"身份证", QStringLiteral("110105199003071234")},
            {"旧证", QStringLiteral("110105900307124")},
            {"短证", QStringLiteral("1101051990")},
            {"坏证", QStringLiteral("1101051990030712X4")},
            {"坏旧证", QStringLiteral("11010590030712X")},
            {"长证", QStringLiteral("1101051990030712345")},
        };
        // The names are narrow UTF-8 literals and must be converted to find the field.
        for (const auto &[field, value] : values)
            row.fieldByName(QString::fromUtf8(field)).setValue(value);
        row.post();
    }

    // The one check behind the parameterized suites; the formula is added to the message because
    // the test's name shows only the label.
    void expectCase()
    {
        const Case &c = GetParam();
        EXPECT_EQ(runFormula(QString::fromUtf8(c.formula), &row), QString::fromUtf8(c.expected)) << c.formula;
    }

    db::MemoryDataSet row;
};

class LiteralValue : public WrittenFormula {};
TEST_P(LiteralValue, IsTheTextBetweenItsQuotes) { expectCase(); }
// Length counts two for each Chinese character, so two of them give 4, and pos counts from 1. A
// date is its day number from 30 December 1899, which makes 5 January 2024 45296. A quoted number
// serves as an argument of max or in a comparison with a field, but not as an operand of plus.
INSTANTIATE_TEST_SUITE_P(
    Formulas, LiteralValue,
    testing::Values(Case{"result", "\"abc\"", "abc"}, Case{"empty result", "\"\"", ""},
                    Case{"iif writes the text", "iif(表.单价>1,\"是\",\"否\")", "是"},
                    Case{"iif else", "iif(表.单价<1,\"是\",\"否\")", "否"},
                    Case{"length", "length(\"ab\")", "2"}, Case{"length of Chinese", "length(\"中文\")", "4"},
                    Case{"copy", "copy(\"abc\",1,2)", "ab"}, Case{"pos finds it", "pos(\"bC\",表.代码)", "2"},
                    Case{"pos in a literal", "pos(\"b\",\"abc\")", "2"}, Case{"trim", "trim(\"  x y  \")", "x y"},
                    Case{"strtodate", "strtodate(\"2024-01-05\")", "45296"},
                    Case{"yearof", "yearof(\"2024-01-05\")", "2024"},
                    Case{"a number in quotes is numeric", "max(\"3\",2)", "3"},
                    Case{"compared with a number", "表.单价=\"5\"", "True"},
                    Case{"a condition in quotes", "iif(\"True\",1,2)", "1"},
                    Case{"getsex", "getsex(\"110105199003071234\")", "男"},
                    Case{"a literal is no number to add", "\"5\"+1", "fails"},
                    Case{"a text that is no Boolean", "iif(\"x\",1,2)", "throws"}),
    caseName);

class LiteralCase : public WrittenFormula {};
TEST_P(LiteralCase, IsKeptWhileNamesMatchInAnyCase) { expectCase(); }
// Function names and keywords match in any case, but text inside quotes must pass through
// untouched. Lowering the whole formula first would turn "Yes" into "yes" and make "abc" equal
// "ABC"; splitting at "and" or at operators would break literals that contain them.
INSTANTIATE_TEST_SUITE_P(
    Formulas, LiteralCase,
    testing::Values(Case{"capitals kept", "\"Yes\"", "Yes"},
                    Case{"iif keeps them", "iif(表.单价>1,\"Yes\",\"No\")", "Yes"},
                    Case{"field equals its text", "表.代码=\"AbC\"", "True"},
                    Case{"other case differs", "表.代码=\"abc\"", "False"},
                    Case{"literals differ by case", "\"abc\"=\"ABC\"", "False"},
                    Case{"blanks beside a keyword", "\"tom and jerry\"", "tom and jerry"},
                    Case{"blanks beside an operator", "\"x + y\"", "x + y"},
                    Case{"function names inside", "\"COS(X) Or SQRT\"", "COS(X) Or SQRT"},
                    Case{"compared with a field", "表.名称=\"tom and jerry\"", "True"},
                    Case{"functions in capitals", "IIF(表.单价>1,UPPERCASE(\"ab\"),\"\")", "AB"},
                    Case{"keywords in capitals", "(表.单价>1) AND NOT (表.单价>9)", "True"},
                    Case{"lowercase of a literal", "lowercase(\"ABC\")", "abc"}),
    caseName);

class NegatingMinus : public WrittenFormula {};
TEST_P(NegatingMinus, NegatesTheOperandAfterIt) { expectCase(); }
// The minus binds to the operand right after it: -2-3 is (-2)-3=-5, not -(2-3)=1, and -sqrt(4)+1
// is -1, not -3. The sign in 1e-5 belongs to the number, but an e after a field name starts no
// exponent. Directly after a times sign a minus is still a syntax error, so a product needs
// parentheses, as in 表.单价*(-1).
INSTANTIATE_TEST_SUITE_P(
    Formulas, NegatingMinus,
    testing::Values(Case{"at the start", "-表.单价", "-5"}, Case{"number at the start", "-2*3", "-6"},
                    Case{"tighter than minus", "-2-3", "-5"}, Case{"after a minus", "2--3", "5"},
                    Case{"twice", "--2", "2"}, Case{"max argument", "max(表.单价,-1)", "5"},
                    Case{"min argument", "min(表.单价,-1)", "-1"},
                    Case{"iif argument", "iif(表.单价>0,-表.单价,表.单价)", "-5"},
                    Case{"roundex places", "roundex(1250,-2)", "1200"},
                    Case{"in parentheses", "表.单价*(-1)", "-5"}, Case{"a group", "-(1+2)*2", "-6"},
                    Case{"a call", "-sqrt(4)+1", "-1"}, Case{"after a comparison", "表.单价>-1", "True"},
                    Case{"after not", "not -1", "False"}, Case{"a null field", "-表.数量", "0"},
                    Case{"exponent", "1e-5*2", "0.00002"}, Case{"exponent in capitals", "1E-5*1", "0.00001"},
                    Case{"exponent with plus", "1e+2+1", "101"},
                    Case{"no exponent in a name", "表.单价e-5", "fails"},
                    Case{"a literal", "-\"a\"", "fails"}, Case{"still refused after times", "2*-3", "syntax"}),
    caseName);

class GroupedArgument : public WrittenFormula {};
TEST_P(GroupedArgument, MayFollowAComma) { expectCase(); }
// With a price of 5 the iif branch gives 5+1=6, and the nested group (1+1)*2=4 loses to 3 under
// min. A parenthesis may open an argument, but two groups side by side have no operator between
// them and stay a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Formulas, GroupedArgument,
    testing::Values(Case{"second of max", "max(1,(2))", "2"},
                    Case{"iif branch", "iif(表.单价>1,(表.单价+1),0)", "6"},
                    Case{"first of max", "max((1),2)", "2"}, Case{"nested groups", "min(3,((1+1)*2))", "3"},
                    Case{"a group after a group", "(1)(2)", "syntax"}),
    caseName);

class IntegerArgument : public WrittenFormula {};
TEST_P(IntegerArgument, OutOfRangeFailsTheCheck) { expectCase(); }
// The limit is that of a signed 32-bit integer: 2147483647 is accepted and 2147483648 refused.
// Copying from place 2 with the largest length must stop at the end of the text, although start
// plus length exceeds that range. A fraction such as 1.5 is refused as a start, and a true result
// of odd is reported as -1.
INSTANTIATE_TEST_SUITE_P(
    Formulas, IntegerArgument,
    testing::Values(Case{"copy length", "copy(表.代码,1,99999999999)", "fails: 函数Copy参数错误"},
                    Case{"copy start", "copy(表.代码,99999999999,1)", "fails: 函数Copy参数错误"},
                    Case{"copy negative start", "copy(表.代码,0-99999999999,1)", "fails: 函数Copy参数错误"},
                    Case{"copy not whole", "copy(表.代码,1.5,1)", "fails: 函数Copy参数错误"},
                    Case{"copy largest length", "copy(表.代码,2,2147483647)", "bC"},
                    Case{"odd far out", "odd(100000000000000000001)", "fails: 函数Odd参数错误"},
                    Case{"odd with exponent", "odd(1e20)", "fails: 函数Odd参数错误"},
                    Case{"odd largest", "odd(2147483647)", "-1"},
                    Case{"odd just beyond", "odd(2147483648)", "fails: 函数Odd参数错误"},
                    Case{"roundex places", "roundex(表.单价,0-99999999999)", "fails: 函数RoundEx参数错误"},
                    Case{"roundex many places", "roundex(1.5,2147483647)", "1.5"},
                    Case{"roundex few places", "roundex(1.5,-2147483647)", "0"}),
    caseName);

class GetSex : public WrittenFormula {};
TEST_P(GetSex, ReadsOnlyTheDigitOfAnIdentityNumber) { expectCase(); }
// The deciding digit is the 17th of eighteen or the last of fifteen, odd for 男 and even for 女.
// Here they are 3 and 4. Another length, or a letter in that place, gives an empty text and no
// error.
INSTANTIATE_TEST_SUITE_P(
    Formulas, GetSex,
    testing::Values(Case{"eighteen places", "getsex(表.身份证)", "男"}, Case{"fifteen places", "getsex(表.旧证)", "女"},
                    Case{"too short", "getsex(表.短证)", ""}, Case{"nineteen places", "getsex(表.长证)", ""},
                    Case{"letter at seventeen", "getsex(表.坏证)", ""},
                    Case{"letter at fifteen", "getsex(表.坏旧证)", ""}),
    caseName);

// The literal repeats six characters 100 times, so length must return 600. Cut at its operators,
// parentheses or commas it would become hundreds of tokens and extra arguments.
TEST(LongFormula, ALiteralIsOneTokenHoweverManySymbolsItHolds)
{
    // No row is appended, as the formula refers to no field; the data set merely fills the
    // parameter.
    db::MemoryDataSet none({{QStringLiteral("x"), db::FieldKind::Float}});
    none.createDataSet();
    const QString symbols = QStringLiteral("a+(b),").repeated(100);
    const QString formula = QStringLiteral("length(\"") + symbols + QStringLiteral("\")");
    EXPECT_EQ(runFormula(formula, &none), QString::number(symbols.size()));
}

} // namespace
