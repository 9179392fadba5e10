// Queries as data sets over the metadata store, and their changes written back.
#include "StoreFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "tests/support/CaseNames.h"

#include <ostream>

namespace db {

// The lock modes by name, in the names and failure lines of the cases below.
static void PrintTo(LockMode mode, std::ostream *out)
{
    *out << (mode == LockMode::Immediate ? "Immediate" : "BatchOptimistic");
}

} // namespace db

namespace {

class QueryOnStore : public StoreTest {
protected:
    void SetUp() override
    {
        // TableNumber is left out so that the counter draws it. The flag is set to False, which
        // the expected lists tell apart from the null of a row appended without it.
        for (const char *name : {"甲", "乙", "丙"})
            store.execute(QStringLiteral("insert into TableName (SystemNumber, TableName, AutoCalcSum) values (1, ?, False)"),
                          {QString::fromUtf8(name)});
        query.setSQL(QStringLiteral("Select * from TableName Where SystemNumber = :SystemNumber"));
        query.parameter(QStringLiteral("SystemNumber")) = 1;
    }

    // Reads through the store and not through the query, as "name|flag" texts. The statement has
    // no order by, so the expected lists take the rows in the order the store returns them.
    QStringList stored() const
    {
        return rowTexts(store, QStringLiteral("select TableName, AutoCalcSum from TableName"));
    }

    // Declared before the query and therefore initialised first: the query gets only a connection
    // text for the file, not this object.
    db::Connection store = newStore({QStringLiteral(
        "Create Table TableName (SystemNumber integer, TableNumber Counter primary key, TableName varchar(50), "
        "AutoCalcSum bit, DenyWrite bit, TablePosition short)")});
    db::Query query{connectionString(filePath())};
};

TEST_F(QueryOnStore, OpensTheRowsWithTheirFields)
{
    query.open();
    ASSERT_EQ(query.recordCount(), 3);
    EXPECT_EQ(query.fieldCount(), 6);
    EXPECT_EQ(query.fieldByName(QStringLiteral("TableName")).asString(), QStringLiteral("甲"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("AutoCalcSum")).kind(), db::FieldKind::Boolean);
    EXPECT_TRUE(query.fieldByName(QStringLiteral("TableNumber")).isReadOnly());
    EXPECT_NE(query.fieldByName(QStringLiteral("TableNumber")).asInteger(), 0);

    // A requery asks the store again.
    store.execute(QStringLiteral("insert into TableName (SystemNumber, TableName) values (1, '丁')"));
    // The open query keeps the rows it fetched; the fourth one shows only after requery().
    EXPECT_EQ(query.recordCount(), 3);
    query.requery();
    EXPECT_EQ(query.recordCount(), 4);
    // The name in lower case reaches the same parameter. No row has system number 2, so the
    // requery comes back empty.
    query.parameter(QStringLiteral("systemnumber")) = 2;
    query.requery();
    EXPECT_EQ(query.recordCount(), 0);
}

TEST_F(QueryOnStore, ImmediateEditsAppendsAndDeletesReachTheStore)
{
    query.open();
    query.next();
    query.edit();
    // The apostrophe checks that the value arrives whole and does not end a quoted text on the
    // way.
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("O'Neil"));
    query.fieldByName(QStringLiteral("AutoCalcSum")).setAsBoolean(true);
    query.post();
    EXPECT_EQ(stored(), (QStringList{"甲|false", "O'Neil|true", "丙|false"}));

    query.append();
    query.fieldByName(QStringLiteral("SystemNumber")).setAsInteger(1);
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("新表"));
    query.post();
    // The flag of the new row was never set and is stored as null, not as false.
    EXPECT_EQ(stored(), (QStringList{"甲|false", "O'Neil|true", "丙|false", "新表|null"}));
    // The appended row left its counter unset, and neither null nor 0 may have been written in its
    // place.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select count(*) from TableName where TableNumber is null or TableNumber = 0")),
              QStringList{"0"});

    query.first();
    query.deleteRecord();
    EXPECT_EQ(stored(), (QStringList{"O'Neil|true", "丙|false", "新表|null"}));
    query.requery();
    EXPECT_EQ(query.recordCount(), 3);
}

TEST_F(QueryOnStore, BatchChangesWaitForUpdateBatch)
{
    query.setLockMode(db::LockMode::BatchOptimistic);
    query.open();
    query.edit();
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("改"));
    query.post();
    query.last();
    query.deleteRecord();
    query.append();
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("加"));
    query.post();
    // Three changes wait at this point, the first row renamed, the last one deleted and a row
    // added, and the store shows none of them.
    EXPECT_EQ(stored(), (QStringList{"甲|false", "乙|false", "丙|false"}));

    query.updateBatch();
    EXPECT_EQ(stored(), (QStringList{"改|false", "乙|false", "加|null"}));
    EXPECT_EQ(query.pendingChangeCount(), 0);
}

