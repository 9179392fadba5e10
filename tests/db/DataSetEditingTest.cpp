// The edit state machine: edit, insert, append, post, cancel and delete,
// old values, the events around them and the hooks a subclass overrides.
#include "DataSetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;
using db::DataSetState;

// Takes a set of three rows, opened afresh for each test with the cursor on r0, through its states
// and checks the cursor, values and events along the way. Writing a field starts an edit by
// itself, post or cancel ends it, and moving the cursor posts what is pending. Event handlers that
// throw stop the operation they precede. WritingDataSet, near the end, overrides the internal
// hooks reached from post and deleteRecord, and either hands on to the base or replaces the
// posting with a requery.
class EditingTest : public ::testing::Test {
protected:
    void SetUp() override { set.open(); }
    ResultDataSet set{sampleRows(3)};
    db::Field &name() { return set.fieldByName("Name"); }
};

TEST_F(EditingTest, EditPostKeepsTheNewValueAndOldValueFollowsTheStore)
{
    set.next();
    set.edit();
    EXPECT_EQ(set.state(), DataSetState::Edit);
    name().setValue("changed");
    EXPECT_EQ(name().oldValue(), Value("r1"));
    set.post();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(name().value(), Value("changed"));
    EXPECT_EQ(name().oldValue(), Value("changed")); // immediate mode: posted is stored
    EXPECT_EQ(set.recNo(), 2);
}

TEST_F(EditingTest, CancelRestoresTheRecord)
{
    name().setValue("changed");
    EXPECT_EQ(set.state(), DataSetState::Edit); // writing a field starts the edit
    set.cancel();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(name().value(), Value("r0"));
}

TEST_F(EditingTest, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd)
{
    set.next();
    // The cursor is on r1, record 2. The new record takes that number and pushes r1 to 3; it has
    // no stored row behind it, so its old value is null.
    set.insert();
    EXPECT_EQ(set.state(), DataSetState::Insert);
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_TRUE(name().oldValue().isNull());
    name().setValue("new");
    set.post();
    set.append();
    name().setValue("last");
    set.post();
    EXPECT_EQ(names(set), (QStringList{"r0", "new", "r1", "r2", "last"}));
    EXPECT_EQ(set.recNo(), 5);
}

TEST_F(EditingTest, CancelledInsertLeavesNoRecord)
{
    set.next();
    set.insert();
    // The pending record is counted before it is posted, 3 + 1, and cancel takes it out again.
    EXPECT_EQ(set.recordCount(), 4);
    set.cancel();
    EXPECT_EQ(names(set), (QStringList{"r0", "r1", "r2"}));
    // The cursor is back on r1, the record that was current before the insert.
    EXPECT_EQ(name().value(), Value("r1"));
}

TEST_F(EditingTest, DeleteMovesToTheNextRecordAndLastDeleteSetsEof)
{
    set.next();
    // r2 moves up into the place of r1, so there is a next record and eof stays false. Deleting r2
    // as well leaves nothing after the cursor: it falls back to r0 with eof set.
    set.deleteRecord();
    EXPECT_EQ(name().value(), Value("r2"));
    EXPECT_FALSE(set.eof());
    set.deleteRecord();
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(names(set), (QStringList{"r0"}));
    set.deleteRecord();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_THROW(set.deleteRecord(), db::Error);
}

TEST_F(EditingTest, EditOnAnEmptyDataSetBeginsAnInsert)
{
    ResultDataSet empty(sampleRows(0));
    empty.open();
    // There is no record to edit, so the implicit edit becomes an insert.
    empty.fieldByName("Qty").setValue(5);
    EXPECT_EQ(empty.state(), DataSetState::Insert);
    empty.post();
    EXPECT_EQ(empty.recordCount(), 1);
}

TEST_F(EditingTest, NavigationPostsAPendingEdit)
{
    name().setValue("changed");
    set.next();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // valueAt reads row 0 directly, because the cursor has already moved on to r1.
    EXPECT_EQ(set.valueAt(0, 0), Value("changed"));
}

TEST_F(EditingTest, BeforeEditRefusalLeavesBrowseState)
{
    set.events.beforeEdit = [](db::DataSet &) { throw db::Abort(); };
    EXPECT_THROW(set.edit(), db::Abort);
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // The implicit edit raises beforeEdit too, so the write throws before the value changes.
    EXPECT_THROW(name().setValue("x"), db::Abort);
    EXPECT_EQ(name().value(), Value("r0"));
}

