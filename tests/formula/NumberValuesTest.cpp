// Numbers on the value stack: an item pushed as a number reads as its text
// wherever it is read as text, and a result kept as a number is exactly the
// number its text reads back as, so that keeping numbers changes no value.
#include "formula/TransExpressionInternal.h"
#include "formula/Unit_FunctionStack.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(NumberItems, ReadAsTheirTextAndComeBackAsNumbers)
{
    TNewStack stack;
    stack.Clear();
    ASSERT_TRUE(stack.PushNumber(0.1 + 0.2));
    ASSERT_TRUE(stack.Push(QStringLiteral(",")));
    ASSERT_TRUE(stack.PushNumber(-1250));
    EXPECT_TRUE(stack.HoldsNumber(1));
    EXPECT_FALSE(stack.HoldsNumber(2));
    EXPECT_TRUE(stack.Holds(2, u','));
    EXPECT_FALSE(stack.Holds(3, u','));
    EXPECT_EQ(stack.Item(1), QStringLiteral("0.3"));
    double number = 0;
    EXPECT_TRUE(stack.PopNumber(number));
    EXPECT_EQ(number, -1250);
    EXPECT_FALSE(stack.PopNumber(number)); // a text stays where it is
    EXPECT_EQ(stack.Count(), 2);
    QString text;
    EXPECT_TRUE(stack.Pop(text));
    EXPECT_TRUE(stack.Pop(text));
    EXPECT_EQ(text, QStringLiteral("0.3"));
    EXPECT_TRUE(stack.Empty());
}

// Values of every kind a calculation makes: decimals of every length,
// their products, sums and quotients, roundings, and doubles at random.
std::vector<double> sampleValues()
{
    std::mt19937_64 random(20240105);
    std::uniform_int_distribution<long long> digits(0, 999999999999999999);
    std::uniform_int_distribution<int> lengths(1, 17);
    std::uniform_int_distribution<int> places(0, 20);
    std::uniform_int_distribution<int> exponents(-1000, 1000);
    const auto decimal = [&](int maximumLength) {
        long long limit = 1;
        for (int length = std::min(lengths(random), maximumLength); length > 0; --length)
            limit *= 10;
        return double(digits(random) % limit) / std::pow(10.0, places(random));
    };
    std::vector<double> values = {0.0, -0.0, 1e15, 999999999999999.0, 1e15 - 0.5, 1e-5, 9.99999999999999e-6,
                                  0.1 + 0.2, 1.0 / 3, 2.0 / 3, 123456789012345.6, 0.000123456789012345678};
    for (int i = 0; i < 20000; ++i) {
        const double a = decimal(17);
        const double b = decimal(6);
        values.insert(values.end(), {a, -a, a * b, a + b, a - b, b == 0 ? a : a / b, text::roundTo(a * b, 2),
                                     std::ldexp(double(digits(random)), exponents(random) % 60),
                                     std::ldexp(double(digits(random)), exponents(random))});
    }
    return values;
}

TEST(NumberItems, AResultIsTheNumberItsTextReadsAs)
{
    int mismatches = 0;
    for (const double value : sampleValues()) {
        if (!std::isfinite(value))
            continue;
        const double kept = TransExpression::Internal::checkedNumber(value);
        const double read = *text::parseNumber(text::numberText(value));
        if (kept != read || text::numberText(kept) != text::numberText(value)) {
            if (++mismatches <= 5)
                ADD_FAILURE() << "value " << value << " kept as " << kept << ", its text reads as " << read;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
