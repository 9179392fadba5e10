// The summary statements: what the choices of the summary dialog make of a
// table and its match tables, how a stored text is cut into statements, and
// the condition's placeholders and values.
#include "formula/CollectCondition.h"
#include "formula/CollectSql.h"

#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a summary choice that each test narrows or extends before calling statements(). The
// defaults of SummaryChoice matter here: the tests that set neither grouped nor statistic still
// expect a Group by and a Sum.
class CollectSql : public ::testing::Test {
protected:
    CollectSql()
    {
        // addTable hands back the number of the new table. The numbers are kept because a match
        // field names its table by number, while the SQL shows the table's name.
        pay = metadata.addTable(QStringLiteral("工资"));
        departments = metadata.addTable(QStringLiteral("部门"));
        posts = metadata.addTable(QStringLiteral("岗位"));
        metadata.makeCurrent(pay);
        choice.ownFields = {QStringLiteral("姓名"), QStringLiteral("部门编号"), QStringLiteral("岗位编号"), QStringLiteral("奖金")};
        choice.summedFields = {QStringLiteral("奖金")};
    }
    // The four parts are the own field holding the key, the field shown in its place, the key
    // field in the match table, and that table's number. In SQL they become a.部门编号=b.编号 with
    // b.部门名称 selected.
    collect::MatchField department() const
    {
        return {QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("编号"), departments};
    }
    collect::MatchField post() const { return {QStringLiteral("岗位编号"), QStringLiteral("岗位名称"), QStringLiteral("代码"), posts}; }
    // Replaces the match fields but only adds to matchTables, where a table used by two fields is
    // listed once. The numbers are stored as text, and that also decides their sort order when
    // aliases are given.
    void matchOn(const std::vector<collect::MatchField> &fields)
    {
        choice.matchFields = fields;
        for (const collect::MatchField &field : fields)
            if (!choice.matchTables.contains(QString::number(field.matchTable)))
                choice.matchTables << QString::number(field.matchTable);
    }
    // Goes through SplitStatements as well as BuildCollectSql, so the expected lists show both the
    // generated text and how many separate statements come out of it.
    QStringList statements(const QString &condition = {})
    {
        return collect::SplitStatements(
            collect::BuildCollectSql(Unit_Initialize::DataConnStr, QStringLiteral("工资"), condition, choice));
    }

    MetadataFixture metadata;
    int pay = 0, departments = 0, posts = 0;
    collect::SummaryChoice choice;
};

// A plain join drops rows whose 部门编号 is null, so a second statement collects them. It has no match
// table to read, hence the empty text under the name 部门名称 and the grouping by the own key a.部门编号.
// The two blanks before "Group by" stand where a condition would go.
TEST_F(CollectSql, GroupedByAMatchTablesShownFieldAsTheExampleGoesAndTheRowsWithoutPartner)
{
    matchOn({department()});
    choice.groupFields = {QStringLiteral("部门名称")};
    EXPECT_EQ(statements(),
              QStringList({"Select b.部门名称,Sum(a.奖金) 奖金 From 工资 As a,部门 as b Where (a.部门编号=b.编号)  "
                           "Group by b.部门名称",
                           "Select '' 部门名称,Sum(a.奖金) 奖金 From 工资 As a Where (a.部门编号 is null)  "
                           "Group by a.部门编号"}));
}

// Without match fields there are no unmatched rows to gather, so one statement is enough. The
// count comes first in the select list, then the group field, then the statistic. The condition is
// placed after Where exactly as passed in, without an alias added to its field.
TEST_F(CollectSql, WithoutMatchFieldsOneStatementCarriesCountStatisticAndCondition)
{
    choice.grouped = false;
    choice.countRecords = true;
    choice.summedFields.clear();
    EXPECT_EQ(statements(), QStringList({"Select Count(*) 记录数 From 工资 As a"}));
    choice.grouped = true;
    choice.groupFields = {QStringLiteral("姓名")};
    choice.summedFields = {QStringLiteral("奖金")};
    choice.statistic = collect::Statistic::Maximum;
    EXPECT_EQ(statements(QStringLiteral("姓名=\"查询值0\"")),
              QStringList({"Select Count(*) 记录数,a.姓名,Max(a.奖金) 奖金 From 工资 As a Where 姓名=\"查询值0\" "
                           "Group by a.姓名"}));
}

// 姓名 is both a field of 工资 and the shown field of the match, so the name alone is ambiguous. The
// own field wins and gets alias a, although the join to 部门 stays in the statement.
TEST_F(CollectSql, AGroupFieldNamedAsAnOwnFieldIsTheOwnField)
{
    matchOn({{QStringLiteral("部门编号"), QStringLiteral("姓名"), QStringLiteral("编号"), departments}});
    choice.groupFields = {QStringLiteral("姓名")};
    EXPECT_EQ(statements().front(), QStringLiteral("Select a.姓名,Sum(a.奖金) 奖金 From 工资 As a,部门 as b Where "
                                                   "(a.部门编号=b.编号)  Group by a.姓名"));
}