TEST_F(EditingTest, BeforePostRefusalKeepsTheEdit)
{
    set.events.beforePost = [](db::DataSet &) { throw db::Error("no"); };
    name().setValue("x");
    EXPECT_THROW(set.post(), db::Error);
    EXPECT_EQ(set.state(), DataSetState::Edit);
    // The refused post leaves the edit open, and the field still reads the unposted value.
    EXPECT_EQ(name().value(), Value("x"));
}

TEST_F(EditingTest, BeforeDeleteRefusalDeletesNothing)
{
    set.events.beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    EXPECT_THROW(set.deleteRecord(), db::Abort);
    EXPECT_EQ(set.recordCount(), 3);
}

// The value before the second write is the pending "a", not the stored "r0": each call compares
// with the last write, not with the last post.
TEST_F(EditingTest, FieldChangeGetsTheValueBeforeAndAfterEachWrite)
{
    std::vector<std::pair<Value, Value>> seen;
    name().onChange = [&](db::Field &field, const Value &before, const Value &after) {
        EXPECT_EQ(&field, &name());
        seen.emplace_back(before, after);
    };
    name().setValue("a");
    name().setValue("b");
    // Fatal on purpose, since the next lines index into the vector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(Value("r0"), Value("a")));
    EXPECT_EQ(seen[1], std::make_pair(Value("a"), Value("b")));
}

TEST_F(EditingTest, AfterScrollFiresOnEveryMoveAndNotWhenStayingPut)
{
    QStringList seen;
    // Four moves follow but only three entries: next() on the last record changes nothing and
    // fires nothing. The handler reads the field, so it also shows that the cursor already stands
    // on the new record.
    set.events.afterScroll = [&](db::DataSet &s) { seen << s.field(0).asString(); };
    set.next();
    set.last();
    set.next(); // already on the last record
    set.locate("Name", Value("r0"));
    EXPECT_EQ(seen, (QStringList{"r1", "r2", "r0"}));
}

TEST_F(EditingTest, StateChangesAreReported)
{
    std::vector<DataSetState> states;
    // The state is read inside the handler, so the list proves that the event comes after the
    // change. Posting and cancelling both report Browse, and close reports Inactive.
    set.events.stateChanged = [&](db::DataSet &s) { states.push_back(s.state()); };
    set.edit();
    set.post();
    set.append();
    set.cancel();
    set.close();
    EXPECT_EQ(states, (std::vector<DataSetState>{DataSetState::Edit, DataSetState::Browse, DataSetState::Insert,
                                                 DataSetState::Browse, DataSetState::Inactive}));
}

// A data set that writes rows its own way before handing on to the base, as
// an updatable query does.
class WritingDataSet : public ResultDataSet {
public:
    using ResultDataSet::ResultDataSet;
    QStringList written;
    // Makes internalPost drop the edit and reload the rows instead of storing it.
    bool requeryInstead = false;

protected:
    void internalPost() override
    {
        // Logged before the base call, because after a post oldValue() equals the new value and
        // the entry would read "x->x".
        written << field(0).oldValue().toString() + "->" + field(0).asString();
        if (requeryInstead) {
            // The edit is dropped before the reload, so the requery starts in Browse state with no
            // pending "x" left to store.
            cancel();
            requery();
            return;
        }
        DataSet::internalPost();
    }
    void internalDelete() override
    {
        // The name is read while the record is still current; once the base has deleted it, the
        // cursor stands on another row.
        written << "delete " + field(0).asString();
        DataSet::internalDelete();
    }
};

TEST(DataSetHooksTest, OverridesSeeNewAndOldValuesAndCanCallTheBase)
{
    WritingDataSet set(sampleRows(2));
    set.open();
    set.field(0).setValue("x");
    set.post();
    set.deleteRecord();
    EXPECT_EQ(set.written, (QStringList{"r0->x", "delete x"}));
    EXPECT_EQ(names(set), (QStringList{"r1"}));
}

TEST(DataSetHooksTest, AnOverrideMayRequeryInsteadOfPosting)
{
    WritingDataSet set(sampleRows(2));
    set.requeryInstead = true;
    set.open();
    db::Field *first = &set.field(0);
    // The open set works on its own copy of the result, so this change shows only after the
    // requery made inside post().
    set.rows.rows[0][0] = QStringLiteral("from store");
    set.field(0).setValue("x");
    set.post();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(&set.field(0), first); // same columns: the field objects stay
    EXPECT_EQ(names(set), (QStringList{"from store", "r1"}));
}

} // namespace
