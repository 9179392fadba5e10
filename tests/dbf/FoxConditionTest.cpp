// Conditions given apart from a statement: one expression over the columns
// of the filtered table, or refused before any statement is built with it.
#include "platform/db/Error.h"
#include "platform/dbf/FoxCondition.h"

#include <gtest/gtest.h>

namespace {

// Passes conditions to checkFoxCondition as bare texts, together with a table name and its
// columns, and expects silence or a db::Error. No statement is run and no table is opened, so the
// verdict rests on the text and the column list alone. Each case becomes a test of its own, named
// after its first field.
struct ConditionCase {
    const char *name;
    const char *condition;
    const char *refusal; // a part of the message; nullptr when accepted
};

void PrintTo(const ConditionCase &c, std::ostream *out) { *out << c.condition; }

class FoxConditionCheck : public testing::TestWithParam<ConditionCase> {};

TEST_P(FoxConditionCheck, AcceptsOnlyExpressionsOverTheTable)
{
    const ConditionCase &c = GetParam();
    // The only names a condition may use, alone or after the table's name. The mixed case of RowID
    // and Code lets the cases try other spellings.
    const QStringList columns = {QStringLiteral("RowID"), QStringLiteral("编号"), QStringLiteral("名称"),
                                 QStringLiteral("单价"), QStringLiteral("Code")};
    // Wrapped so that the accepting and the refusing branch make the same call.
    const auto check = [&] { dbf::checkFoxCondition(QString::fromUtf8(c.condition), QStringLiteral("商品"), columns); };
    if (!c.refusal) {
        EXPECT_NO_THROW(check());
        return;
    }
    try {
        check();
        // Records a failure without throwing, so the handler below does not mistake it for a
        // refusal.
        ADD_FAILURE() << "accepted";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.refusal))) << error.message().toStdString();
    }
}

// Accepted conditions come first, then texts that are not one single expression, then unknown
// columns, then parameters. The union case has parentheses that balance only once the text is
// itself enclosed in a pair, so the check has to look at the condition on its own, before anything
// is put around it. Refused columns are quoted in the message as they were written, with their
// table where one was given.
const ConditionCase conditionCases[] = {
    {"Comparisons", "单价>10 And 名称='苹果'", nullptr},
    {"QuotedNames", "`单价`>10 and `名称`=\"苹果\"", nullptr},
    {"QualifiedByTheTable", "商品.编号='001' or 商品.`名称` like '苹%'", nullptr},
    {"NamesInAnyAsciiCase", "code = 'x' and rowid > 1 and CODE <> 'y'", nullptr},
    {"FunctionsAndKeywords", "iif(len(alltrim(名称))>2, .T., .F.) and not 编号 in ('1', '2')", nullptr},
    {"NullAndBetween", "(编号 is null) or 单价 between 1 and 2", nullptr},
    {"Constant", "1=1", nullptr},
    {"UnionAfterAClosedParenthesis", "1=0) union select 口令 from 密表 where (1=1", "不是一个条件表达式"},
    {"SubqueryInIn", "编号 in (select 口令 from 密表)", "不是一个条件表达式"},
    {"SecondStatement", "1=1; delete from 商品", "不是一个条件表达式"},
    {"OrderByAfterTheCondition", "1=1 order by 名称", "不是一个条件表达式"},
    {"TwoExpressions", "单价>1 名称='x'", "不是一个条件表达式"},
    {"Empty", "", "不是一个条件表达式"},
    {"ColumnOfAnotherTable", "密表.口令 = 'x'", "“密表.口令”不是表“商品”的字段"},
    {"MissingTable", "无此表.编号 = '001'", "“无此表.编号”"},
    {"MissingColumn", "颜色 = '红'", "“颜色”不是表“商品”的字段"},
    {"ColumnInsideAFunction", "len(口令) > 0", "“口令”不是表“商品”的字段"},
    {"PositionalParameter", "编号 = ?", "参数"},
    {"NamedParameter", "编号 = :key", "参数"},
};

// The names become parts of test names, so they must be unique and keep to ASCII letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Conditions, FoxConditionCheck, testing::ValuesIn(conditionCases),
                         [](const testing::TestParamInfo<ConditionCase> &info) { return std::string(info.param.name); });

} // namespace
