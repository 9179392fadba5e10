// Second cursors over the same rows (clones), locate and bookmarks.
#include "DataSetFixture.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace dbtest;

// Opens small data sets and checks the ways to reach a row without stepping to it: through a
// clone's own cursor, by key values, and by bookmark. The clone tests change data through one
// cursor and read the effect through the other, since both stand on the same rows. The locate
// cases run through one parameterised body, which starts each case from the same cursor position;
// a separate test adds a filter. The bookmark tests take their marks first, then change the sort
// or filter and check what the marks still mean.
TEST(CloneTest, ClonesShareRowsButNotCursorFilterOrSort)
{
    ResultDataSet source(sampleRows(4));
    source.open();
    source.setFilter("Qty>=2");
    source.setFiltered(true);
    // The filter leaves r2 and r3 and the descending sort puts r3 first, so the source's record 1
    // is r3 while the clone still lists all four rows in stored order.
    source.setSort("Qty DESC");
    source.first();
    std::unique_ptr<db::DataSet> copy = source.clone();
    EXPECT_EQ(names(*copy), (QStringList{"r0", "r1", "r2", "r3"}));
    copy->last();
    EXPECT_EQ(source.recNo(), 1);
    EXPECT_EQ(source.fieldByName("Name").asString(), QStringLiteral("r3"));

    copy->fieldByName("Qty").setValue(10); // r3 through the clone
    copy->post();
    EXPECT_EQ(source.fieldByName("Qty").asInteger(), 10);

    copy->append();
    copy->fieldByName("Name").setValue("new");
    copy->fieldByName("Qty").setValue(50);
    copy->post();
    // The source showed r2 and r3; the appended Qty of 50 satisfies Qty>=2 and makes three.
    EXPECT_EQ(source.recordCount(), 3); // the new row passes the source's filter
    copy->first();
    copy->deleteRecord();                // r0: filtered out of the source anyway
    EXPECT_EQ(copy->recordCount(), 4);
    EXPECT_EQ(source.recordCount(), 3);
}

TEST(CloneTest, RecordBeingInsertedIsSeenOnlyByItsCursor)
{
    ResultDataSet source(sampleRows(2));
    source.open();
    std::unique_ptr<db::DataSet> copy = source.clone();
    source.append();
    // The unposted row already counts for the cursor that is inserting it: 2 + 1.
    EXPECT_EQ(source.recordCount(), 3);
    EXPECT_EQ(copy->recordCount(), 2);
    source.cancel();
    EXPECT_EQ(copy->recordCount(), 2);
}

TEST(CloneTest, CloneOfAClosedDataSetIsRefused)
{
    ResultDataSet source(sampleRows(2));
    EXPECT_THROW(source.clone(), db::Error);
}

struct LocateCase {
    const char *fields;
    std::vector<Value> values;
    db::LocateOptions options;
    int recNo; // 0: not found
};

// Joins the field list and the values, giving for example "Name;Code beta 3". The options are left
// out, so the two BETA cases share the text "Name BETA"; PrintTo adds the options.
std::string locateKey(const LocateCase &c)
{
    std::string key = c.fields;
    for (const Value &value : c.values) {
        key += ' ';
        key += value.toString().toStdString();
    }
    return key;
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LocateCase.
void PrintTo(const LocateCase &c, std::ostream *out)
{
    *out << locateKey(c) << (c.options.caseInsensitive ? ", any case" : "") << (c.options.partialKey ? ", partial" : "")
         << " -> record " << c.recNo;
}

class LocateTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateTest, FindsTheFirstMatchingRecord)
{
    db::ResultSet rows;
    rows.fields = {{"Name", FieldKind::String, 20}, {"Code", FieldKind::Integer}};
    // "beta" and "Beta" differ only in case, so an exact search for "Beta" gives record 3 and one
    // that ignores case stops at record 2.
    rows.rows = {{QStringLiteral("Alpha"), qint64(1)}, {QStringLiteral("beta"), qint64(2)},
                 {QStringLiteral("Beta"), qint64(3)}, {QStringLiteral("工资表"), qint64(4)}};
    ResultDataSet set(std::move(rows));
    set.open();
    // Starting on record 2 shows two things: a failed search leaves the cursor where it was, and a
    // match on record 1 is found although it lies before the cursor.
    set.setRecNo(2);
    const LocateCase &c = GetParam();
    EXPECT_EQ(set.locate(c.fields, c.values, c.options), c.recNo != 0);
    EXPECT_EQ(set.recNo(), c.recNo != 0 ? c.recNo : 2);
}

