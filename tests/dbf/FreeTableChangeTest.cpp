// Row changes and "into table" of the free-table engine: what the files
// hold afterwards, and that a failing statement leaves them as they were.
#include "FreeTableFixture.h"

#include "platform/dbf/DbfTable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

using FreeTableChangeTest = FreeTableTest;

// The records of 工资 before a test changes anything, in file order. Tests pick single entries by
// index, so the order matters: 0 is 张三, 1 李四, 2 王五 and 3 阿明.
const QStringList startingPay = {"张三|01|100.5|2024-01-05|T|abc", "李四|02|200|2023-12-31|F|NULL",
                                 "王五|NULL|50|2024-02-10|T|中文ab", "阿明|09|25|NULL|NULL|ABC"};

TEST_F(FreeTableChangeTest, InsertConvertsBoundValuesToTheColumns)
{
    // 300 Chinese characters take 600 bytes in GBK, more than a character field can hold. The line
    // break and both kinds of quotes must come back unchanged, as bound values are not part of the
    // statement's text.
    const QString memo = QString(300, u'长') + QStringLiteral("\r\n'\"");
    EXPECT_EQ(execute("insert into 工资 (姓名, 入职, 在职, 备注, 奖金) values (?, ?, ?, ?, ?)",
                      {QStringLiteral("O'Brien 小"), QDate(2020, 2, 29), true, memo, QStringLiteral("12.345")}),
              1);
    // 部门编号 is not in the column list and becomes NULL. The text "12.345" is turned into a number
    // and rounded to the column's two decimals, 12.35.
    EXPECT_EQ(records("工资.dbf").last(), "O'Brien 小|NULL|12.35|2020-02-29|T|" + memo);
}

// The same rows are written twice, to 甲 through dbf::Table and to 乙 through insert statements, and
// the two files are then compared byte by byte. A difference in padding, rounding or null marking
// shows up even where both would read back as the same value.
TEST_F(FreeTableChangeTest, InsertWritesTheBytesTheFileLayerWrites)
{
    // statements take a shorter way for common values than the file layer's
    // codec: numbers, texts (cut inside a character too), dates, nulls
    const std::vector<dbf::Column> columns = {{"n", 'N', 14, 2}, {"w", 'N', 20, 4}, {"i", 'I', 4}, {"l", 'L', 1},
                                              {"d", 'D', 8},     {"c", 'C', 6},     {"z", 'N', 3}, {"t", 'T', 8},
                                              {"k", 'N', 8, 2, true}, {"e", 'C', 4, 0, true}};
    // The values sit at the limits of their columns. 1e11 - 0.01 is 99999999999.99, exactly the 14
    // characters of n, and 1e14 with four decimals fills the 20 of w. In the four bytes of e,
    // "a中文字" has room for a and 中, and 文 would be cut in half. Nulls are given only to k and e,
    // the columns whose last flag is true.
    const QList<std::vector<db::Value>> values = {
        {12.5, 0.5, qint64(-7), true, QDate(2024, 2, 29), QStringLiteral("ab"), 5.0,
         QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)), 1.5, QStringLiteral("a中文字")},
        {-3.25, 1e14, qint64(2147483647), false, QDate(1, 1, 1), QStringLiteral("中文"), -0.4,
         QDateTime(QDate(1, 1, 1), QTime(0, 0)), db::Value(), QStringLiteral("😀b")},
        {2.675, -0.00005, qint64(0), true, QDate(9999, 12, 31), QStringLiteral("abcdefgh"), 999.0,
         QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), -0.005, db::Value()},
        {1e11 - 0.01, 123.45678, qint64(1), false, QDate(2000, 1, 10), QString(), 12.5,
         QDateTime(QDate(2000, 1, 10), QTime(0, 0, 1)), db::Value(), QStringLiteral("中")}};
    dbf::Table::create(tablePath("甲.dbf"), columns);
    dbf::Table::create(tablePath("乙.dbf"), columns);
    dbf::Table direct(tablePath("甲.dbf"), dbf::Table::Access::ReadWrite);
    for (const auto &row : values) {
        direct.append(row);
        db::Parameters parameters;
        for (const db::Value &value : row)
            parameters.add(value);
        // The ten marks must match the ten columns, in the order of the list above.
        execute("insert into 乙 values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", parameters);
    }
    const auto recordBytes = [&](const QString &file) {
        QFile table(tablePath(file));
        EXPECT_TRUE(table.open(QIODevice::ReadOnly));
        // Leaves out the start of the file, (10 + 1) * 32 + 263 = 615 bytes for these ten columns,
        // and keeps everything after it.
        return table.readAll().mid(int(dbf::Table(tablePath(file)).columns().size() + 1) * 32 + 263);
    };
    EXPECT_EQ(recordBytes("乙.dbf"), recordBytes("甲.dbf"));
}

