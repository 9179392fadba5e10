// The numbering of new rows that data tables and field tables share: the
// number after a previous value, padded or plain, one- or two-part, and
// what a field that already holds a value keeps.
#include "shell/tables/AutoNumbers.h"

#include "platform/db/Error.h"
#include "platform/db/MemoryDataSet.h"
#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

namespace {

// An empty previous plays a table that has no rows yet. An empty held means the field is not
// written at all before the call, so it stays as append() left it.
struct NumberCase {
    const char *name;
    AutoNumbers::NumberRule rule;
    QString previous;
    int width;
    QString held;     // what the new row's field holds before
    QString expected; // what it holds after
};

// googletest finds this overload through the argument's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const NumberCase &c, std::ostream *out) { *out << c.name; }

// A prefix of 2 splits AB0012 into AB and 0012, and the number after the prefix is what grows.
// With strict set, a suffix that is no number is an error.
AutoNumbers::NumberRule twoPart(int prefix, bool zeros, bool strict = true)
{
    AutoNumbers::NumberRule rule;
    rule.twoPart = true;
    rule.prefixLength = prefix;
    rule.insertZero = zeros;
    rule.strictSuffix = strict;
    return rule;
}

AutoNumbers::NumberRule onePart(bool zeros, qint64 paddedStep = 1)
{
    AutoNumbers::NumberRule rule;
    rule.insertZero = zeros;
    rule.paddedStep = paddedStep;
    return rule;
}

class AutoNumbersTest : public testing::TestWithParam<NumberCase> {};

TEST_P(AutoNumbersTest, WritesTheNextNumber)
{
    const NumberCase &c = GetParam();
    db::MemoryDataSet rows({{QStringLiteral("编号"), db::FieldKind::String, 30}});
    rows.createDataSet();
    rows.append();
    db::Field &field = rows.fieldByName(QStringLiteral("编号"));
    if (!c.held.isEmpty())
        field.setAsString(c.held);
    AutoNumbers::WriteNextNumber(field, c.rule, c.previous, c.width);
    EXPECT_EQ(field.asString(), c.expected);
}

// The width counts the prefix too: at width 6 a two-part number has 4 digits after AB. Without
// padding the zeros of the previous value go as well, so 0012 becomes 13. The case of width 20
// needs 18 zeros before 42, more than one 64-bit number could supply as digits. A held "0" counts
// as no number yet and is replaced, while "A7" is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoNumbersTest,
    testing::Values(NumberCase{"two part padded", twoPart(2, true), "AB0012", 6, {}, "AB0013"},
                    NumberCase{"two part plain", twoPart(2, false), "AB0012", 6, {}, "AB13"},
                    NumberCase{"one part padded carries", onePart(true), "0099", 4, {}, "0100"},
                    NumberCase{"one part of an empty table", onePart(true), {}, 4, {}, "0001"},
                    NumberCase{"one part plain from letters", onePart(false), "X", 4, {}, "1"},
                    NumberCase{"padded beyond eighteen digits", onePart(true), "41", 20, {}, "00000000000000000042"},
                    NumberCase{"padded counting down", onePart(true, -1), "0010", 4, {}, "0009"},
                    NumberCase{"a held value stays", onePart(true), "0099", 4, "A7", "A7"},
                    NumberCase{"a held zero is numbered", onePart(true), "0099", 4, "0", "0100"},
                    NumberCase{"lenient two part of an empty table", twoPart(2, true, false), {}, 6, {}, "0001"}),
    casenames::CaseName{});

// The prefix AB is cut off and xy remains, which cannot be counted up, so the strict rule throws
// instead of starting again from 1.
TEST(AutoNumbers, AStrictSuffixThatIsNoNumberIsRefused)
{
    db::MemoryDataSet rows({{QStringLiteral("编号"), db::FieldKind::String, 10}});
    rows.createDataSet();
    rows.append();
    EXPECT_THROW(AutoNumbers::WriteNextNumber(rows.fieldByName(QStringLiteral("编号")), twoPart(2, true), "ABxy", 4),
                 db::Error);
}

} // namespace
