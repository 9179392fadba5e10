// Table definitions of the free-table engine on real files: the columns a
// create table makes, alter table keeping rows and values, drop table.
#include "FreeTableFixture.h"

#include <QFileInfo>

namespace {

using FreeTableDefinitionTest = FreeTableTest;

// Runs create, alter and drop statements on the fixture's tables and compares what the engine then
// reports with expected texts. Structure goes through catalog(), which turns each column into one
// text of name, type code, precision, scale, defined size and a null mark, so a whole table
// compares as one list. Values are read back from the file by records(), and refusals come from
// failure() as the exact message.
QStringList catalog(const db::Connection &connection, const QString &table)
{
    QStringList columns;
    for (const db::ColumnInfo &column : connection.columns(table))
        columns << QStringLiteral("%1 %2 %3,%4 %5%6")
                       .arg(column.name)
                       .arg(column.type)
                       .arg(column.precision)
                       .arg(column.scale)
                       .arg(column.definedSize)
                       .arg(column.nullable ? " null" : "");
    return columns;
}

TEST_F(FreeTableDefinitionTest, CreateTableMakesTheColumnsWithTheirTypeCodes)
{
    execute("create table 全类型 (a Char(10), b integer, c logical, d Float, e Numeric(14,2), f Date, "
            "g DateTime null, h Memo, i General)");
    // Numeric(14,2) gives "e 131 14,2 14", its width serving as both precision and defined size.
    // Date and DateTime share code 7; only g was declared null, so only g carries the mark.
    EXPECT_EQ(catalog(connection(), "全类型"),
              QStringList({"a 129 10,0 10", "b 3 10,0 4", "c 11 1,0 1", "d 5 20,4 20", "e 131 14,2 14", "f 7 8,0 8",
                           "g 7 8,0 8 null", "h 201 4,0 4", "i 205 4,0 4"}));
    // Memo texts live outside the .dbf, so the columns h and i need this companion file.
    EXPECT_TRUE(QFileInfo::exists(tablePath("全类型.fpt")));
    EXPECT_EQ(connection().tables(), QStringList({"全类型", "工资", "部门"}));
    EXPECT_EQ(failure("create table 工资 (a Char(1))"), "表“工资”已经存在。");
    EXPECT_EQ(failure("create table `../外面` (a Char(1))"), "“../外面”不能用作表名。");
}

TEST_F(FreeTableDefinitionTest, AlterTableKeepsTheRowsAndTheirValues)
{
    execute("alter table 工资 add column RowID integer");
    execute("alter table 工资 rename column 奖金 to 金额");
    // Stored texts become numbers here: '01' reads back as 1 below. The new definition allows no
    // null, so the null of 王五 becomes 0.
    execute("alter table 工资 alter column 部门编号 Numeric(4)");
    execute("alter table 工资 drop column 入职");
    EXPECT_EQ(catalog(connection(), "工资"),
              QStringList({"姓名 129 10,0 10", "部门编号 131 4,0 4", "金额 131 14,2 14", "在职 11 1,0 1 null",
                           "备注 201 4,0 4 null", "RowID 3 10,0 4"}));
    EXPECT_EQ(records("工资.dbf"), QStringList({"张三|1|100.5|T|abc|0", "李四|2|200|F|NULL|0", "王五|0|50|T|中文ab|0",
                                                "阿明|9|25|NULL|ABC|0"}));
    // 入职 was dropped above, so a second drop has to find the new structure, not the starting one.
    EXPECT_EQ(failure("alter table 工资 drop column 入职"), "字段“入职”不存在。");
    EXPECT_EQ(failure("alter table 工资 rename column 金额 to 姓名"), "字段“姓名”已经存在。");
}

TEST_F(FreeTableDefinitionTest, DropTableRemovesTheTableWithItsCompanions)
{
    // Without this, the check after the drop would also pass for a table that never had a memo
    // file.
    ASSERT_TRUE(QFileInfo::exists(tablePath("工资.fpt")));
    execute("Drop Table 工资");
    EXPECT_FALSE(QFileInfo::exists(tablePath("工资.dbf")));
    EXPECT_FALSE(QFileInfo::exists(tablePath("工资.fpt")));
    EXPECT_EQ(connection().tables(), QStringList({"部门"}));
    EXPECT_EQ(failure("drop table 工资"), "表“工资”不存在。");
}

} // namespace
