// Compiling formulas: tokens, the adjacency check, postfix order and the
// argument-count check.
#include "formula/TransExpression.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs formulas through the compiling steps one at a time and compares the stacks, written out
// from bottom to top with blanks between the items. Text is first split into tokens, which then go
// either to the adjacency check or to the conversion into postfix order. ParseExpression is tested
// as the whole chain, and CheckArgumentCount on value stacks built by hand. Since the helpers skip
// the steps they don't test, a formula can convert here that ParseExpression would refuse.
QString joined(const TNewStack &stack)
{
    QStringList items;
    for (int i = 1; i <= stack.Count(); ++i)
        items << stack.Item(i);
    return items.join(u' ');
}

// Every stack in these tests is cleared before its first use, and this is the one place that does
// it.
TNewStack cleared()
{
    TNewStack stack;
    stack.Clear();
    return stack;
}

QString tokensOf(const QString &formula)
{
    TNewStack tokens = cleared();
    TransExpression::TokenizeExpression(tokens, formula);
    return joined(tokens);
}

// The operators stack is working space for the conversion, and only postfix is shown. No adjacency
// check runs first, so unbalanced input such as "(a" reaches InfixToPostfix.
QString postfixOf(const QString &formula)
{
    TNewStack tokens = cleared();
    TNewStack operators = cleared();
    TNewStack postfix = cleared();
    TransExpression::TokenizeExpression(tokens, formula);
    if (!TransExpression::InfixToPostfix(operators, tokens, postfix))
        return QStringLiteral("fails");
    return joined(postfix);
}

bool passesAdjacency(const QString &formula)
{
    TNewStack tokens = cleared();
    TransExpression::TokenizeExpression(tokens, formula);
    return TransExpression::CheckTokenSequence(tokens);
}

struct Case {
    const char *formula;
    const char *expected;
};

