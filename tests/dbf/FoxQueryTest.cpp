// Queries of the free-table dialect, run on the stand-in tables: what the
// program's statements select, in which order, with FoxPro's meaning of
// texts, dates, logicals and functions.
#include "FoxSqlFixture.h"

#include "platform/db/Error.h"

#include "tests/support/CaseNames.h"

namespace {

// Sorts a copy by QString's own ordering rather than GBK's, and is meant for unions without an
// "order by", whose row order these tests leave open. Expected lists compared with it must be
// written in that order too.
QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// The statement is UTF-8 text. Values in positional go to the "?" marks in order, and a case
// without any simply leaves the list out.
struct QueryCase {
    const char *statement;
    QStringList rows;
    QVariantList positional = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// QueryCase. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const QueryCase &queryCase, std::ostream *out) { *out << queryCase.statement; }

class FoxQueryTest : public FoxSqlFixture, public ::testing::WithParamInterface<QueryCase> {};

// Rows are compared in the order they come back, not as a set. A new case that yields several rows
// should therefore carry an "order by", unless the order of the union or grouping is itself what
// it checks.
TEST_P(FoxQueryTest, SelectsTheExpectedRows)
{
    const QueryCase &queryCase = GetParam();
    EXPECT_EQ(query(QString::fromUtf8(queryCase.statement), queryCase.positional), queryCase.rows);
}

// Some expected values worked out: SubStr(备注,2,2) of 中文ab covers bytes 2 and 3, the second half of
// 中 and the first half of 文, so both are dropped and the cell is empty, while LIKE '__ab' counts
// the same text as four characters. mod takes the sign of the divisor: -7 - 3 * floor(-7/3) = -7 +
// 9 = 2, and 7 - (-3) * floor(7/-3) = 7 - 9 = -2. round and str move halves away from zero, so
// -2.5 gives -3, and str fills the width with asterisks when 123456 does not fit in 3.
const QueryCase queryCases[] = {
    // GBK byte order (阿 B0A2 < 李 C0EE < 王 CDF5 < 张 D5C5), not Unicode order
    {"select 姓名 from 工资 order by 姓名", {"阿明", "李四", "王五", "张三"}},
    {"SELECT 姓名, 奖金 FROM 工资 ORDER BY 2 DESC", {"李四|200", "张三|100.5", "王五|50", "阿明|25"}},
    {"select `姓名` from `工资` where 姓名 > \"李\" order by 1", {"李四", "王五", "张三"}},
    // the condition builder's date pieces
    {"select 姓名 from 工资 where dtoc(入职,1)>=\"20240101\" order by 姓名", {"王五", "张三"}},
    {"select 姓名 from 工资 where dtoc(入职) Like \"%2024-01%\"", {"张三"}},
    {"select 姓名 from 工资 where dtoc(入职) Not Like \"%2024%\" order by 姓名", {"李四"}},
    // LIKE is case-sensitive and "_" is one character, Chinese or not
    {"select 姓名 from 工资 where 备注 like 'abc%'", {"张三"}},
    {"select 姓名 from 工资 where 备注 like '_文ab'", {"王五"}},
    {"select 姓名 from 工资 where 备注 like '__ab'", {"王五"}},
    {"select 姓名 from 工资 where 备注 like '___ab'", {}},
    // logicals and nulls
    {"select 姓名 from 工资 where 在职=.T. order by 姓名", {"王五", "张三"}},
    {"select 姓名 from 工资 where 在职 = .F.", {"李四"}},
    {"select 姓名 from 工资 where 部门编号 is null", {"王五"}},
    {"select count(*) from 工资 where 备注 is not null", {"3"}},
    {"select 姓名 from 工资 where not 在职 = .T. and 在职 is not null", {"李四"}},
    // "=" compares whole texts, blanks at the end not counting; "==" is exact
    {"select 姓名 from 工资 where 姓名 = '张三  '", {"张三"}},
    {"select 姓名 from 工资 where 姓名 = '张'", {}},
    {"select 姓名 from 工资 where 姓名 == '张三  '", {}},
    {"select 姓名 from 工资 where 姓名 # '张三' and 姓名 != '李四' order by 1", {"阿明", "王五"}},
    {"select 姓名 from 工资 where 姓名 in ('张三', \"李四\") order by 1", {"李四", "张三"}},
    {"select 姓名 from 工资 where 奖金 not between 50 and 150 order by 1", {"阿明", "李四"}},
    // + joins texts, adds numbers and moves dates; - subtracts dates
    {"select 姓名+'-'+部门编号 from 工资 where RowID=1", {"张三-01"}},
    {"select 奖金 + 1, 奖金 - RowID, 7/2 from 工资 where RowID = 2", {"201|198|3.5"}},
    {"select 入职 + 30, 入职 - 5 from 工资 where RowID = 1", {"2024-02-04|2023-12-31"}},
    {"select ctod(\"2024-03-01\") - 入职 from 工资 where RowID = 3", {"20"}},
    {"select 部门编号 + 'x' from 工资 where RowID = 3", {"NULL"}},
    // IIF, and a null condition taking the false branch
    {"select IIF(在职=.T., '在职', \"离职\") from 工资 order by RowID", {"在职", "离职", "在职", "离职"}},
    // byte semantics of GBK: 中文ab is 6 bytes; a character cut by the range is left out
    {"select SubStr(备注,1,2), SubStr(备注,3), Len(备注), SubStr(备注,2,2) from 工资 where RowID=3", {"中|文ab|6|"}},
    // the formula language's GetSex expression: the 17th digit 3 is odd
    {"select IIF(len(\"110101199001011234\")=15,IIF(mod(Round(val(SubStr(\"110101199001011234\",15,1)),0),2)=0,"
     "\"女\",\"男\"),IIF(Mod(Round(Val(SubStr(\"110101199001011234\",17,1)),0),2)=0,\"女\",\"男\")) from 一行",
     {"男"}},
    // a birth-date expression over 15- and 18-digit identity numbers
    {"select IIF(len(\"110101900102123\")=15, ctod(\"19\"+SubStr(\"110101900102123\",7,2)+\"-\"+"
     "SubStr(\"110101900102123\",9,2)+\"-\"+SubStr(\"110101900102123\",11,2)), ctod(\"\")), "
     "ctod(SubStr(\"11010119900102123X\",7,4)+\"/\"+SubStr(\"11010119900102123X\",11,2)+\"/\"+"
     "SubStr(\"11010119900102123X\",13,2)) from 一行",
     {"1990-01-02|1990-01-02"}},
    {"select ctod('2024/1/5'), ctod('01/05/2024'), ctod('2024-02-30'), ctod('') from 一行",
     {"2024-01-05|2024-01-05|NULL|NULL"}},
    {"select ttoc(ctot('2024-01-05 10:20:30'),1), ttoc(ctot('2024-01-05T10:20'),3), ttoc(ctod('2024-01-05')) "
     "from 一行",
     {"20240105102030|2024-01-05T10:20:00|2024-01-05 00:00:00"}},
    {"select dtoc(date(2024, 2, 29)), date(2023, 2, 29) from 一行", {"2024-02-29|NULL"}},
    {"select str(3.14159,6,2), str(-2.5), str(123456, 3), val(' 12.5abc'), val('abc') from 一行",
     {"  3.14|        -3|***|12.5|0"}},
    {"select upper('ab中c'), lower('AB'), alltrim('  x  ')+'|', ltrim(' y '), rtrim(' z ') from 一行",
     {"AB中C|ab|x||y | z"}},
    {"select mod(-7, 3), mod(7, -3), round(2.675, 2), round(-2.5, 0), round(1234, -2) from 一行",
     {"2|-2|2.68|-3|1200"}},
    // parameters: each "?" in order, ":name" by name however often it is written
    {"select 姓名 from 工资 where 备注 = ? or 姓名 = ?", {"李四"}, {QStringLiteral("O'Brien"), QStringLiteral("李四")}},
    // grouping, distinct, union
    {"select 在职, count(*) from 工资 group by 在职", {"NULL|1", "0|1", "1|2"}},
    {"select distinct 在职 from 工资 where 在职 is not null order by 1 desc", {"1", "0"}},
    {"select 姓名 from 工资 where RowID < 3 union all select 姓名 from 工资 where RowID < 2", {"张三", "李四", "张三"}},
    {"select 部门编号 from 工资 where RowID = 1 union select 编号 from 部门 order by 1", {"01", "02"}},
};

// GoogleTest wants test names that are unique and free of blanks and punctuation, which a
// statement is not, so the statement is passed through NumberedName instead of being used
// directly.
INSTANTIATE_TEST_SUITE_P(Statements, FoxQueryTest, ::testing::ValuesIn(queryCases),
                         casenames::NumberedName{[](const QueryCase &c) { return c.statement; }});

class FoxQueryPlanTest : public FoxSqlFixture {};

// 张三 and 李四 come from the first select and 王五, whose 部门编号 is null, from the second. 阿明 has '09',
// which is neither null nor in 部门, so he appears in neither half. The second select pairs 王五 with
// both rows of 部门; "union" rather than "union all" folds the two equal rows into one.
TEST_F(FoxQueryPlanTest, BrowseStatementJoinsMatchesAndAddsTheRowsWithoutMatchValue)
{
    // The browse statement of a table with one match field, as built for
    // showing the table (ReplaceF 0, then 1).
    EXPECT_EQ(sorted(query("Select a.RowID,b.部门名称 From 工资 As a,部门 as b Where (a.部门编号=b.编号)  union "
                           "Select a.RowID,'' as 部门名称 From 工资 As a,部门 as b Where (a.部门编号 is null)")),
              QStringList({"1|财务部", "2|销售部", "3|"}));
    // The extra condition belongs to the second select only: it drops 王五, whose 奖金 is 50, and
    // leaves the matched rows of the first select alone.
    const QString joined =
        "Select a.*,a.部门编号+b.部门名称 as 部门名称 From 工资 As a,部门 as b Where (a.部门编号=b.编号)  union "
        "Select a.*,'' as 部门名称 From 工资 As a,部门 as b Where (a.部门编号 is null) and a.奖金 > 60";
    // std::get throws when the planner returns another kind of plan, so a statement that is not
    // taken as a query fails the test here.
    const auto plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(joined));
    EXPECT_EQ(sorted(run(plan.sql, plan.parameters)),
              QStringList({"1|张三|01|100.5|2024-01-05|1|abc|01财务部",
                           "2|李四|02|200|2023-12-31|0|NULL|02销售部"}));
    // SQLite names the columns of a union after its first select, so the alias written there is
    // the one that shows.
    EXPECT_EQ(columnNames(plan.sql).last(), "部门名称");
    // The size is asserted before the elements are used, as indexing past the end would be
    // undefined behaviour. Both selects name both tables, yet each is listed once.
    ASSERT_EQ(plan.tables.size(), 2u);
    EXPECT_EQ(plan.tables[0].name, "工资");
    EXPECT_EQ(plan.tables[1].name, "部门");
}

// With two match fields there are four selects, one for each combination of matched and null. 张三
// ('01', 'abc') fits the first, 王五 (null, '中文ab') the second and 李四 ('02', null) the third; no row
// has both fields null, so the fourth adds nothing. 阿明 falls out of all four because '09' has no
// match.
TEST_F(FoxQueryPlanTest, BrowseStatementWithTwoMatchFieldsShowsEachRowOnce)
{
    // GoogleTest builds a new fixture for each test, so this table exists only in the database of
    // this one.
    exec("CREATE TABLE 职称 (编号 text COLLATE GBK, 名称 text COLLATE GBK);"
         "INSERT INTO 职称 VALUES ('abc', '高级'), ('中文ab', '中级'), ('x', '初级')");
    const QString from = " From 工资 As a,部门 as b,职称 as c Where ";
    const QString statement =
        "Select a.RowID,b.部门名称,c.名称" + from + "(a.部门编号=b.编号)  and (a.备注=c.编号)  union "
        "select a.RowID,'' as 部门名称,c.名称" + from + "(a.部门编号 is null) and (a.备注=c.编号)  union "
        "select a.RowID,b.部门名称,'' as 名称" + from + "(a.部门编号=b.编号)  and (a.备注 is null) union "
        "select a.RowID,'' as 部门名称,'' as 名称" + from + "(a.部门编号 is null) and (a.备注 is null)";
    // 李四 is paired with all three rows of 职称 in the third select, and 王五 with both rows of 部门 in
    // the second; the unions reduce each to a single row.
    EXPECT_EQ(sorted(query(statement)), QStringList({"1|财务部|高级", "2|销售部|", "3||中级"}));
}

// The second select still lists 部门 in its "from", and a join with an empty table has no rows. 王五
// therefore disappears although his condition never looks at b.
TEST_F(FoxQueryPlanTest, RowsWithoutMatchValueNeedTheMatchTableToHaveRows)
{
    exec("DELETE FROM 部门");
    EXPECT_EQ(query("Select a.RowID,b.部门名称 From 工资 As a,部门 as b Where (a.部门编号=b.编号)  union "
                    "Select a.RowID,'' as 部门名称 From 工资 As a,部门 as b Where (a.部门编号 is null)"),
              QStringList());
}

// The rows are compared unsorted here, so the order in which the groups come out is part of the
// check.
TEST_F(FoxQueryPlanTest, SummaryStatementGroupsInGbkOrderAndNamesItsTarget)
{
    const auto plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(
        "select count(*) 记录数,b.部门名称,sum(a.奖金) 奖金 from 工资 as a,部门 as b where (a.部门编号=b.编号)  "
        "group by b.部门名称 Into Table 部门汇总"));
    // The optional must hold a value before the next line dereferences it.
    ASSERT_TRUE(plan.intoTable.has_value());
    EXPECT_EQ(plan.intoTable->name, "部门汇总");
    EXPECT_EQ(run(plan.sql, plan.parameters), QStringList({"1|财务部|100.5", "1|销售部|200"}));
    EXPECT_EQ(columnNames(plan.sql), QStringList({"记录数", "部门名称", "奖金"}));

