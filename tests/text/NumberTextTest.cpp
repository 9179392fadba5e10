// Number texts: 15 significant digits, the exponent form at the extremes,
// the accepted input syntax, and rounding with halves to even.
#include "platform/text/NumberText.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

using namespace text;

namespace {

// Checks three conversions: numberText writes a double, parseNumber reads typed text into an
// optional double, and roundTo rounds to a number of decimals. Each has its own table of cases,
// and a separate test passes written texts back through the parser. Special values, refused texts
// and extreme numbers of places have rows beside the ordinary ones.
struct TextCase {
    double value;
    const char *text;
};

// Sixteen digits show one more than the text keeps, so 999999999999999.9 can be told from 1E15 in
// a failure.
void PrintTo(const TextCase &c, std::ostream *out) { *out << std::setprecision(16) << c.value << " -> " << c.text; }

class NumberTextForm : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextForm, WritesTheNumberText)
{
    EXPECT_EQ(numberText(GetParam().value), QString::fromLatin1(GetParam().text));
}

// Rounding to 15 digits comes before the choice of form: 999999999999999.9 has 16 digits, rounds
// up to 1E15 and so takes the exponent form. The same rounding turns 0.1 + 0.2 into "0.3".
// Negative zero is written without its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextForm,
    testing::Values(TextCase{0, "0"}, TextCase{-0.0, "0"}, TextCase{1, "1"}, TextCase{-42, "-42"},
                    TextCase{100, "100"}, TextCase{12.30, "12.3"}, TextCase{-0.5, "-0.5"},
                    TextCase{0.1 + 0.2, "0.3"}, TextCase{1.0 / 3, "0.333333333333333"},
                    TextCase{2.0 / 3, "0.666666666666667"},
                    TextCase{3.14159265358979, "3.14159265358979"},
                    TextCase{1e14, "100000000000000"},
                    TextCase{123456789012345, "123456789012345"},
                    // From 1E15 on, and below 1E-5, the exponent form.
                    TextCase{1e15, "1E15"}, TextCase{1234567890123456, "1.23456789012346E15"},
                    TextCase{999999999999999.9, "1E15"}, TextCase{-2.5e20, "-2.5E20"},
                    TextCase{0.00001, "0.00001"}, TextCase{0.000012345, "0.000012345"},
                    TextCase{0.000001, "1E-6"}, TextCase{1.5e-7, "1.5E-7"},
                    TextCase{-1e-300, "-1E-300"},
                    TextCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
                    TextCase{std::numeric_limits<double>::infinity(), "INF"},
                    TextCase{-std::numeric_limits<double>::infinity(), "-INF"}),
    casenames::NumberedName{[](const TextCase &c) { return c.text; }});

TEST(NumberText, ReadsBackWhatItWrites)
{
    for (const double value : {0.3, -1.5e-7, 2.5e20, 123456.789, 1.0 / 3}) {
        const auto read = parseNumber(numberText(value));
        // Asserted, not just expected, because the next line dereferences the optional.
        ASSERT_TRUE(read.has_value()) << value;
        // Compares texts, not doubles: 1.0 / 3 is written with 15 digits and reads back as a
        // slightly different double that has the same text.
        EXPECT_EQ(numberText(*read), numberText(value));
    }
}

struct ParseCase {
    const char *text;
    // Empty means refused, which keeps a refusal apart from the number 0.
    std::optional<double> value;
};

void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" -> ";
    if (c.value)
        *out << std::setprecision(16) << *c.value;
    else
        *out << "refused";
}

class NumberParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(NumberParsing, AcceptsOnlyNumberSyntax)
{
    EXPECT_EQ(parseNumber(QString::fromUtf8(GetParam().text)), GetParam().value)
        << GetParam().text;
}

// One digit on either side of the point is enough, so ".5" and "5." are read and "." is not. An
// exponent needs digits of its own, and a second sign is refused. Blanks, tabs and line ends are
// allowed around the number but not inside it. "1e999" exceeds the range of a double and is
// refused rather than read as infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberParsing,
    testing::Values(ParseCase{"12", 12}, ParseCase{" -3.5 ", -3.5}, ParseCase{"+4", 4},
                    ParseCase{".5", 0.5}, ParseCase{"5.", 5}, ParseCase{"1e3", 1000},
                    ParseCase{"1.5E-2", 0.015}, ParseCase{"2e+2", 200}, ParseCase{"\t7\n", 7},
                    ParseCase{"007", 7}, ParseCase{"", std::nullopt}, ParseCase{" ", std::nullopt},
                    ParseCase{"abc", std::nullopt}, ParseCase{"1,5", std::nullopt},
                    ParseCase{"1.2.3", std::nullopt}, ParseCase{".", std::nullopt},
                    ParseCase{"-", std::nullopt}, ParseCase{"e5", std::nullopt},
                    ParseCase{"1e", std::nullopt}, ParseCase{"1e+", std::nullopt},
                    ParseCase{"--1", std::nullopt}, ParseCase{"+-1", std::nullopt},
                    ParseCase{"0x10", std::nullopt}, ParseCase{"inf", std::nullopt},
                    ParseCase{"nan", std::nullopt}, ParseCase{"12abc", std::nullopt},
                    ParseCase{"1 2", std::nullopt}, ParseCase{"1e999", std::nullopt},
                    ParseCase{"５", std::nullopt}, ParseCase{"1 000", std::nullopt}),
    casenames::NumberedName{[](const ParseCase &c) { return c.text; }});

struct RoundCase {
    double value;
    // Negative counts round to the left of the point: -1 rounds to tens, so 25 becomes 20 and 35
    // becomes 40.
    int decimals;
    double rounded;
};

void PrintTo(const RoundCase &c, std::ostream *out)
{
    *out << std::setprecision(16) << c.value << " to " << c.decimals << " decimals -> " << c.rounded;
}

// The stream's default precision of six digits shortens the value in the name, so 1234.5678 shows
// as 1234.57; the value under test is not touched.
std::string roundingKey(const RoundCase &c)
{
    std::ostringstream key;
    key << c.value << " to " << c.decimals;
    return key.str();
}

class Rounding : public testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, RoundsHalvesToEven)
{
    // Allows a difference of four units in the last place, as decimal results such as 1234.57 have
    // no exact double.
    EXPECT_DOUBLE_EQ(roundTo(GetParam().value, GetParam().decimals), GetParam().rounded)
        << GetParam().value << " to " << GetParam().decimals;
}

// A half goes to the even neighbour on both sides of zero: 2.5 to 2, 3.5 to 4, -2.5 to -2. The
// last rows guard the scaling: 10 to the 400th is no finite double, and 1e300 scaled by 20 places
// would overflow, yet the value must come back unchanged. Rounding 5 to -400 places leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rounding,
    testing::Values(RoundCase{2.5, 0, 2}, RoundCase{3.5, 0, 4}, RoundCase{-2.5, 0, -2},
                    RoundCase{-3.5, 0, -4}, RoundCase{2.4, 0, 2}, RoundCase{2.6, 0, 3},
                    RoundCase{25, -1, 20}, RoundCase{35, -1, 40}, RoundCase{1234, -2, 1200},
                    RoundCase{3.14159, 2, 3.14}, RoundCase{1234.5678, 2, 1234.57},
                    RoundCase{-0.0078, 3, -0.008},
                    // Places beyond the range of doubles.
                    RoundCase{1.5, 400, 1.5}, RoundCase{1e300, 20, 1e300}, RoundCase{5, -400, 0}),
    casenames::NumberedName{roundingKey});

} // namespace