TEST(Tokenizer, SplitsJoinsAndLowersAsTheLanguageReads)
{
    // Blanks are ignored between the parts of <> and >=, but not inside an exponent: "1e -5" gives
    // three tokens. "a1e-5" is a name minus 5, because an exponent needs a number before it. A
    // quote that is never closed becomes a token of its own, and the rest is read as ordinary
    // text.
    const Case cases[] = {
        {"a<>b", "a <> b"},
        {"a < > b", "a <> b"},
        {"a>=b", "a >= b"},
        {"a> =b", "a >= b"},
        {"a<b>c", "a < b > c"},
        {"a>b=c", "a > b = c"},
        {"表.单价*表.数量", "表.单价 * 表.数量"},
        // A literal is one token as written; only what stands outside is lowered.
        {"\"x + y\"", "\"x + y\""},
        {"\"A\"", "\"A\""},
        {"Abs\"De AND F\"Gh", "abs \"De AND F\" gh"},
        {"1e-5*2", "1e-5 * 2"},
        {"2.5E+3-a", "2.5e+3 - a"},
        {"a1e-5", "a1e - 5"},
        {"1e -5", "1e - 5"},
        {"\"a b\"=名", "\"a b\" = 名"},
        {"A AND NOT B", "a and not b"},
        {"arctan2(a,b)", "arctan2 ( a , b )"},
        {"strtodatetime(s)", "strtodatetime ( s )"},
        {"dayofweek(d)", "dayofweek ( d )"},
        {"Sqrt(x)+sqr(y)", "sqrt ( x ) + sqr ( y )"},
        {"roundex(x,2)", "roundex ( x , 2 )"},
        {"cellintable2(a)", "cellintable2 ( a )"},
        {"cost", "cos t"}, // names are found inside longer words too
        {"\"abc", "\" abc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokensOf(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
}

TEST(AdjacencyCheck, RefusesOperatorsThatCannotFollowEachOther)
{
    // A minus may follow a comparison or an opening parenthesis but not another arithmetic
    // operator such as *. After a comma it passes within max(...) and is refused outside.
    const struct {
        const char *formula;
        bool passes;
    } cases[] = {
        {"a+*b", false},      {"(,a", false},        {"a*)", false},          {"round+1", false},
        {"pi()", true},       {"pi+1", true},        {"a*-b", false},         {"a-(b)", true},
        {"max(a,-b)", true},  {"a,-b", false},       {"(a)(b)", false},        {"a,(b)", true},
        {"tablefor(a)", true}, {"tablefor([a)", false}, {"tablefor [a]", false}, {"a.b*c", true},
        {"max(1,(2))", true},  {"-a", true},         {"(-a)", true},          {"a>-b", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(passesAdjacency(QString::fromUtf8(c.formula)), c.passes) << c.formula;
}

TEST(Postfix, FollowsThePrecedenceOfTheLanguage)
{
    // "and" binds tighter than + and the comparisons, so a>1 and b<2 groups as (a>(1 and b))<2.
    // Commas stay in the output, where the argument count relies on them. A leading minus on a
    // number makes one token, -1; before anything else it becomes 0 minus the operand, and that
    // binds before *, so -a*b is (0-a)*b.
    const Case cases[] = {
        {"(a*b)", "a b *"},
        {"round(a*b)", "a b * round"},
        {"a and b+1", "a b and 1 +"},
        {"max(a-b,c)", "a b - , c max"},
        {"a <> not b", "a b not <>"},
        {"roundex(a*2,1)+b", "a 2 * , 1 roundex b +"},
        {"a-b-c", "a b - c -"},
        {"a+b*c", "a b c * +"},
        {"a>1 and b<2", "a 1 b and > 2 <"},
        {"tablefor([a,\">\",1])", "[ a , \">\" , 1 ] tablefor"},
        {"tablefor([a,\"=\",round(b)])", "[ a , \"=\" , b ] round tablefor"},
        // A minus with nothing on its left: a negative number, or 0 minus.
        {"-a*b", "0 a - b *"},
        {"max(a,-1)", "a , -1 max"},
        {"-(a+b)", "0 a b + -"},
        {"-sqrt(a)+1", "0 a sqrt - 1 +"},
        {"a>-b", "a 0 b - >"},
        {"a--1", "a -1 -"},
        {"tablefor([a,\">\",-1])", "[ a , \">\" , -1 ] tablefor"},
        {"(a", "a ("},
        {")a(", "fails"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(postfixOf(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
}

TEST(ParseExpression, ReportsSyntaxErrorsAndAlwaysMakesTheStacks)
{
    // Each "1+" is two tokens, so 149 of them and the last 1 make 299, within the capacity of 300;
    // 150 make 301.
    const struct {
        QString formula;
        const char *error;
    } cases[] = {
        {QStringLiteral("表.单价*2"), ""},
        {QStringLiteral("a+*b"), "语法错误"},
        {QStringLiteral(")a("), "语法错误"},
        {QStringLiteral("1+").repeated(149) + u'1', ""},   // 299 tokens
        {QStringLiteral("1+").repeated(150) + u'1', "语法错误"}, // 301 tokens do not fit
    };
    for (const auto &c : cases) {
        std::unique_ptr<TNewStack> operators, postfix, tokens;
        // A starting text that is neither empty nor an error shows that ParseExpression sets the
        // message on success too.
        QString error = QStringLiteral("unset");
        // The table is null: these formulas compile without an open data set.
        TransExpression::ParseExpression(nullptr, c.formula, operators, error, postfix, tokens);
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.formula.left(20).toStdString();
        // The stacks must exist after a syntax error as well.
        EXPECT_TRUE(operators && postfix && tokens);
    }
}

TEST(Tokenizer, StopsAtTheFirstTokenTheStackRefuses)
{
    // 299 tokens and "<" fill the stack; "(" is refused, and the ">" after
    // it must not join the "<" that was kept.
    TNewStack tokens = cleared();
    // The repeats give 298 tokens; "1" and "<" bring the count to 300.
    const QString formula = QStringLiteral("1+").repeated(149) + QStringLiteral("1<(>");
    EXPECT_FALSE(TransExpression::TokenizeExpression(tokens, formula));
    EXPECT_EQ(tokens.Count(), TNewStack::Capacity);
    EXPECT_EQ(tokens.Item(tokens.Count()), QStringLiteral("<"));
}

TEST(ArgumentCount, CountsTheCommasBetweenTheArguments)
{
    // Commas count, not values: "x 1 2" holds three items but no comma, so max refuses it, while
    // iif accepts three values with two commas. An unknown name passes, so this check does not
    // reject misspelt functions.
    const struct {
        const char *values;
        const char *name;
        bool passes;
    } cases[] = {
        {"1 , 2", "max", true},   {"1", "max", false},         {"x 1 2", "max", false},
        {"1 , 2 , 3", "iif", true}, {"", "pi", true},          {"1", "inttostr", false},
        {"[ 1 ]", "tablefor", true}, {"1", "nosuchname", true}, {"1", "SQRT", true},
    };
    for (const auto &c : cases) {
        TNewStack values = cleared();
        // Skipping empty parts leaves the stack empty for pi, where an empty item would otherwise
        // be pushed.
        for (const QString &value : QString::fromUtf8(c.values).split(u' ', Qt::SkipEmptyParts))
            values.Push(value);
        EXPECT_EQ(TransExpression::CheckArgumentCount(values, QString::fromUtf8(c.name)), c.passes)
            << c.values << " " << c.name;
    }
}

} // namespace