// Each match field is either joined or null, so two fields give 2 x 2 = 4 statements: both joined,
// department null, post null, both null. The rows of 工资 are divided among them by which keys are
// empty.
TEST_F(CollectSql, TwoMatchFieldsGiveTheirCombinationsBySizeThenDigits)
{
    // The tables sort by their numbers as text: the aliases follow that order.
    matchOn({department(), post()});
    // Compared as strings on purpose, to follow the same order as the aliases: as text "10" comes
    // before "9". The test therefore works out which table is b and which is c instead of relying
    // on the numbers the fixture gave.
    const bool departmentFirst = QString::number(departments) < QString::number(posts);
    const QString d = departmentFirst ? QStringLiteral("b") : QStringLiteral("c");
    const QString p = departmentFirst ? QStringLiteral("c") : QStringLiteral("b");
    choice.groupFields = {QStringLiteral("部门名称"), QStringLiteral("岗位名称")};
    const QString dJoin = QStringLiteral("(a.部门编号=%1.编号) ").arg(d);
    const QString pJoin = QStringLiteral("(a.岗位编号=%1.代码) ").arg(p);
    const QString dNull = QStringLiteral("(a.部门编号 is null) ");
    const QString pNull = QStringLiteral("(a.岗位编号 is null) ");
    const QStringList got = statements();
    // An ASSERT, since the lines below index up to got[3] and would read past the end of a shorter
    // list.
    ASSERT_EQ(got.size(), 4);
    EXPECT_TRUE(got[0].contains(QStringLiteral(" Where ") + pJoin + QStringLiteral(" and ") + dJoin)) << got[0].toStdString();
    // In the statement for a missing department, the post is still joined and keeps its alias p,
    // while the department name becomes an empty text and the grouping falls back to a.部门编号. The
    // post condition stands first in Where, although the department was passed first to matchOn.
    EXPECT_TRUE(got[1].contains(QStringLiteral(" Where ") + pJoin + QStringLiteral(" and ") + dNull)) << got[1].toStdString();
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("Select '' 部门名称,%1.岗位名称,").arg(p))) << got[1].toStdString();
    EXPECT_TRUE(got[1].endsWith(QStringLiteral("Group by %1.岗位名称,a.部门编号").arg(p))) << got[1].toStdString();
    EXPECT_TRUE(got[2].contains(QStringLiteral(" Where ") + pNull + QStringLiteral(" and ") + dJoin)) << got[2].toStdString();
    // With both keys null no match table is needed, so From names 工资 alone.
    EXPECT_TRUE(got[3].contains(QStringLiteral("From 工资 As a Where ") + pNull + QStringLiteral(" and ") + dNull))
        << got[3].toStdString();
}

struct SplitCase {
    const char *name;
    const char *text;
    QStringList statements;
};
void PrintTo(const SplitCase &c, std::ostream *out) { *out << c.name; }

class SplitStatements : public ::testing::TestWithParam<SplitCase> {};

