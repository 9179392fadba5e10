// The rights strings: which positions read as a right, how setting one pads
// the string first and leaves positions out of range alone, and the empty
// and full entries at their written lengths.
#include "store/RightsStrings.h"

#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h" // readable texts in failures

#include <gtest/gtest.h>

namespace {

// A read case gives the string, the 1-based position asked for and whether a right is expected
// there. In "0100" the one stands at position 2, so 2 reads as a right and 1 does not.
struct ReadCase {
    const char *name;
    const char *rights;
    int position;
    bool right;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ReadCase &c, std::ostream *out) { *out << c.name; }

class RightsRead : public ::testing::TestWithParam<ReadCase> {};

// Here length is the size SetRight pads to, not the size of the string passed in, and result is
// the whole string expected afterwards.
struct SetCase {
    const char *name;
    const char *rights;
    int length;
    int position;
    bool right;
    const char *result;
};

void PrintTo(const SetCase &c, std::ostream *out) { *out << c.name; }

class RightsSet : public ::testing::TestWithParam<SetCase> {};

} // namespace

TEST_P(RightsRead, OnlyAOneAtAPositionInRangeIsARight)
{
    // The parameter is bound by reference; the suite keeps its cases alive while the test body
    // runs.
    const ReadCase &c = GetParam();
    EXPECT_EQ(RightsStrings::HasRight(QLatin1String(c.rights), c.position), c.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, RightsRead,
                         ::testing::Values(ReadCase{"one at the position", "0100", 2, true},
                                           ReadCase{"zero at the position", "0100", 1, false},
                                           ReadCase{"last character", "0001", 4, true},
                                           ReadCase{"beyond the end", "11", 3, false},
                                           ReadCase{"position zero", "1111", 0, false},
                                           ReadCase{"negative position", "1111", -1, false},
                                           ReadCase{"neither one nor zero", "0x", 2, false}),
                         casenames::CaseName{});

TEST_P(RightsSet, PadsToTheLengthThenSetsAPositionInRange)
{
    const SetCase &c = GetParam();
    // SetRight changes its argument in place, so the case needs a named QString of its own.
    // Comparing the whole string afterwards also catches a changed neighbour or a wrong length.
    QString rights = QLatin1String(c.rights);
    RightsStrings::SetRight(rights, c.length, c.position, c.right);
    EXPECT_EQ(rights, QLatin1String(c.result));
}

// Worked through: "1" with length 5 is padded to "10000", and granting position 4 then gives
// "10010". "11111" with length 3 keeps its five characters, and denying position 2 gives "10111".
INSTANTIATE_TEST_SUITE_P(Cases, RightsSet,
                         ::testing::Values(SetCase{"grant inside", "0000", 4, 2, true, "0100"},
                                           SetCase{"deny inside", "1111", 4, 3, false, "1101"},
                                           SetCase{"short string padded then set", "1", 5, 4, true, "10010"},
                                           SetCase{"empty string padded", "", 3, 3, true, "001"},
                                           SetCase{"position zero only pads", "1", 3, 0, true, "100"},
                                           SetCase{"negative position only pads", "", 2, -2, true, "00"},
                                           SetCase{"beyond the length only pads", "", 3, 4, true, "000"},
                                           SetCase{"longer string kept", "11111", 3, 2, false, "10111"}),
                         casenames::CaseName{});

namespace {

// Every string at its written length and made of one mark; the flags and
// the right to the system as given.
void expectUniformEntry(const Unit_DM::TSystemID &entry, qint32 number, bool right)
{
    const QChar mark = right ? u'1' : u'0';
    EXPECT_EQ(entry.SystemNumber, number);
    EXPECT_EQ(entry.HasRight, right);
    // Comparing with a string built at the expected length checks the length and the characters in
    // one step.
    EXPECT_EQ(entry.OperatTable, QString(1000, mark));
    EXPECT_EQ(entry.OperatField, QString(500000, mark));
    EXPECT_EQ(entry.OperatCollect, QString(1000, mark));
    EXPECT_EQ(entry.OperatReport, QString(1000, mark));
    EXPECT_EQ(entry.OperatHTable, right);
    EXPECT_EQ(entry.OperatHCollect, right);
    EXPECT_EQ(entry.OperatHReport, right);
}

} // namespace

TEST(RightsEntries, EmptyAndFullEntriesHaveTheWrittenLengths)
{
    // The two entries get different numbers, so a builder that ignored its argument would fail at
    // least one of the calls.
    expectUniformEntry(RightsStrings::EmptyEntry(12), 12, false);
    expectUniformEntry(RightsStrings::FullEntry(13), 13, true);
    EXPECT_EQ(RightsStrings::NoMenuRights(), QString(255, u'0'));
    EXPECT_EQ(RightsStrings::AllMenuRights(), QString(255, u'1'));
}
