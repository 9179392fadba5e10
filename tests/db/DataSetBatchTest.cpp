// Writing changes back: immediate mode hands each post and delete to the
// resolver at once, batch-optimistic mode keeps them pending until
// updateBatch (in order) or cancelBatch (undone).
#include "DataSetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;
using Kind = db::RowChange::Kind;

// Each test opens three sample rows, r0 to r2, with a RecordingResolver that notes the changes
// handed to it in place of a real store. open() chooses the lock mode, and makeChanges() produces
// one update, one insert and one delete in a fixed order, so the same edits can be compared
// between the modes. The resolver is shared between the fixture and the dataset, which lets a test
// read the recorded changes or set failAt while the dataset is in use.
class BatchTest : public ::testing::Test {
protected:
    void open(db::LockMode mode)
    {
        db::ResultSet rows = sampleRows(3);
        rows.resolver = resolver;
        set = std::make_unique<ResultDataSet>(std::move(rows));
        set->setLockMode(mode);
        set->open();
    }
    // Edits the Qty of r1, appends "n" and deletes r0, in that order.
    void makeChanges()
    {
        // Record numbers start at 1, so record 2 is r1. Setting a field's value starts the edit by
        // itself; no call of edit() is needed.
        set->setRecNo(2);
        set->fieldByName("Qty").setValue(99);
        set->post();
        set->append();
        set->fieldByName("Name").setValue("n");
        set->post();
        set->first();
        set->deleteRecord();
    }
    std::shared_ptr<RecordingResolver> resolver = std::make_shared<RecordingResolver>();
    std::unique_ptr<ResultDataSet> set;
};

TEST_F(BatchTest, ImmediateModeWritesEachChangeAtOnce)
{
    open(db::LockMode::Immediate);
    makeChanges();
    ASSERT_EQ(resolver->changes.size(), 3u);
    const db::RowChange &update = resolver->changes[0];
    EXPECT_EQ(update.kind, Kind::Update);
    // The row keys of the sample start at 1, so r1 has key 2 and the deleted r0 has key 1.
    EXPECT_EQ(update.rowKey, 2);
    // Just the changed field is sent: index 1 is Qty, index 0 is Name.
    EXPECT_EQ(update.fields, std::vector<int>{1});
    EXPECT_EQ(update.values, std::vector<Value>{qint64(99)});
    EXPECT_EQ(update.oldValues, std::vector<Value>{qint64(1)});
    EXPECT_EQ(resolver->changes[1].kind, Kind::Insert);
    EXPECT_EQ(resolver->changes[1].fields, std::vector<int>{0}); // null fields are left to the store
    EXPECT_EQ(resolver->changes[2].kind, Kind::Delete);
    EXPECT_EQ(resolver->changes[2].rowKey, 1);
    EXPECT_EQ(set->pendingChangeCount(), 0);
}

TEST_F(BatchTest, BatchModeWritesNothingUntilUpdateBatchThenAllInOrder)
{
    open(db::LockMode::BatchOptimistic);
    makeChanges();
    EXPECT_TRUE(resolver->changes.empty());
    EXPECT_EQ(set->pendingChangeCount(), 3);
    // The pending delete already hides r0, which moves r1 from record 2 to record 1.
    set->setRecNo(1); // r1 again: edit it twice more, still one update
    set->fieldByName("Qty").setValue(7);
    // The edit to 7 was not posted, so updateBatch has to post it before writing.
    set->updateBatch();
    ASSERT_EQ(resolver->changes.size(), 3u);
    EXPECT_EQ(resolver->changes[0].kind, Kind::Update);
    EXPECT_EQ(resolver->changes[0].values, std::vector<Value>{qint64(7)});
    // The old value is the 1 first loaded, not the 99 pending in between, so the merged update
    // describes the step from the stored row.
    EXPECT_EQ(resolver->changes[0].oldValues, std::vector<Value>{qint64(1)});
    EXPECT_EQ(resolver->changes[1].kind, Kind::Insert);
    EXPECT_EQ(resolver->changes[1].values, std::vector<Value>{QStringLiteral("n")});
    EXPECT_EQ(resolver->changes[2].kind, Kind::Delete);
    EXPECT_EQ(set->pendingChangeCount(), 0);
    // Once written, the new value becomes the old value for the next edit.
    EXPECT_EQ(set->fieldByName("Qty").oldValue(), Value(qint64(7)));
}

TEST_F(BatchTest, CancelBatchRevertsEveryPendingChange)
{
    open(db::LockMode::BatchOptimistic);
    makeChanges();
    // Pending changes already show in the dataset: r0 is gone and n is appended.
    EXPECT_EQ(names(*set), (QStringList{"r1", "r2", "n"}));
    set->cancelBatch();
    EXPECT_EQ(names(*set), (QStringList{"r0", "r1", "r2"}));
    EXPECT_EQ(set->valueAt(1, 1), Value(qint64(1)));
    EXPECT_EQ(set->pendingChangeCount(), 0);
    // Nothing may be left over to write after the cancel.
    set->updateBatch();
    EXPECT_TRUE(resolver->changes.empty());
}

TEST_F(BatchTest, InsertedThenDeletedRowNeverReachesTheStore)
{
    open(db::LockMode::BatchOptimistic);
    set->append();
    set->fieldByName("Name").setValue("gone");
    set->post();
    set->deleteRecord();
    set->updateBatch();
    EXPECT_TRUE(resolver->changes.empty());
}

TEST_F(BatchTest, RefusedChangeStopsTheBatchAndStaysPending)
{
    open(db::LockMode::BatchOptimistic);
    makeChanges();
    resolver->failAt = 1; // the insert
    EXPECT_THROW(set->updateBatch(), db::Error);
    EXPECT_EQ(resolver->changes.size(), 1u);
    // The update was written before the refusal and is no longer pending; the insert and the
    // delete remain. The second updateBatch goes on from the insert and does not repeat the
    // update.
    EXPECT_EQ(set->pendingChangeCount(), 2);
    set->updateBatch();
    ASSERT_EQ(resolver->changes.size(), 3u);
    EXPECT_EQ(resolver->changes[1].kind, Kind::Insert);
}

TEST_F(BatchTest, RefusedImmediatePostKeepsTheEdit)
{
    open(db::LockMode::Immediate);
    resolver->failAt = 0;
    set->fieldByName("Qty").setValue(5);
    EXPECT_THROW(set->post(), db::Error);
    // The dataset stays in its edit state with the value kept, so the same post can be tried
    // again.
    EXPECT_EQ(set->state(), db::DataSetState::Edit);
    set->post();
    EXPECT_EQ(resolver->changes.size(), 1u);
}

TEST_F(BatchTest, InsertedRowTakesTheKeyTheResolverGives)
{
    open(db::LockMode::Immediate);
    set->append();
    set->fieldByName("Name").setValue("k");
    set->post();
    // After the post the appended row is still current, so this edits the new row and must use the
    // key returned for its insert.
    set->fieldByName("Qty").setValue(3);
    set->post();
    ASSERT_EQ(resolver->changes.size(), 2u);
    EXPECT_EQ(resolver->changes[1].kind, Kind::Update);
    EXPECT_EQ(resolver->changes[1].rowKey, 1000);
}

TEST_F(BatchTest, UnchangedPostWritesNothing)
{
    open(db::LockMode::Immediate);
    set->edit();
    // The comparison is by value, so assigning the same number again does not count as a change.
    set->fieldByName("Qty").setValue(0); // the value it had
    set->post();
    EXPECT_TRUE(resolver->changes.empty());
}

} // namespace