    // "into table" may also stand before "where". The condition after it still has to reach the
    // SQL, which the single row for RowID 1 shows.
    const auto early =
        std::get<dbf::QueryPlan>(dbf::planFoxStatement("select 姓名 from 工资 into table X where RowID = 1"));
    EXPECT_EQ(early.intoTable->name, "X");
    EXPECT_EQ(run(early.sql, early.parameters), QStringList({"张三"}));
    EXPECT_FALSE(std::get<dbf::QueryPlan>(dbf::planFoxStatement("select * from 工资")).intoTable.has_value());
}

// A name is made from the function and its column, as in sum_奖金, with plain cnt for count(*).
// Another expression gets exp_ and its place in the select list: 奖金 * 2 is the sixth column, so
// exp_6.
TEST_F(FoxQueryPlanTest, UnnamedResultColumnsGetFoxProNames)
{
    const auto plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(
        "select 姓名, count(*), sum(奖金), max(奖金), count(备注), 奖金 * 2 from 工资 group by 姓名"));
    EXPECT_EQ(columnNames(plan.sql), QStringList({"姓名", "cnt", "sum_奖金", "max_奖金", "cnt_备注", "exp_6"}));
}

// The statement is only planned, never run, so Salary need not exist. Four mentions give two
// entries: Salary and SALARY share the key "salary" and keep the first spelling as name, and 部门 of
// the second select is the one already listed.
TEST_F(FoxQueryPlanTest, TablesAreListedOnceAndFoldedForLookup)
{
    const auto plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(
        "select a.姓名 from Salary a, 部门 b, SALARY c where a.x = c.x union select 编号 from 部门"));
    ASSERT_EQ(plan.tables.size(), 2u);
    EXPECT_EQ(plan.tables[0].name, "Salary");
    EXPECT_EQ(plan.tables[0].key, "salary");
    EXPECT_EQ(plan.tables[1].key, "部门");
}

