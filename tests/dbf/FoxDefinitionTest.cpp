// Table definitions, packing, and the statements the dialect refuses.
#include "platform/db/Error.h"
#include "platform/dbf/FoxTranslator.h"

#include "tests/support/CaseNames.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Checks what planFoxStatement makes of definition commands and which statements it refuses,
// without touching any file. For the accepted ones the returned variant goes through Describe,
// which turns each kind of plan into one line of text, so a case is just a statement and its
// expected line. Refused ones must throw a db::Error whose message contains the given part. Both
// lists are run as parameterized tests, one test per entry.
QString columnText(const dbf::ColumnDefinition &column)
{
    return QStringLiteral("%1 %2%3.%4%5%6")
        .arg(column.name, QChar(char(column.type)))
        .arg(column.width)
        .arg(column.decimals)
        .arg(column.nullable ? " null" : "", column.binary ? " binary" : "");
}

// One line per plan: what it does, the table's name and key, its columns.
struct Describe {
    // The call operator has an overload for every kind of plan, as std::visit demands; a new kind
    // does not compile here until it gets one.
    QString operator()(const dbf::CreateTablePlan &plan) const
    {
        QStringList columns;
        for (const dbf::ColumnDefinition &column : plan.columns)
            columns << columnText(column);
        return "create " + table(plan.table) + ": " + columns.join(", ");
    }
    QString operator()(const dbf::AddColumnPlan &plan) const
    {
        return "add " + table(plan.table) + ": " + columnText(plan.column);
    }
    QString operator()(const dbf::DropColumnPlan &plan) const
    {
        return "drop " + table(plan.table) + ": " + plan.column;
    }
    QString operator()(const dbf::AlterColumnPlan &plan) const
    {
        return "alter " + table(plan.table) + ": " + columnText(plan.column);
    }
    QString operator()(const dbf::RenameColumnPlan &plan) const
    {
        return "rename " + table(plan.table) + ": " + plan.from + " to " + plan.to;
    }
    QString operator()(const dbf::DropTablePlan &plan) const { return "drop table " + table(plan.table); }
    QString operator()(const dbf::PackTablePlan &plan) const { return "pack " + table(plan.table); }
    // Queries and row changes get a bare word, since no definition case expects one; should a
    // command be planned as such, the comparison fails with a readable text.
    QString operator()(const dbf::QueryPlan &) const { return "query"; }
    QString operator()(const dbf::ChangePlan &) const { return "change"; }
    // Shows the name as it was written and the key used to find the table: "Temp" gives
    // "Temp/temp".
    static QString table(const dbf::TableRef &table) { return table.name + "/" + table.key; }
};

struct DefinitionCase {
    const char *statement;
    // The line Describe gives, with each column as its type letter, width and decimals:
    // Numeric(14,2) is "N14.2".
    const char *plan;
};

void PrintTo(const DefinitionCase &definition, std::ostream *out) { *out << definition.statement; }

class FoxDefinitionTest : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(FoxDefinitionTest, PlansTheCommand)
{
    const DefinitionCase &definition = GetParam();
    // A refused statement throws from here and fails the test, as nothing catches it.
    EXPECT_EQ(std::visit(Describe{}, dbf::planFoxStatement(QString::fromUtf8(definition.statement))),
              QString::fromUtf8(definition.plan));
}

// Types without a width get a fixed one, such as I4.0 for integer, and a plain Float becomes
// F20.4. A column is nullable only where "null" is written, and nocptrans makes it binary. Names
// keep their spelling, quotes and the extension .dbf are dropped, and a closing semicolon is
// allowed.
const DefinitionCase definitionCases[] = {
    // the column types the staging table and the batch copier write
    {"create table Temp (姓名 Char(10),数量 integer,在职 logical,比率 Float,金额 Numeric(14,2),日期 Date,"
     "时间 DateTime,备注 Memo,照片 General)",
     "create Temp/temp: 姓名 C10.0, 数量 I4.0, 在职 L1.0, 比率 F20.4, 金额 N14.2, 日期 D8.0, 时间 T8.0, "
     "备注 M4.0, 照片 G4.0"},
    {"CREATE TABLE 导出 FREE (a Char(254) NOCPTRANS, b memo NOCPTRANS, c Numeric(20,2), d c(5) null, "
     "e n(3) not null, f f(8,2))",
     "create 导出/导出: a C254.0 binary, b M4.0 binary, c N20.2, d C5.0 null, e N3.0, f F8.2"},
    {"alter table 工资 add column 奖金 Numeric(10,2)", "add 工资/工资: 奖金 N10.2"},
    {"ALTER TABLE Temp ADD RowID integer", "add Temp/temp: RowID I4.0"},
    {"alter table Temp drop column rowid", "drop Temp/temp: rowid"},
    {"alter table 字段表 alter column 名称 Char(20)", "alter 字段表/字段表: 名称 C20.0"},
    {"alter table 工资 rename column RowID to 临时12", "rename 工资/工资: RowID to 临时12"},
    {"Drop Table 工资", "drop table 工资/工资"},
    {"Pack 工资.dbf", "pack 工资/工资"},
    {"pack `Temp`;", "pack Temp/temp"},
};

