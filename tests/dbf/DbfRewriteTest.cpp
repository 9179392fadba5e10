// Pack, rewrite (alter table), drop, and the replacement protocol that keeps
// a table whole when a rewrite stops halfway.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using dbf::Column;
using dbftest::Row;

namespace {

class DbfRewriteTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    QString tableWith(const std::vector<Column> &columns, const std::vector<Row> &rows)
    {
        dbf::Table::create(table, columns);
        dbf::Table writer(table, dbf::Table::Access::ReadWrite);
        for (const Row &row : rows)
            writer.append(row);
        return table;
    }

    // Everything in the folder, hidden files too.
    QStringList files() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("t.dbf"));
};

const std::vector<Column> memoColumns = {{QStringLiteral("n"), 'I', 4}, {QStringLiteral("m"), 'M', 4, 0, true}};

TEST_F(DbfRewriteTest, PackRemovesDeletedRecordsAndUnusedMemoData)
{
    tableWith(memoColumns, {{qint64(1), QString(100, u'a')}, {qint64(2), QString(300, u'b')},
                            {qint64(3), QString(10, u'c')}, {qint64(4), db::Value()}});
    {
        dbf::Table writer(table, dbf::Table::Access::ReadWrite);
        writer.setDeleted(2, true);
        writer.update(1, {1}, {QString(500, u'd')}); // leaves the old blocks unused
    }
    dbf::pack(table);

    const std::vector<Row> expected = {{qint64(1), QString(500, u'd')}, {qint64(3), QString(10, u'c')},
                                       {qint64(4), db::Value()}};
    EXPECT_EQ(dbftest::readAll(table), expected);
    EXPECT_EQ(dbftest::deletedFlags(table), (std::vector<bool>{false, false, false}));
    // The header, then 8 + 500 bytes in 8 blocks and 8 + 10 bytes in 1 block.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("t.fpt"))).size(), 512 + 9 * 64);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("t.dbf"), QStringLiteral("t.fpt")}));
}

TEST_F(DbfRewriteTest, RewriteKeepsRowsAndConvertsValues)
{
    const std::vector<Column> before = {
        {QStringLiteral("名称"), 'C', 6},          {QStringLiteral("金额"), 'N', 8, 2, true},
        {QStringLiteral("备注"), 'M', 4},          {QStringLiteral("日期"), 'D', 8},
        {QStringLiteral("数量"), 'C', 8},          {QStringLiteral("标志"), 'L', 1},
    };
    tableWith(before, {{QStringLiteral("甲"), 1.5, QStringLiteral("第一"), QDate(2024, 5, 6), QStringLiteral("12.5"), true},
                       {QStringLiteral("乙乙乙"), db::Value(), QStringLiteral("第二"), db::Value(), QStringLiteral("很多"), false}});
    dbf::Table(table, dbf::Table::Access::ReadWrite).setDeleted(2, true);

    const std::vector<Column> after = {
        {QStringLiteral("金额"), 'N', 8, 2, true},  // moved to the front, same storage
        {QStringLiteral("名称"), 'C', 4},           // narrowed: cut after whole characters
        {QStringLiteral("日期"), 'C', 10},          // date to text
        {QStringLiteral("数量"), 'N', 6, 1},        // text to number; "很多" is no number
        {QStringLiteral("标志"), 'I', 4},           // logical to integer
        {QStringLiteral("新列"), 'C', 4, 0, true},  // added
        {QStringLiteral("说明"), 'M', 4},           // renamed memo
    };
    dbf::rewrite(table, after, {1, 0, 3, 4, 5, -1, 2});

    const std::vector<Row> expected = {
        {1.5, QStringLiteral("甲"), QStringLiteral("2024-05-06"), 12.5, qint64(-1), db::Value(), QStringLiteral("第一")},
        {db::Value(), QStringLiteral("乙乙"), QString(), 0.0, qint64(0), db::Value(), QStringLiteral("第二")},
    };
    EXPECT_EQ(dbftest::readAll(table), expected);
    EXPECT_FALSE(dbftest::readAll(table)[1][0].isValid());
    EXPECT_EQ(dbftest::deletedFlags(table), (std::vector<bool>{false, true}));
    EXPECT_EQ(dbf::Table(table).columns(), after);

    // Dropping the last memo column removes the memo file.
    dbf::rewrite(table, {after[0]}, {0});
    EXPECT_EQ(files(), QStringList{QStringLiteral("t.dbf")});
    EXPECT_EQ(dbftest::readAll(table).at(0), Row{1.5});
}

