// The stored text of N and F fields: rounding half away from zero on 15
// significant digits, signs, widths and decimals, and numbers too wide for
// their field. The expected texts are those the field codec wrote before it
// had a formatter of its own, through QByteArray::number.
#include "platform/dbf/FixedPoint.h"

#include "tests/support/CaseNames.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

namespace {

struct FixedCase {
    const char *label;
    double number;
    int decimals;
    int width;
    const char *stored; // nullptr: refused
};

void PrintTo(const FixedCase &c, std::ostream *out)
{
    *out << std::setprecision(17) << c.number << " in " << c.width << "," << c.decimals << " -> ";
    if (c.stored)
        *out << '"' << c.stored << '"';
    else
        *out << "refused";
}

class FixedPoint : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedPoint, WritesTheStoredTextOrRefuses)
{
    const FixedCase &c = GetParam();
    SCOPED_TRACE(c.label);
    QByteArray field(c.width, 'x');
    const bool written = dbf::writeFixedPoint(c.number, c.decimals, c.width, field.data());
    if (c.stored) {
        EXPECT_TRUE(written);
        EXPECT_EQ(field, QByteArray(c.stored));
    } else {
        EXPECT_FALSE(written);
        EXPECT_EQ(field, QByteArray(c.width, 'x')) << "a refused number writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, FixedPoint,
    testing::Values(
        FixedCase{"short decimal", 3.14159, 2, 8, "    3.14"},
        // 2.675 lies just below itself as a double; its 15 digits do not.
        FixedCase{"15 digits first", 2.675, 2, 8, "    2.68"},
        FixedCase{"half up", 0.125, 2, 6, "  0.13"},
        FixedCase{"half away from zero", -0.125, 2, 6, " -0.13"},
        FixedCase{"negative to zero", -0.001, 2, 8, "    0.00"},
        FixedCase{"negative half", -0.005, 2, 6, " -0.01"},
        FixedCase{"carry to a new digit", 999.995, 2, 8, " 1000.00"},
        FixedCase{"no decimals", 12.5, 0, 5, "   13"},
        FixedCase{"no decimals negative", -2.5, 0, 5, "   -3"},
        FixedCase{"whole field", 0.5, 0, 1, "1"},
        // Exactly halfway at the 15th digit, where std::to_chars rounds to even.
        FixedCase{"halfway at 15 digits", 123456789012344.5, 0, 16, " 123456789012345"},
        FixedCase{"halfway at 15 digits, small", 2.384185791015625e-7, 21, 23, "0.000000238418579101563"},
        FixedCase{"beyond 15 digits", 123456789012345678.0, 0, 18, "123456789012346000"},
        FixedCase{"large", 1e17, 0, 18, "100000000000000000"},
        FixedCase{"above 2^53", 9007199254740993.0, 0, 20, "    9007199254740990"},
        FixedCase{"sum error", 0.1 + 0.2, 2, 4, "0.30"},
        FixedCase{"more decimals than digits", 1.0 / 3, 18, 20, "0.333333333333333000"},
        FixedCase{"below the last decimal", 0.0049999, 2, 4, "0.00"},
        FixedCase{"smallest double", 5e-324, 2, 4, "0.00"},
        FixedCase{"zero", 0.0, 3, 6, " 0.000"},
        FixedCase{"negative zero", -0.0, 3, 6, " 0.000"},
        FixedCase{"whole negative", -7.0, 3, 6, "-7.000"},
        FixedCase{"exact fit", 999.99, 2, 6, "999.99"},
        FixedCase{"wide amount", 1e11 - 0.01, 2, 14, "99999999999.99"},
        FixedCase{"one digit too wide", 1000.0, 2, 6, nullptr},
        FixedCase{"sign too wide", -999.99, 2, 6, nullptr},
        FixedCase{"far too wide", 1e300, 0, 20, nullptr}),
    casenames::KeyName{[](const FixedCase &c) { return c.label; }});

} // namespace