// The statements are too free in form to serve as test names, so the names are numbered.
INSTANTIATE_TEST_SUITE_P(Statements, FoxDefinitionTest, ::testing::ValuesIn(definitionCases),
                         casenames::NumberedName{[](const DefinitionCase &c) { return c.statement; }});

struct RefusalCase {
    const char *statement;
    const char *message; // a part of the error's text
};

void PrintTo(const RefusalCase &refusal, std::ostream *out) { *out << refusal.statement; }

class FoxRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FoxRefusalTest, RefusesWithAClearMessage)
{
    const RefusalCase &refusal = GetParam();
    try {
        // The plan is ignored, since only the exception matters. If none comes, the next line ends
        // the test without throwing.
        dbf::planFoxStatement(QString::fromUtf8(refusal.statement));
        FAIL() << "accepted";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(refusal.message))) << error.message().toStdString();
    }
}

// The cases go from the end of a statement through functions, parentheses, strings and operand
// types to definitions and changes. A semicolon inside a string does not end the statement, but a
// second one after it counts as another statement. Numeric(10,12) fails because a width of 10
// allows at most 8 decimals. The name 名称太长的字段名 has only eight characters but 16 bytes in GBK, and
// the limit is 10 bytes. Names differing only in case, such as a and A, are one column.
const RefusalCase refusalCases[] = {
    {"select * from 工资; delete from 工资", "more than one statement"},
    {"select * from 工资 where 姓名 = \"a;b\";;", "more than one statement"},
    {"select foo(姓名) from 工资", "there is no function foo"},
    {"select substr(姓名) from 工资", "does not take 1 arguments"},
    {"select count() from 工资", "does not take 0 arguments"},
    {"select (姓名 from 工资", "\")\" expected"},
    {"select 姓名) from 工资", "\"from\" expected"},
    {"select * from 工资 where (a = 1)) ", "should end here"},
    {"select * from 工资 where 姓名 = \"abc", "the string is not closed"},
    {"select * from 工资 where 姓名 = [abc]", "unexpected character \"[\""},
    {"select 姓名 from 工资 where 3abc = 1", "must not begin with a digit"},
    {"select 'a' * 2 from 工资", "cannot combine a text with a number"},
    {"select 姓名 - 'x' from 工资", "cannot combine"},
    {"select .T. + 1 from 工资", "cannot combine"},
    {"select -'x' from 工资", "needs a number"},
    {"select * from 工资 where from = 1", "a value, a column or a function expected"},
    {"create table T (a Char(300))", "1 to 254 wide"},
    {"create table T (a Char)", "needs a width"},
    {"create table T (a Numeric(10,12))", "at most its width less 2"},
    {"create table T (a Numeric(21))", "1 to 20 wide"},
    {"create table T (a blob)", "is not one of"},
    {"create table T (a integer(4))", "takes no width"},
    {"create table T (a integer nocptrans)", "take nocptrans"},
    {"create table T (a c(1), A c(2))", "defined twice"},
    {"create table T (名称太长的字段名 c(2))", "longer than the 10 bytes"},
    {"alter table T rename column a to abcdefghijk", "longer than the 10 bytes"},
    {"update 工资 set 部门.x = 1", "only columns of 工资"},
    {"update 工资 set 奖金 = 1 from 工资 a, 补发 where a.姓名 = 补发.姓名", "under the alias a"},
    {"insert into 工资 (a, b) values (1)", "names 2 columns but gives 1 values"},
    {"pack 工资.cdx", "only the extension dbf"},
    {"truncate table 工资", "must begin with select"},
};

// Kept apart from the accepted cases because a refusal is compared by a part of its message, not
// by a whole line.
INSTANTIATE_TEST_SUITE_P(Statements, FoxRefusalTest, ::testing::ValuesIn(refusalCases),
                         casenames::NumberedName{[](const RefusalCase &c) { return c.statement; }});

// The counterpart of the refused ";;": blanks and line ends after the semicolon are not a second
// statement.
TEST(FoxStatementTest, ASemicolonFollowedOnlyByBlanksEndsTheStatement)
{
    EXPECT_NO_THROW(dbf::planFoxStatement("select * from 工资;  \r\n"));
}

} // namespace