TEST_F(DbfRewriteTest, RefusedRewriteLeavesTheTableAsItWas)
{
    tableWith(memoColumns, {{qint64(123456), QStringLiteral("x")}});
    const QByteArray tableBytes = dbftest::fileBytes(table);
    const QByteArray memoBytes = dbftest::fileBytes(path(QStringLiteral("t.fpt")));
    const std::vector<Column> narrow = {{QStringLiteral("n"), 'N', 3, 0}};

    EXPECT_THROW(dbf::rewrite(table, narrow, {0}), db::Error);                       // 123456 does not fit
    EXPECT_THROW(dbf::rewrite(table, {memoColumns[0]}, {2}), db::Error);              // no such column
    EXPECT_THROW(dbf::rewrite(table, {memoColumns[0]}, {0, 1}), db::Error);           // sources do not match
    EXPECT_THROW(dbf::rewrite(table, {{QStringLiteral("n n"), 'I', 4}}, {0}), db::Error); // bad name
    EXPECT_EQ(dbftest::fileBytes(table), tableBytes);
    EXPECT_EQ(dbftest::fileBytes(path(QStringLiteral("t.fpt"))), memoBytes);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("t.dbf"), QStringLiteral("t.fpt")}));
}

TEST_F(DbfRewriteTest, OpenTablesFollowAPackDoneElsewhere)
{
    tableWith(memoColumns, {{qint64(1), QStringLiteral("a")}, {qint64(2), QStringLiteral("b")}});
    dbf::Table writer(table, dbf::Table::Access::ReadWrite);
    dbf::Table reader(table);
    writer.setDeleted(1, true);
    dbf::pack(table);

    EXPECT_EQ(reader.recordCount(), 2); // until the next statement refreshes it
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 1);
    EXPECT_EQ(writer.append({qint64(3), QStringLiteral("c")}), 2);
    const std::vector<Row> expected = {{qint64(2), QStringLiteral("b")}, {qint64(3), QStringLiteral("c")}};
    EXPECT_EQ(dbftest::readAll(table), expected);

    dbf::rewrite(table, {memoColumns[0]}, {0});
    EXPECT_THROW(writer.append({qint64(4), QStringLiteral("d")}), db::Error); // its columns are gone
}

TEST_F(DbfRewriteTest, DropRemovesTheTableAndItsCompanions)
{
    dbf::Table::create(path(QStringLiteral("工资.DBF")), memoColumns);
    dbftest::writeFileBytes(path(QStringLiteral("工资.cdx")), "index");
    dbftest::writeFileBytes(path(QStringLiteral("其他.fpt")), "other");
    dbf::dropTable(path(QStringLiteral("工资.DBF")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("其他.fpt")});
    EXPECT_THROW(dbf::dropTable(path(QStringLiteral("工资.DBF"))), db::Error);
}

// The replacement protocol's own files: the new table and memo under hidden
// names, and the marker that says they are complete.
TEST_F(DbfRewriteTest, AnInterruptedReplacementIsFinishedOrDiscardedOnOpening)
{
    const QString other = path(QStringLiteral("other.dbf"));
    dbf::Table::create(other, memoColumns);
    dbf::Table(other, dbf::Table::Access::ReadWrite).append({qint64(9), QStringLiteral("new")});
    const QByteArray newTable = dbftest::fileBytes(other);
    const QByteArray newMemo = dbftest::fileBytes(path(QStringLiteral("other.fpt")));
    dbf::dropTable(other);

    const Row oldRow = {qint64(1), QStringLiteral("old")};
    tableWith(memoColumns, {oldRow});
    // Stopped before its marker: the old table stays.
    dbftest::writeFileBytes(path(QStringLiteral(".t.dbf.new")), newTable);
    dbftest::writeFileBytes(path(QStringLiteral(".t.dbf.memo.new")), newMemo.left(600));
    EXPECT_EQ(dbftest::readAll(table), std::vector<Row>{oldRow});
    EXPECT_EQ(files(), (QStringList{QStringLiteral("t.dbf"), QStringLiteral("t.fpt")}));

    // Stopped after its marker, the memo already renamed: the new table wins.
    dbftest::writeFileBytes(path(QStringLiteral(".t.dbf.new")), newTable);
    dbftest::writeFileBytes(path(QStringLiteral("t.fpt")), newMemo);
    dbftest::writeFileBytes(path(QStringLiteral(".t.dbf.commit")), "t.fpt\n1\n");
    const Row newRow = {qint64(9), QStringLiteral("new")};
    EXPECT_EQ(dbftest::readAll(table), std::vector<Row>{newRow});
    EXPECT_EQ(files(), (QStringList{QStringLiteral("t.dbf"), QStringLiteral("t.fpt")}));

    // A marker may only name the table's own memo file.
    dbftest::writeFileBytes(path(QStringLiteral(".t.dbf.commit")), "../x.fpt\n0\n");
    EXPECT_THROW(dbf::Table{table}, db::Error);
}

} // namespace
