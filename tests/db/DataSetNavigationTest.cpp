// Navigation over data sets: record numbers, bof and eof on empty and
// non-empty sets, and moves past either end.
#include "DataSetFixture.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace dbtest;

// Performs short runs of cursor moves on freshly opened sets and compares the record number and
// both end flags with a table of Step cases. Record numbers count from 1, and 0 means there is no
// record. The flags tell how the cursor came to its place, not only where it stands: last() on a
// single row gives eof without bof, although that row is also the first. The separate tests after
// the table cover a full loop, the distance moveBy returns, a closed set and field lookup.
struct Step {
    const char *name;
    int rows;
    std::function<void(db::DataSet &)> act;
    int recNo;
    bool bof;
    bool eof;
};

// Used by GoogleTest when a case fails, for example "LastSetsEof over 3 rows -> record 3, eof".
void PrintTo(const Step &step, std::ostream *out)
{
    *out << step.name << " over " << step.rows << " rows -> record " << step.recNo << (step.bof ? ", bof" : "")
         << (step.eof ? ", eof" : "");
}

class NavigationTest : public ::testing::TestWithParam<Step> {};

TEST_P(NavigationTest, EndsUpWhereExpected)
{
    const Step &step = GetParam();
    ResultDataSet set(sampleRows(step.rows));
    set.open();
    // Runs after open, so a case with rows begins on record 1 with bof set.
    step.act(set);
    EXPECT_EQ(set.recNo(), step.recNo);
    EXPECT_EQ(set.bof(), step.bof);
    EXPECT_EQ(set.eof(), step.eof);
}

// An empty set has both flags set whatever is called. A move past an end stops on the last
// reachable record and sets that end's flag: moveBy(10) over 3 rows gives record 3 with eof.
// setRecNo(9) is different: it is ignored without an error, and the cursor stays on record 1 with
// bof still set.
INSTANTIATE_TEST_SUITE_P(
    Moves, NavigationTest,
    ::testing::Values(
        Step{"EmptyAfterOpen", 0, [](db::DataSet &) {}, 0, true, true},
        Step{"EmptyNext", 0, [](db::DataSet &s) { s.next(); }, 0, true, true},
        Step{"EmptyLast", 0, [](db::DataSet &s) { s.last(); }, 0, true, true},
        Step{"OpenSitsOnFirst", 3, [](db::DataSet &) {}, 1, true, false},
        Step{"NextClearsBof", 3, [](db::DataSet &s) { s.next(); }, 2, false, false},
        Step{"LastSetsEof", 3, [](db::DataSet &s) { s.last(); }, 3, false, true},
        Step{"NextOnLastSetsEof", 3, [](db::DataSet &s) { s.moveBy(2); s.next(); }, 3, false, true},
        Step{"PriorOnFirstSetsBof", 3, [](db::DataSet &s) { s.next(); s.prior(); s.prior(); }, 1, true, false},
        Step{"MoveByPastEndStopsOnLast", 3, [](db::DataSet &s) { s.moveBy(10); }, 3, false, true},
        Step{"MoveByBackPastStart", 3, [](db::DataSet &s) { s.last(); s.moveBy(-10); }, 1, true, false},
        Step{"SetRecNo", 3, [](db::DataSet &s) { s.setRecNo(2); }, 2, false, false},
        Step{"SetRecNoOutOfRangeStays", 3, [](db::DataSet &s) { s.setRecNo(9); }, 1, true, false},
        Step{"SingleRowLast", 1, [](db::DataSet &s) { s.last(); }, 1, false, true}),
    casenames::CaseName());

TEST(NavigationTest, LoopToEofVisitsEveryRecordOnce)
{
    ResultDataSet set(sampleRows(4));
    set.open();
    QStringList seen;
    // Relies on eof staying false when next() arrives on the last record and turning true only
    // when next() cannot move. If arriving set it, r3 would be skipped.
    for (set.first(); !set.eof(); set.next())
        seen << set.fieldByName("name").asString();
    EXPECT_EQ(seen, (QStringList{"r0", "r1", "r2", "r3"}));
}

TEST(NavigationTest, MoveByReportsTheDistanceMoved)
{
    ResultDataSet set(sampleRows(4));
    set.open();
    EXPECT_EQ(set.moveBy(2), 2);
    // The cursor is on record 3 of 4, so just one of the five steps is possible. The result is
    // negative for moves back: from record 4 to 1 gives -3.
    EXPECT_EQ(set.moveBy(5), 1);
    EXPECT_EQ(set.moveBy(-10), -3);
}

TEST(NavigationTest, ClosedDataSetHasNoRecordAndRefusesMoves)
{
    ResultDataSet set(sampleRows(2));
    EXPECT_EQ(set.recNo(), 0);
    EXPECT_EQ(set.recordCount(), 0);
    // The record number and count can be asked of a closed set and give 0, but a move throws.
    EXPECT_THROW(set.next(), db::Error);
    set.open();
    set.close();
    EXPECT_FALSE(set.isActive());
    EXPECT_THROW(set.fieldByName("Name").value(), db::Error);
}

TEST(NavigationTest, FieldsAreFoundIgnoringAsciiCase)
{
    ResultDataSet set(sampleRows(1));
    set.open();
    EXPECT_EQ(set.findField("qTY"), &set.field(1));
    EXPECT_EQ(set.findField("Missing"), nullptr);
    // Caught by hand because EXPECT_THROW checks only the type, and here the message has to name
    // the missing field. findField reports the same case with a null pointer.
    try {
        set.fieldByName("Missing");
        FAIL() << "no error";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains("Missing"));
    }
}

} // namespace
