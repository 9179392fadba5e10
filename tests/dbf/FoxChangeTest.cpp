// Row changes of the free-table dialect: their effect on the stand-in
// tables and what their plans name.
#include "FoxSqlFixture.h"

namespace {

using Kind = dbf::ChangePlan::Kind;

// Runs row changes of the dialect through the fixture's change, which returns the plan, and then
// looks at the tables with query, which gives one text per row with its values joined by bars.
// Each test thus checks the effect, and many also check which tables the plan names, the target
// first and the sources after it. The expected values depend on the fixture's rows, so changing
// those means working the results out again.
QStringList keys(const std::vector<dbf::TableRef> &tables)
{
    QStringList result;
    for (const dbf::TableRef &table : tables)
        result << table.key;
    return result;
}

class FoxChangeTest : public FoxSqlFixture {
protected:
    // Sorted by key so that the expected lists do not depend on the order in which an update
    // touches rows.
    QStringList pay() { return query("select 姓名, 奖金, 备注 from 工资 order by RowID"); }
};

TEST_F(FoxChangeTest, InsertBindsValuesAsTheyAre)
{
    // Holds both kinds of quote; a bound value must arrive unchanged and never be read as part of
    // the statement.
    const QString name = QStringLiteral("O'Brien \"小\"");
    const dbf::ChangePlan plan = change("insert into 工资 (RowID, 姓名, 在职) values (?, ?, .T.)", {9, name});
    EXPECT_EQ(plan.kind, Kind::Insert);
    EXPECT_EQ(plan.target.name, "工资");
    EXPECT_EQ(keys(plan.tables), QStringList({"工资"}));
    EXPECT_EQ(query("select 姓名, 在职 from 工资 where RowID = 9"), QStringList({name + "|1"}));

    // Double quotes enclose a text here, just as single quotes do, and keywords may be in any
    // case.
    change("Insert Into 部门 Values('03', \"人事部\")");
    EXPECT_EQ(query("select 部门名称 from 部门 where 编号 = '03'"), QStringList({"人事部"}));
}

TEST_F(FoxChangeTest, InsertFromSelectAppendsTheSelectedRows)
{
    const dbf::ChangePlan plan =
        change("insert into 补发 (姓名, 奖金) select 姓名, 0 from 工资 where 在职 = .T. order by 姓名");
    EXPECT_EQ(keys(plan.tables), QStringList({"补发", "工资"}));
    // 王五 comes before 张三 although its first character has the higher Unicode value, so the order
    // is not that of plain code points.
    EXPECT_EQ(query("select 姓名, 奖金 from 补发 where 奖金 = 0"), QStringList({"王五|0", "张三|0"}));
}

TEST_F(FoxChangeTest, SummaryPartsAfterTheFirstAreInsertedIntoItsTable)
{
    // The engine makes the table of "into table" from the first part; the
    // other parts of a stored summary arrive as "Insert Into name part".
    const auto first = std::get<dbf::QueryPlan>(dbf::planFoxStatement(
        "select count(*) 记录数,b.部门名称,sum(a.奖金) 奖金 from 工资 as a,部门 as b "
        "where (a.部门编号=b.编号)  group by b.部门名称 Into Table 汇总"));
    // The plan keeps the target of "into table" apart from the query's SQL, so the test makes the
    // table from that SQL itself.
    exec("CREATE TABLE 汇总 AS " + first.sql);
    const dbf::ChangePlan rest = change("Insert Into 汇总 select count(*) 记录数,'' 部门名称,sum(a.奖金) 奖金 "
                                        "from 工资 As a where (a.部门编号 is null)");
    EXPECT_EQ(rest.target.name, first.intoTable->name);
    // The last row comes from the second part. Its department is an empty text, hence nothing
    // between the bars, and not NULL.
    EXPECT_EQ(query("select * from 汇总"), QStringList({"1|财务部|100.5", "1|销售部|200", "1||50"}));
}

TEST_F(FoxChangeTest, UpdateFromTakesTheLastMatchingSourceRowAndLeavesUnmatchedRows)
{
    const dbf::ChangePlan plan = change("update 工资 set 奖金 = 补发.奖金 from 补发 where 工资.姓名 = 补发.姓名");
    EXPECT_EQ(plan.kind, Kind::Update);
    EXPECT_EQ(keys(plan.tables), QStringList({"工资", "补发"}));
    // 张三 has more than one row in 补发, and the last one, with 400, wins. 李四 has no match and keeps
    // 200.
    EXPECT_EQ(pay(), QStringList({"张三|400|abc", "李四|200|NULL", "王五|50|中文ab", "阿明|25|ABC"}));
}

TEST_F(FoxChangeTest, UpdateFromSetsSeveralColumnsFromOneSourceRow)
{
    change("UPDATE 工资 SET 奖金 = s.奖金 + 工资.奖金, 工资.备注 = s.姓名 + '补' FROM 补发 s "
           "WHERE 工资.姓名 = s.姓名 AND s.奖金 < 350");
    // The condition on s.奖金 drops the row with 400, so the one with 300 is used: 300 + 100.5 =
    // 400.5. Both columns are set from that same row.
    EXPECT_EQ(pay(), QStringList({"张三|400.5|张三补", "李四|200|NULL", "王五|50|中文ab", "阿明|25|ABC"}));
}

TEST_F(FoxChangeTest, UpdateFromWithoutConditionUsesTheLastSourceRowEverywhere)
{
    // Naming the target in the from list as well must not make it a second source.
    change("update 工资 set 备注 = 补发.姓名 from 工资, 补发");
    EXPECT_EQ(query("select distinct 备注 from 工资"), QStringList({"赵六"}));
}

TEST_F(FoxChangeTest, PlainUpdateAndDelete)
{
    change("update 工资 set 奖金 = 奖金 * 2, 备注 = \"x\" where 在职 = .T.");
    // Only rows with 在职 set change: 100.5 becomes 201 and 50 becomes 100.
    EXPECT_EQ(pay(), QStringList({"张三|201|x", "李四|200|NULL", "王五|100|x", "阿明|25|ABC"}));

    // No RowID is given, so it is null and the delete below finds exactly this row, leaving the
    // four of the fixture.
    exec("INSERT INTO 工资 (姓名) VALUES ('无键')");
    const dbf::ChangePlan plan = change("delete from 工资 Where ROWID is Null");
    EXPECT_EQ(plan.kind, Kind::Delete);
    EXPECT_EQ(plan.target.key, "工资");
    EXPECT_EQ(query("select count(*) from 工资"), QStringList({"4"}));
}

} // namespace
