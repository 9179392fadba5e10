// Queries of the free-table engine against real .dbf files: the rows that
// the program's select shapes give, with FoxPro's meaning of texts, dates,
// logicals, functions and GBK order.
#include "FreeTableFixture.h"

#include "tests/support/CaseNames.h"

namespace {

struct QueryCase {
    const char *statement;
    QStringList rows;
    db::Parameters parameters = {};
    bool anyOrder = false; // a union without order by: compared sorted (by UTF-16)
};

void PrintTo(const QueryCase &queryCase, std::ostream *out) { *out << queryCase.statement; }

class FreeTableQueryTest : public FreeTableTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(FreeTableQueryTest, GivesTheExpectedRows)
{
    const QueryCase &queryCase = GetParam();
    const QStringList got = rows(QString::fromUtf8(queryCase.statement), queryCase.parameters);
    EXPECT_EQ(queryCase.anyOrder ? sorted(got) : got, queryCase.rows);
}

const QueryCase queryCases[] = {
    // character values without their padding, in GBK byte order
    {"select 姓名, 奖金, 入职, 在职, 备注 from 工资 order by 姓名",
     {"阿明|25|NULL|NULL|ABC", "李四|200|2023-12-31|F|NULL", "王五|50|2024-02-10|T|中文ab",
      "张三|100.5|2024-01-05|T|abc"}},
    {"select 姓名 from 工资 where 姓名 = '张三  ' and 姓名 > \"李\"", {"张三"}},
    // the browse statement with one match field: joined rows and the rows without match value
    {"Select a.*,b.部门名称 From 工资 As a,部门 as b Where (a.部门编号=b.编号)  union "
     "Select a.*,'' as 部门名称 From 工资 As a,部门 as b Where (a.部门编号 is null)",
     {"张三|01|100.5|2024-01-05|T|abc|财务部", "李四|02|200|2023-12-31|F|NULL|销售部",
      "王五|NULL|50|2024-02-10|T|中文ab|"},
     {},
     true},
    {"Select a.*,a.部门编号+b.部门名称 as 部门名称 From 工资 As a,部门 as b Where (a.部门编号=b.编号)  union "
     "Select a.*,'' as 部门名称 From 工资 As a,部门 as b Where (a.部门编号 is null) and a.奖金 > 60",
     {"张三|01|100.5|2024-01-05|T|abc|01财务部", "李四|02|200|2023-12-31|F|NULL|02销售部"},
     {},
     true},
    // union removes duplicate rows, memo values included
    {"select 备注 from 工资 union select 备注 from 工资 where 在职 = .T.", {"ABC", "NULL", "abc", "中文ab"}, {}, true},
    // the condition builder's pieces
    {"select 姓名 from 工资 where dtoc(入职,1)>=\"20240101\" order by 姓名", {"王五", "张三"}},
    {"select dtoc(入职), dtoc(入职,1) from 工资 where 姓名 = '张三'", {"2024-01-05|20240105"}},
    {"select 姓名 from 工资 where dtoc(入职) Like \"%2024-01%\"", {"张三"}},
    {"select 姓名 from 工资 where 备注 Not Like \"%b%\" order by 姓名", {"阿明"}},
    {"select 姓名 from 工资 where 在职=.T. order by 姓名", {"王五", "张三"}},
    {"select 姓名 from 工资 where 在职 = .F. or 部门编号 is null order by 姓名", {"李四", "王五"}},
    // text +, IIF, SubStr and Len by GBK bytes, literals in both quotes
    {"select 姓名+'-'+部门编号, IIF(在职=.T., '在职', \"离职\"), '' from 工资 where 奖金 = 100.5", {"张三-01|在职|"}},
    {"select SubStr(备注,1,2), SubStr(备注,3), Len(备注), Len(姓名) from 工资 where 姓名 = '王五'", {"中|文ab|6|4"}},
    {"select ttoc(ctot('2024-01-05 10:20:30')), ctod('2024/1/5') from 工资 where 姓名 = '张三'",
     {"2024-01-05 10:20:30|2024-01-05"}},
    // aggregates
    {"select count(*), sum(奖金), avg(奖金), max(奖金), min(姓名) from 工资", {"4|375.5|93.875|200|阿明"}},
    {"select 在职, count(*) 人数, sum(奖金) from 工资 group by 在职", {"NULL|1|25", "F|1|200", "T|2|150.5"}},
    // bound values, by position and by name
    {"select 姓名 from 工资 where 奖金 > ? and 姓名 <> :name order by 1", {"李四"},
     db::Parameters(db::Parameters().add(60).set("name", QStringLiteral("张三")))},
    {"select 姓名 from 工资 where 入职 = ?", {"李四"}, {QDate(2023, 12, 31)}},
};

INSTANTIATE_TEST_SUITE_P(Statements, FreeTableQueryTest, ::testing::ValuesIn(queryCases),
                         casenames::NumberedName{[](const QueryCase &c) { return c.statement; }});

} // namespace