TEST_F(FreeTableChangeTest, SummaryIntoTableThenTheRowsWithoutMatchValue)
{
    const QString summary = "select count(*) 记录数,b.部门名称,sum(a.奖金) 奖金 from 工资 as a,部门 as b "
                            "where (a.部门编号=b.编号)  group by b.部门名称 Into Table 部门汇总";
    // The returned count is the number of rows written to the new table, one for each group.
    EXPECT_EQ(execute(summary), 2);
    // Adds the total for records without a 部门编号, here only 王五 with 50. The empty text is stored as
    // such and reads back as an empty cell, not as NULL.
    execute("Insert Into 部门汇总 select count(*) 记录数,'' 部门名称,sum(a.奖金) 奖金 from 工资 As a "
            "where (a.部门编号 is null)");
    EXPECT_EQ(records("部门汇总.dbf"), QStringList({"1|财务部|100.5", "1|销售部|200", "1||50"}));
    QStringList types;
    for (const db::ColumnInfo &column : connection().columns("部门汇总"))
        types << QStringLiteral("%1 %2 %3").arg(column.name).arg(column.type).arg(column.definedSize);
    EXPECT_EQ(types, QStringList({"记录数 3 4", "部门名称 129 20", "奖金 5 8"}));

    // running the summary again starts from a new table
    execute(summary);
    // The row added by the separate insert is gone, so the second run replaced the table rather
    // than appending to it.
    EXPECT_EQ(records("部门汇总.dbf"), QStringList({"1|财务部|100.5", "1|销售部|200"}));
}

// The first version includes the memo column 备注 and so gets an .fpt file. The second has no memo
// column, and the old .fpt has to go along with the old table.
TEST_F(FreeTableChangeTest, IntoTableReplacesAnExistingTableWithItsMemoFile)
{
    execute("select 姓名, 备注 from 工资 into table 备份");
    ASSERT_TRUE(QFileInfo::exists(tablePath("备份.fpt")));
    execute("select 姓名 as 名字, 奖金 * 2 from 工资 where 在职 = .T. order by 姓名 into table 备份");
    // 王五 comes before 张三 in GBK order, and the doubled values are 50 * 2 = 100 and 100.5 * 2 =
    // 201.
    EXPECT_EQ(records("备份.dbf"), QStringList({"王五|100", "张三|201"}));
    EXPECT_FALSE(QFileInfo::exists(tablePath("备份.fpt")));
    EXPECT_EQ(connection().columns("备份").back().name, "exp_2");
}

TEST_F(FreeTableChangeTest, UpdateFromTakesTheLastMatchingRowOfTheSecondTable)
{
    execute("create table 补发 (姓名 Char(10), 奖金 Numeric(10,2))");
    execute("insert into 补发 values ('张三', 300)");
    execute("insert into 补发 values ('张三', 400)");
    execute("insert into 补发 values ('赵六', 1)");
    // 张三 matches two rows of 补发 but is one record, so the count is 1 and the later value, 400,
    // stays. 赵六 has no record in 工资 and changes nothing.
    EXPECT_EQ(execute("update 工资 set 奖金 = 补发.奖金 from 补发 where 工资.姓名 = 补发.姓名"), 1);
    QStringList expected = startingPay;
    expected[0] = "张三|01|400|2024-01-05|T|abc";
    EXPECT_EQ(records("工资.dbf"), expected);
}

// Reading and writing the same table must not interfere: exactly the two records that matched at
// the start are copied. The new ones hold NULL in the columns not named, and their memo texts are
// copied too.
TEST_F(FreeTableChangeTest, InsertFromASelectOfTheSameTableSeesTheTableAsItWas)
{
    EXPECT_EQ(execute("insert into 工资 (姓名, 奖金, 备注) select 姓名, 奖金 * 2, 备注 from 工资 where 在职 = .T."), 2);
    EXPECT_EQ(records("工资.dbf"), startingPay + QStringList({"张三|NULL|201|NULL|NULL|abc", "王五|NULL|100|NULL|NULL|中文ab"}));
}

TEST_F(FreeTableChangeTest, DeleteMarksRecordsAndPackRemovesThemKeepingTheOthersMemos)
{
    EXPECT_EQ(execute("delete from 工资 where 在职 = .T."), 2);
    EXPECT_EQ(rows("select 姓名 from 工资"), QStringList({"李四", "阿明"}));
    // A deleted record is only marked: queries pass over it, but recordCount still includes it
    // until the table is packed.
    EXPECT_EQ(dbf::Table(tablePath("工资.dbf")).recordCount(), 4);
    execute("pack 工资");
    EXPECT_EQ(dbf::Table(tablePath("工资.dbf")).recordCount(), 2);
    // Packing moves 李四 and 阿明 up, and 阿明 must still have his memo text ABC afterwards.
    EXPECT_EQ(records("工资.dbf"), QStringList({startingPay[1], startingPay[3]}));
}

// 阿明 is the last record, so the first three have already been worked out when the statement fails;
// none of them may reach the file. For him 25 * 1e12 is 14 digits before the point, 17 characters
// with the two decimals.
TEST_F(FreeTableChangeTest, AFailingStatementWritesNothing)
{
    // the last record's value is too wide for Numeric(14,2)
    EXPECT_FALSE(failure("insert into 工资 (姓名, 奖金) select 姓名, iif(姓名 = '阿明', 奖金 * 1e12, 奖金) from 工资")
                     .isEmpty());
    EXPECT_FALSE(failure("update 工资 set 奖金 = iif(姓名 = '阿明', 1e15, 1)").isEmpty());
    EXPECT_FALSE(failure("insert into 工资 (入职) values ('not a date')").isEmpty());
    EXPECT_EQ(records("工资.dbf"), startingPay);
    // recordCount includes records marked as deleted, so this also rules out rows that were
    // appended and then only marked.
    EXPECT_EQ(dbf::Table(tablePath("工资.dbf")).recordCount(), 4);
}

} // namespace