// :low and :LOW are one parameter under the spelling met first, so four marks in the text leave
// three slots. The "?" has its own count, which is why its position is 0 although it stands in
// slot 2.
TEST_F(FoxQueryPlanTest, NamedParametersShareOneSlot)
{
    const auto plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(
        "select 姓名 from 工资 where 奖金 > :low and 备注 <> ? and 奖金 < :high or 姓名 = :LOW"));
    ASSERT_EQ(plan.parameters.size(), 3u);
    EXPECT_EQ(plan.parameters[0].name, "low");
    EXPECT_EQ(plan.parameters[1].position, 0);
    EXPECT_EQ(plan.parameters[2].name, "high");
    // The map key must be "low", the name kept in the plan, as the lookup in run is
    // case-sensitive. Only 张三 lies between 60 and 150 with 100.5 and has a 备注 other than 'x';
    // comparing 姓名 with the number 60 adds no row.
    EXPECT_EQ(run(plan.sql, plan.parameters, {QStringLiteral("x")}, {{"low", 60}, {"high", 150}}),
              QStringList({"张三"}));
}

TEST_F(FoxQueryPlanTest, UnionOfMoreTermsThanSqliteAllowsStillRuns)
{
    // Nine match fields give 512 selects; SQLite alone takes at most 500.
    QStringList terms;
    // RowID cycles through 1, 2 and 3, so the 512 selects yield only three different rows. That
    // they collapse to three also checks that duplicates are removed across the whole union, and
    // the "order by" has to apply to all of it.
    for (int i = 0; i < 512; ++i)
        terms << QStringLiteral("select 姓名 from 工资 where RowID = %1").arg(i % 3 + 1);
    EXPECT_EQ(query(terms.join(" union ") + " order by 1"), QStringList({"李四", "王五", "张三"}));
}

// The mismatch depends on the values in the rows, so it surfaces while run steps through the
// result, where a status other than SQLITE_DONE becomes a db::Error.
TEST_F(FoxQueryPlanTest, MixingTextAndNumberFailsWhenTheRowsAreRead)
{
    EXPECT_THROW(query("select 姓名 + 奖金 from 工资"), db::Error);
    EXPECT_THROW(query("select dtoc(姓名) from 工资"), db::Error);
}

} // namespace