// The options are given as caseInsensitive, then partialKey. Field names match in any case
// ("name"), and the text "3" matches the integer 3. With two fields both must match in the same
// row: "beta" with 3 passes over record 2, whose Code is 2, and finds record 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, LocateTest,
    ::testing::Values(LocateCase{"Name", {QStringLiteral("Beta")}, {}, 3},
                      LocateCase{"Name", {QStringLiteral("BETA")}, {true, false}, 2},
                      LocateCase{"Name", {QStringLiteral("BETA")}, {}, 0},
                      LocateCase{"Name", {QStringLiteral("al")}, {true, true}, 1},
                      LocateCase{"Name", {QStringLiteral("al")}, {false, true}, 0},
                      LocateCase{"name", {QStringLiteral("工资")}, {false, true}, 4},
                      LocateCase{"Code", {QStringLiteral("3")}, {}, 3},
                      LocateCase{"Name;Code", {QStringLiteral("beta"), qint64(3)}, {true, false}, 3},
                      LocateCase{"Name;Code", {QStringLiteral("beta"), qint64(9)}, {true, false}, 0}),
    casenames::NumberedName{locateKey});

TEST(LocateTest, SearchesOnlyTheRowsTheFilterLetsThrough)
{
    ResultDataSet set(sampleRows(5));
    set.open();
    // Only r3 and r4 pass, so r1 cannot be found and r4 is record 2 of the view.
    set.setFilter("Qty>2");
    set.setFiltered(true);
    EXPECT_FALSE(set.locate("Name", Value(QStringLiteral("r1"))));
    EXPECT_TRUE(set.locate("Name", Value(QStringLiteral("r4"))));
    EXPECT_EQ(set.recNo(), 2);
    // Two fields with a single value throw, rather than matching on the first field alone.
    EXPECT_THROW(set.locate("Name;Qty", {Value(QStringLiteral("r4"))}), db::Error);
}

TEST(BookmarkTest, BookmarksReturnAndCompareInViewOrder)
{
    ResultDataSet set(sampleRows(4));
    set.open();
    set.setRecNo(2);
    const db::Bookmark r1 = set.bookmark();
    set.last();
    const db::Bookmark r3 = set.bookmark();
    EXPECT_LT(set.compareBookmarks(r1, r3), 0);
    EXPECT_EQ(set.compareBookmarks(r3, r3), 0);
    // The view now runs r3, r2, r1, r0, so the same two bookmarks compare the other way round.
    // Index 0 of bookmarkAt is r3; it counts from 0 where recNo counts from 1.
    set.setSort("Qty DESC");
    EXPECT_GT(set.compareBookmarks(r1, r3), 0);
    set.gotoBookmark(r1);
    EXPECT_EQ(set.fieldByName("Name").asString(), QStringLiteral("r1"));
    EXPECT_EQ(set.bookmarkAt(0), r3);
}

TEST(BookmarkTest, BookmarkOfARowOutsideTheViewIsNotValid)
{
    ResultDataSet set(sampleRows(3));
    set.open();
    const db::Bookmark r0 = set.bookmark();
    set.setFilter("Qty>0");
    set.setFiltered(true);
    EXPECT_FALSE(set.bookmarkValid(r0));
    EXPECT_THROW(set.gotoBookmark(r0), db::Error);
    // A bookmark whose row is filtered out cannot be visited but can still be compared: r0 comes
    // before the current row.
    EXPECT_LT(set.compareBookmarks(r0, set.bookmark()), 0);
    set.setFiltered(false);
    EXPECT_TRUE(set.bookmarkValid(r0));
    set.first();
    set.deleteRecord();
    EXPECT_FALSE(set.bookmarkValid(r0));
    // The other set holds equal rows, yet a bookmark taken from the first set is not valid in it.
    ResultDataSet other(sampleRows(3));
    other.open();
    EXPECT_FALSE(other.bookmarkValid(set.bookmark()));
}

} // namespace
