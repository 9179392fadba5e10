// Data links following a data set through a data source: the notifications
// they get, the window of records they keep, and disable/enable controls.
#include "DataSetFixture.h"

#include "platform/db/DataSource.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;

// Hangs a link that logs its notifications on a data source and compares the log, in order, with
// what a data set operation should cause. The data set tells the source, the source tells the
// link, and the overrides here append a word each to the log. The link also keeps a window of
// rows: firstRow is the row at its top, counted from 0, and activeRecord is the cursor's place
// inside it. Other tests suspend the notifications, disable the source or destroy the data set.
class RecordingLink : public db::DataLink {
public:
    QStringList seen;

protected:
    void activeChanged() override { seen << (isActive() ? "active" : "inactive"); }
    void dataSetChanged() override { seen << "changed"; }
    void recordChanged(db::Field *field) override { seen << "record " + (field ? field->name() : "-"); }
    void dataSetScrolled(int distance) override { seen << QString("scrolled %1").arg(distance); }
    void editingChanged() override { seen << "editing"; }
    void layoutChanged() override { seen << "layout"; }
    void updateData() override { seen << "update"; }
};

class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set.open();
        source.setDataSet(&set);
        link.setDataSource(&source);
        link.setBufferCount(3);
        // Cleared last, so that the notices caused by this wiring do not show up in the tests.
        link.seen.clear();
    }
    // Declared before the source and the link, so it is destroyed after them and they do not
    // outlive the set they refer to.
    ResultDataSet set{sampleRows(10)};
    db::DataSource source;
    RecordingLink link;
};

TEST_F(DataSourceTest, LinkHearsEditingAndRecordChanges)
{
    set.fieldByName("Qty").setValue(4);
    set.post();
    // The write starts the edit first and then reports the field. Posting asks the link for its
    // unsaved input ("update") before the edit ends, then announces the change.
    EXPECT_EQ(link.seen, (QStringList{"editing", "record Qty", "update", "editing", "changed"}));
}

TEST_F(DataSourceTest, WindowFollowsTheCursorAndReportsHowFarItMoved)
{
    set.next();
    set.next();
    EXPECT_EQ(link.firstRow(), 0);
    EXPECT_EQ(link.activeRecord(), 2);
    // The window moves only as far as it must: with three rows and the cursor on row 5, the top
    // becomes 5 - 2 = 3. Moves inside the window report a distance of 0.
    set.moveBy(3); // to row 5: the window moves down by 3
    EXPECT_EQ(link.firstRow(), 3);
    EXPECT_EQ(link.activeRecord(), 2);
    set.first();
    EXPECT_EQ(link.seen, (QStringList{"scrolled 0", "scrolled 0", "scrolled 3", "scrolled -3"}));
    EXPECT_EQ(link.recordCount(), 3);
}

TEST_F(DataSourceTest, ReadingTheWindowDoesNotMoveTheCursor)
{
    set.last();
    // The cursor is on row 9, so the window holds rows 7 to 9.
    EXPECT_EQ(link.firstRow(), 7);
    EXPECT_EQ(link.textAt(0, 0), QStringLiteral("r7"));
    EXPECT_EQ(link.valueAt(2, 1), Value(qint64(9)));
    EXPECT_TRUE(link.valueAt(3, 1).isNull()); // beyond the window
    EXPECT_EQ(set.recNo(), 10);
}

TEST_F(DataSourceTest, WindowShrinksToTheRowsLeft)
{
    set.last();
    set.setFilter("Qty>=8");
    set.setFiltered(true);
    // Only r8 and r9 pass the filter. Two rows do not fill a window of three, so its top goes from
    // 7 back to 0.
    EXPECT_EQ(link.firstRow(), 0);
    EXPECT_EQ(link.recordCount(), 2);
}

TEST_F(DataSourceTest, DisabledControlsHearNothingUntilOneChangeAtTheEnd)
{
    set.disableControls();
    // The calls nest: two disables need two enables, and the first enable below still reports
    // nothing.
    set.disableControls();
    for (set.first(); !set.eof(); set.next()) {
        set.fieldByName("Qty").setValue(1);
        set.post();
    }
    set.enableControls();
    EXPECT_TRUE(link.seen.isEmpty());
    set.enableControls();
    EXPECT_EQ(link.seen, QStringList{"changed"});
    EXPECT_EQ(link.firstRow(), 7); // caught up with the cursor on the last record
}

TEST_F(DataSourceTest, EnablingAfterAnOpenWhileDisabledReportsActivity)
{
    set.close();
    // Drops what the close reported, so the log holds only what enableControls sends for the
    // unseen open.
    link.seen.clear();
    set.disableControls();
    set.open();
    set.enableControls();
    EXPECT_EQ(link.seen, (QStringList{"active", "changed"}));
}

TEST_F(DataSourceTest, DisabledSourceMakesItsLinksInactive)
{
    source.setEnabled(false);
    EXPECT_FALSE(link.isActive());
    // This move is not reported, but the link reads the cursor again once the source is enabled
    // and has activeRecord 1.
    set.next();
    source.setEnabled(true);
    EXPECT_EQ(link.seen, (QStringList{"inactive", "active"}));
    EXPECT_EQ(link.activeRecord(), 1);
}

TEST_F(DataSourceTest, DataSetThatGoesAwayLeavesTheLinkInactive)
{
    {
        // Destroyed at the end of the inner block while the source still refers to it. The
        // source's pointer becomes null and the link hears that it is inactive.
        ResultDataSet shortLived(sampleRows(1));
        shortLived.open();
        source.setDataSet(&shortLived);
    }
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_FALSE(link.isActive());
    // Only the final entry is checked, as the earlier switch of data sets can leave entries of its
    // own.
    EXPECT_EQ(link.seen.last(), QStringLiteral("inactive"));
}

} // namespace