// A semicolon separates statements unless a single or double quote is open. The quotes stay in the
// pieces. An unclosed quote lasts to the end of the text, so "x;y without its closing mark is not
// cut and the whole text comes back as one statement.
TEST_P(SplitStatements, CutsOnlyOutsideQuotedLiterals)
{
    EXPECT_EQ(collect::SplitStatements(QString::fromUtf8(GetParam().text)), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitStatements,
    ::testing::Values(SplitCase{"one statement", "select a from t", {"select a from t"}},
                      SplitCase{"two statements", "select a from t;select b from t", {"select a from t", "select b from t"}},
                      SplitCase{"double quoted semicolon", "select a from t where a=\"x;y\";select b from t",
                                {"select a from t where a=\"x;y\"", "select b from t"}},
                      SplitCase{"single quoted semicolon", "select ';' a from t", {"select ';' a from t"}},
                      SplitCase{"unclosed quote", "select a from t where a=\"x;y", {"select a from t where a=\"x;y"}}),
    casenames::CaseName());

// The condition text holds numbered placeholders and the values are kept apart. Numbers start at 0
// and rise with each comparison: 姓名 takes 0, 奖金 takes 1 and 生日 takes 2.
TEST(CollectCondition, EachValueTakesItsOwnPlaceAndClearingStartsTheNumbersAgain)
{
    collect::CollectCondition condition;
    // Receives the readable form of the piece just added, with the real value in it. It is
    // overwritten, not extended: after the second call it holds just the 奖金 piece with its leading
    // connector.
    QString memo;
    using Kind = db::FieldCategory;
    // The flag after the comparison marks the first piece. With true the connector is left out
    // even though one is passed, so the memo does not begin with _并且_.
    ASSERT_EQ(condition.addComparison({QStringLiteral("姓名"), Kind::Text, QStringLiteral("="), QStringLiteral("AbC"),
                                       QStringLiteral("_并且_")},
                                      true, memo),
              collect::CollectCondition::Outcome::Added);
    EXPECT_EQ(memo, QStringLiteral("姓名=\"AbC\""));
    condition.addComparison({QStringLiteral("奖金"), Kind::Numeric, QStringLiteral(">="), QStringLiteral("100"),
                             QStringLiteral("_或者_")},
                            false, memo);
    EXPECT_EQ(memo, QStringLiteral(" _或者_ 奖金>=100"));
    condition.addComparison({QStringLiteral("生日"), Kind::Date, QStringLiteral("<"), QStringLiteral("2024-01-05"),
                             QStringLiteral("_并且_")},
                            false, memo);
    // A symbol uses up the value editor's text too.
    condition.addSymbol(QStringLiteral(")"), QStringLiteral("2024-01-05"));
    condition.addComparison({QStringLiteral("姓名"), Kind::Text, QStringLiteral("包含"), QStringLiteral("b"),
                             QStringLiteral("_并且_")},
                            false, memo);
    // The bracket took number 3 along with the editor's text, so the last comparison is 查询值4 and
    // no 查询值3 appears. Text and date placeholders stand inside quotes and numbers do not, because
    // the values are put in later without quotes of their own.
    EXPECT_EQ(condition.WhereCondition(), QStringLiteral("姓名=\"查询值0\" _或者_ 奖金>=查询值1 _并且_ dtoc(生日,1)<"
                                                         "\"查询值2\") _并且_ 姓名 包含 \"%查询值4%\""));
    // The words are rewritten while the text still holds placeholders, so a value that happens to
    // contain _并且_ is not touched by RewriteWords. The date goes in as 20240105, without its
    // hyphens, to match what dtoc(生日,1) is compared with.
    EXPECT_EQ(condition.PutValuesIn(collect::CollectCondition::RewriteWords(condition.WhereCondition())),
              QStringLiteral("姓名=\"AbC\"  Or  奖金>=100  And  dtoc(生日,1)<\"20240105\")  And  姓名  Like  \"%b%\""));
    condition.clear();
    condition.addComparison({QStringLiteral("在职"), Kind::Logical, QStringLiteral("="), QStringLiteral("真"), {}}, true,
                            memo);
    EXPECT_EQ(condition.WhereCondition(), QStringLiteral("在职=.T."));
    // A logical value is written straight into the text as .T. and has no placeholder, yet it
    // still counts as one value, which keeps the numbering in step with the number of comparisons.
    EXPECT_EQ(condition.ValueCount(), 1);
}

// Text is put between double quotes, so a double quote in the value would end the literal early; a
// numeric value stands bare and must therefore read as a number. Both refusals leave the value
// count at 0, so the next comparison would still take placeholder 0.
TEST(CollectCondition, AQuotedTextOrANumberThatIsNoneIsRefusedAndChangesNothing)
{
    collect::CollectCondition condition;
    QString memo;
    EXPECT_EQ(condition.addComparison({QStringLiteral("姓名"), db::FieldCategory::Text, QStringLiteral("="),
                                       QStringLiteral("a\") or (\"1"), {}},
                                      true, memo),
              collect::CollectCondition::Outcome::QuoteInText);
    EXPECT_EQ(condition.addComparison({QStringLiteral("奖金"), db::FieldCategory::Numeric, QStringLiteral("="),
                                       QStringLiteral("1 or 1=1"), {}},
                                      true, memo),
              collect::CollectCondition::Outcome::NotANumber);
    EXPECT_EQ(condition.ValueCount(), 0);
    EXPECT_TRUE(condition.WhereCondition().isEmpty());
}

TEST(CollectCondition, PlaceholdersAreReplacedAsWholesInOnePass)
{
    collect::CollectCondition condition;
    QString memo;
    // Thirteen values fill the numbers 0 to 12. Number 1 holds 7 and the others hold 100 + i, so
    // number 12 holds 112. Replacing 查询值1 as a mere prefix would turn 查询值12 into 72; 查询值99 has no
    // value and stays as it is.
    for (int i = 0; i < 13; ++i)
        condition.addComparison({QStringLiteral("奖金"), db::FieldCategory::Numeric, QStringLiteral("="),
                                 QString::number(i == 1 ? 7 : 100 + i), QStringLiteral("_并且_")},
                                i == 0, memo);
    EXPECT_EQ(condition.PutValuesIn(QStringLiteral("查询值1,查询值12,查询值99")), QStringLiteral("7,112,查询值99"));
    collect::CollectCondition texts;
    texts.addComparison({QStringLiteral("姓名"), db::FieldCategory::Text, QStringLiteral("="), QStringLiteral("查询值1"), {}},
                        true, memo);
    texts.addComparison({QStringLiteral("姓名"), db::FieldCategory::Text, QStringLiteral("="), QStringLiteral("B"), {}},
                        false, memo);
    // The first value is itself the text 查询值1. Replacing one number after another over the whole
    // string would turn it into B and give B|B; a single pass does not look again at text it has
    // just put in.
    EXPECT_EQ(texts.PutValuesIn(QStringLiteral("查询值0|查询值1")), QStringLiteral("查询值1|B"));
}

} // namespace
