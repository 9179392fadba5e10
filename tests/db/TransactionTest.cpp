// Transaction scopes: what a scope keeps, what it takes back, and which
// statements run inside it.
#include "StoreFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>

namespace {

class TransactionScope : public StoreTest {
protected:
    void SetUp() override
    {
        store.execute(QStringLiteral("insert into Pairs (Master, Detail) values (1, 10)"));
        store.execute(QStringLiteral("insert into Pairs (Master, Detail) values (1, 11)"));
    }

    // The rows as another handle on the file sees them: a different spelling
    // of the connection string gets a connection of its own from the pool,
    // so it reads only what is committed.
    QStringList committedRows() const
    {
        const db::Connection other(connectionString(filePath()) + QStringLiteral(";"));
        return rowTexts(other, QStringLiteral("select Master, Detail from Pairs"));
    }

    // Replaces the details of master 1 as the program's dialogs do.
    void replaceDetails(const db::Connection &connection, std::initializer_list<int> details) const
    {
        connection.execute(QStringLiteral("delete * from Pairs where Master = 1"));
        for (int detail : details)
            connection.execute(QStringLiteral("insert into Pairs (Master, Detail) values (1, ?)"), {detail});
    }

    db::Connection store = newStore({QStringLiteral("create table Pairs (Master integer, Detail integer)")});
    const QStringList original{QStringLiteral("1|10"), QStringLiteral("1|11")};
};

TEST_F(TransactionScope, CommitKeepsTheStatements)
{
    db::Transaction scope(store);
    replaceDetails(store, {20});
    EXPECT_EQ(committedRows(), original); // nothing is seen outside before the commit
    scope.commit();
    EXPECT_EQ(committedRows(), QStringList{QStringLiteral("1|20")});
    EXPECT_THROW(scope.commit(), db::Error);
}

TEST_F(TransactionScope, EndWithoutCommitTakesTheStatementsBack)
{
    {
        db::Transaction scope(store);
        replaceDetails(store, {20, 21});
    }
    EXPECT_EQ(rowTexts(store, QStringLiteral("select Master, Detail from Pairs")), original);
    EXPECT_EQ(committedRows(), original);
}

TEST_F(TransactionScope, AFailureAfterTheDeleteLeavesTheRowsAsTheyWere)
{
    const auto replace = [&] {
        db::Transaction scope(store);
        store.execute(QStringLiteral("delete * from Pairs where Master = 1"));
        store.execute(QStringLiteral("insert into Pairs (Master, Detail) values (1, ?)"), {qint64(1) << 40});
        scope.commit();
    };
    EXPECT_THROW(replace(), db::Error); // the integer column refuses the 40-bit number
    EXPECT_EQ(committedRows(), original);

    const auto interrupted = [&] {
        db::Transaction scope(store);
        replaceDetails(store, {30});
        throw std::runtime_error("a later step failed");
    };
    EXPECT_THROW(interrupted(), std::runtime_error);
    EXPECT_EQ(committedRows(), original);
}

// The pool gives every connection made with the scope's string on this
// thread the scope's handle, so their statements are inside the scope.
TEST_F(TransactionScope, ConnectionsWithTheSameStringRunInside)
{
    {
        db::Transaction scope{db::Connection(connectionString(filePath()))};
        replaceDetails(db::Connection(connectionString(filePath())), {40});
    }
    EXPECT_EQ(committedRows(), original);
}

// A file replaced while a scope is open does not split its statements over
// two handles: the pool keeps the scope's handle until the scope ends.
TEST_F(TransactionScope, ThePoolKeepsTheHandleWhileTheScopeIsOpen)
{
    const QString replacement = folder.filePath(QStringLiteral("Other.mdb"));
    createStore(replacement, {});
    db::Transaction scope(store);
    ASSERT_TRUE(QFile::remove(filePath()));
    ASSERT_TRUE(QFile::rename(replacement, filePath()));
    EXPECT_EQ(&db::Connection(connectionString(filePath())).provider(), &store.provider());
}

TEST_F(TransactionScope, AnInnerScopeTakesBackOnlyItsOwnStatements)
{
    db::Transaction outer(store);
    store.execute(QStringLiteral("insert into Pairs (Master, Detail) values (2, 50)"));
    {
        db::Transaction inner(store);
        replaceDetails(store, {60});
    }
    {
        db::Transaction inner(store);
        store.execute(QStringLiteral("insert into Pairs (Master, Detail) values (3, 70)"));
        inner.commit();
    }
    EXPECT_EQ(committedRows(), original); // the inner commit keeps nothing before the outer one
    outer.commit();
    EXPECT_EQ(committedRows(), QStringList({QStringLiteral("1|10"), QStringLiteral("1|11"), QStringLiteral("2|50"),
                                            QStringLiteral("3|70")}));
}

TEST(TransactionScopeFreeTables, AFolderOfFreeTablesRefusesAScope)
{
    QTemporaryDir folder;
    const db::Connection tables(QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + folder.path());
    EXPECT_THROW(db::Transaction{tables}, db::Error);
}

} // namespace
