// The free-table engine as the program's connections see it: data sets
// written back by record, files replaced under a pooled connection, other
// connections' appends, and the errors a statement gets.
#include "FreeTableFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/dbf/DbfTable.h"

#include <QDir>
#include <QFile>

#include <thread>

namespace {

using FreeTableConnectionTest = FreeTableTest;

// Follows one data set through edit, append and delete, then reads the file itself to see that
// each change reached the right record.
TEST_F(FreeTableConnectionTest, AQueryOverOneTableIsWrittenBackByRecord)
{
    db::Query query(connectionString());
    query.setSQL("select * from 工资 where 奖金 > ?");
    query.parameters().add(40);
    query.open();
    // 100.5, 200 and 50 are above 40. The data set stands on 张三 after open, so the next() below
    // moves to 李四, whose record is the one edited.
    ASSERT_EQ(query.recordCount(), 3);
    query.next();
    query.edit();
    query.fieldByName("备注").setAsString(QStringLiteral("改过"));
    query.fieldByName("入职").setValue(QDate(2022, 2, 2));
    query.post();
    query.append();
    query.fieldByName("姓名").setAsString(QStringLiteral("新人"));
    // 1.005 has no exact binary form and lies slightly below it, yet the column must round it as a
    // decimal, to 1.01. The new row stays in the data set although it does not meet the condition
    // 奖金 > 40.
    query.fieldByName("奖金").setAsFloat(1.005);
    query.post();
    EXPECT_DOUBLE_EQ(query.fieldByName("奖金").asFloat(), 1.01); // as the record holds it
    query.first();
    // The data set is back on its first row, so 张三 is deleted, which is why he is missing from the
    // records below.
    query.deleteRecord();
    EXPECT_EQ(records("工资.dbf"), QStringList({"李四|02|200|2022-02-02|F|改过", "王五|NULL|50|2024-02-10|T|中文ab",
                                                "阿明|09|25|NULL|NULL|ABC", "新人|NULL|1.01|NULL|NULL|NULL"}));
}

// Writing back needs each result row to stand for one record and each column to be a plain column
// of it; sorting does not disturb that. Grouping, counting, distinct, joins and unions break the
// first condition, and 奖金 * 2 the second. Such results carry neither a resolver nor row keys.
TEST_F(FreeTableConnectionTest, OnlySelectsOfOneTablesColumnsCanBeWrittenBack)
{
    EXPECT_TRUE(connection().query("select 姓名, 奖金 from 工资 order by 2").resolver);
    for (const char *statement : {"select 姓名, count(*) from 工资 group by 姓名", "select count(*) from 工资",
                                  "select distinct 姓名 from 工资", "select 姓名, 奖金 * 2 from 工资",
                                  "select a.姓名 from 工资 a, 部门 b where a.部门编号 = b.编号",
                                  "select 姓名 from 工资 union select 部门名称 from 部门"}) {
        const db::ResultSet result = connection().query(QString::fromUtf8(statement));
        EXPECT_FALSE(result.resolver) << statement;
        EXPECT_TRUE(result.rowKeys.empty()) << statement;
    }
}

// Replaces 部门 twice, first by statements and then by exchanging the file, each time with other
// columns. Column definitions remembered from the first select would give wrong rows or errors.
TEST_F(FreeTableConnectionTest, APooledConnectionReadsTablesReplacedBetweenItsStatements)
{
    const db::Connection pooled = connection();
    EXPECT_EQ(pooled.query("select * from 部门").rows.size(), 2u);
    pooled.execute("drop table 部门");
    pooled.execute("create table 部门 (编号 Char(2), 名称 Char(8), 人数 integer)");
    pooled.execute("insert into 部门 values ('07', '人事部', 3)");
    EXPECT_EQ(rows("select * from 部门"), QStringList({"07|人事部|3"}));

    // a file copied in over the table by other code
    const QString elsewhere = QDir(folder.path()).filePath("外来.dbf");
    dbf::Table::create(elsewhere, {{"代码", 'N', 3}});
    // The table is a temporary, closed at the end of the line, so the file is complete and no
    // longer open when it is moved.
    dbf::Table(elsewhere, dbf::Table::Access::ReadWrite).append({42.0});
    // QFile::rename does not overwrite an existing file, so the old table has to be removed first.
    ASSERT_TRUE(QFile::remove(tablePath("部门.dbf")));
    ASSERT_TRUE(QFile::rename(elsewhere, tablePath("部门.dbf")));
    EXPECT_EQ(rows("select * from 部门"), QStringList({"42"}));
    // The same provider object shows that the pool did not open a new connection, which would have
    // hidden a stale table definition.
    EXPECT_EQ(&pooled.provider(), &connection().provider());
}

TEST_F(FreeTableConnectionTest, AppendsOfAnotherConnectionAreSeenByTheNextStatement)
{
    const db::Connection here = connection();
    EXPECT_EQ(rows("select count(*) from 工资"), QStringList({"4"}));
    std::thread other([&] { db::Connection(connectionString()).execute("insert into 工资 (姓名) values ('别处')"); });
    // Waits for the insert to finish, so the next select must already see the new record.
    other.join();
    EXPECT_EQ(rows("select 姓名 from 工资"), QStringList({"张三", "李四", "王五", "阿明", "别处"}));
}

TEST_F(FreeTableConnectionTest, StatementErrors)
{
    EXPECT_EQ(failure("select * from 无此表"), "表“无此表”不存在。");
    // The text is refused as a whole; the four records counted at the end show that its delete did
    // not run.
    EXPECT_TRUE(failure("select * from 工资; delete from 工资").contains("more than one statement"));
    EXPECT_FALSE(failure("select 无此列 from 工资").isEmpty());
    EXPECT_EQ(failure("select * from 工资 where 奖金 > ?"), "语句中的参数多于给出的值。");
    // query accepts only statements that return rows, and must refuse a delete without carrying it
    // out.
    EXPECT_THROW(connection().query("delete from 工资"), db::Error);
    EXPECT_EQ(records("工资.dbf").size(), 4);
}

// An open connection notices that its folder is gone, and asking for a connection again then fails
// instead of handing back the pooled one.
TEST_F(FreeTableConnectionTest, AConnectionToARemovedFolderIsStale)
{
    const db::Connection pooled = connection();
    EXPECT_FALSE(pooled.provider().isStale());
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    EXPECT_TRUE(pooled.provider().isStale());
    EXPECT_THROW(connection(), db::Error);
}

} // namespace
