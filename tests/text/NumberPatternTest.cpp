// Numbers by pattern: optional and fixed digits, separators, sections,
// literals around the number and the rounding of halves.
#include "platform/text/NumberPattern.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

// Formats doubles with text::formatNumber and compares the result with a literal text, one table
// row per test. Patterns and texts are read as UTF-8, so the literals around the number may be
// Chinese.
struct PatternCase {
    double value;
    // Semicolons part the sections for positive, negative and zero values. With "0;(0)" the value
    // -3 takes the second section and gives "(3)" without a minus, while an empty zero section, as
    // in "0.0;;", falls back to the first.
    const char *pattern;
    const char *text;
};

void PrintTo(const PatternCase &c, std::ostream *out) { *out << c.value << " " << c.pattern; }

class NumberPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(NumberPattern, WritesTheValue)
{
    EXPECT_EQ(text::formatNumber(GetParam().value, QString::fromUtf8(GetParam().pattern)),
              QString::fromUtf8(GetParam().text));
}

// Halves go away from zero as the decimal reads: 1.005 gives 1.01 although its double lies just
// below the half, and -2.5 gives -3. A value that rounds to zero loses its minus, so -0.004 gives
// "0.00".
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPattern,
    testing::Values(PatternCase{5, "#,###", "5"}, PatternCase{1234.5, "#,###", "1,235"},
                    PatternCase{5, "#,###.##", "5.00"}, PatternCase{1234567.891, "#,###.##", "1,234,567.89"},
                    PatternCase{5, "0,000", "0,005"}, PatternCase{0, "#", "0"}, PatternCase{0.4, "#", "0"},
                    PatternCase{-5, "#.##", "-5.00"}, PatternCase{-0.004, "0.00", "0.00"},
                    PatternCase{2.675, "0.00", "2.68"}, PatternCase{1.005, "0.00", "1.01"},
                    PatternCase{-2.5, "0", "-3"}, PatternCase{999.995, "#,###.##", "1,000.00"},
                    PatternCase{1234.5, "￥#,###.##", "￥1,234.50"}, PatternCase{-1234.5, "￥#,###.##", "-￥1,234.50"},
                    PatternCase{7, "第0页", "第7页"}, PatternCase{7, "-0-", "-7-"},
                    PatternCase{-3, "0;(0)", "(3)"}, PatternCase{0, "0.0;(0.0);零", "零"},
                    PatternCase{0, "0.0;;", "0.0"}, PatternCase{12, "元整", "元整"},
                    PatternCase{1e20, "#,###", "100,000,000,000,000,000,000"}),
    casenames::NumberedName{[](const PatternCase &c) { return std::string(c.pattern); }});

} // namespace