class AppendOnStore : public QueryOnStore, public ::testing::WithParamInterface<db::LockMode> {};

// The platform resynchronised a row after writing it: code that appends a
// row and then reads its counter gets the number the store drew.
TEST_P(AppendOnStore, TheRowHoldsTheCounterTheStoreDrewWithoutARequery)
{
    query.setLockMode(GetParam());
    query.open();
    query.append();
    query.fieldByName(QStringLiteral("SystemNumber")).setAsInteger(1);
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("新表"));
    query.post();
    query.updateBatch(); // nothing waits in immediate mode
    // Asks the store itself for the number, so the query's field is compared with what was really
    // drawn.
    const QStringList drawn = rowTexts(store, QStringLiteral("select TableNumber from TableName where TableName = '新表'"));
    ASSERT_EQ(drawn.size(), 1);
    const db::Field &counter = query.fieldByName(QStringLiteral("TableNumber"));
    EXPECT_NE(counter.asInteger(), 0);
    EXPECT_EQ(QString::number(counter.asInteger()), drawn[0]);
    // The number taken back counts as stored and not as an edit, so the old value moves along with
    // it.
    EXPECT_EQ(counter.oldValue(), counter.value());
    EXPECT_EQ(query.fieldByName(QStringLiteral("TableName")).asString(), QStringLiteral("新表"));
}

// PrintToString finds PrintTo in namespace db through the type of the mode, which names the cases
// Immediate and BatchOptimistic.
INSTANTIATE_TEST_SUITE_P(LockModes, AppendOnStore,
                         ::testing::Values(db::LockMode::Immediate, db::LockMode::BatchOptimistic),
                         casenames::KeyName{[](db::LockMode mode) { return ::testing::PrintToString(mode); }});

TEST_F(QueryOnStore, AnUpdateTakesBackTheRowAsStored)
{
    query.open();
    // Changes a column behind the open query that its own edit leaves alone, so the 7 seen after
    // post() can only come from the stored row.
    store.execute(QStringLiteral("update TableName set TablePosition = 7 where TableName = '甲'"));
    query.edit();
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("改"));
    query.post();
    const db::Field &position = query.fieldByName(QStringLiteral("TablePosition"));
    EXPECT_EQ(position.asInteger(), 7);
    EXPECT_EQ(position.oldValue(), position.value());
    EXPECT_EQ(stored().first(), QStringLiteral("改|false"));
}

TEST_F(QueryOnStore, AChangeToARowThatIsGoneIsRefused)
{
    query.open();
    store.execute(QStringLiteral("delete from TableName where TableName = '甲'"));
    query.edit();
    query.fieldByName(QStringLiteral("TableName")).setAsString(QStringLiteral("晚了"));
    // The update finds no row to change, and that is an error. The list after it shows that the
    // row was not inserted anew either.
    EXPECT_THROW(query.post(), db::Error);
    EXPECT_EQ(stored(), (QStringList{"乙|false", "丙|false"}));
}

TEST_F(QueryOnStore, RowsOfAJoinChangeOnlyInMemory)
{
    // TableNumber is the primary key, so each row joins only itself. post() accepts the edit of a
    // joined row, but nothing is written to the table.
    query.setSQL(QStringLiteral("select a.TableName from TableName a, TableName b where a.TableNumber = b.TableNumber"));
    query.open();
    query.edit();
    query.field(0).setAsString(QStringLiteral("内存"));
    query.post();
    EXPECT_EQ(query.field(0).asString(), QStringLiteral("内存"));
    EXPECT_EQ(stored(), (QStringList{"甲|false", "乙|false", "丙|false"}));
}

TEST_F(QueryOnStore, ExecSqlRunsAStatementForItsEffect)
{
    query.setConnection(store);
    query.setSQL(QStringLiteral("Delete * from TableName Where TableName = :Name"));
    query.parameter(QStringLiteral("Name")) = QStringLiteral("乙");
    // The result is the number of rows the statement touched, here the single row named 乙.
    EXPECT_EQ(query.execSQL(), 1);
    EXPECT_EQ(stored(), (QStringList{"甲|false", "丙|false"}));
    EXPECT_THROW(query.open(), db::Error); // a delete returns no rows
    // The failed open() leaves the query closed.
    EXPECT_FALSE(query.isActive());
}

} // namespace
