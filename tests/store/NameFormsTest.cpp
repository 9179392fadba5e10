// The name and number forms of summary statements, stored conditions and
// formulas, on a system whose names contain one another and whose numbers
// contain one another.
#include "tests/support/MetadataFixture.h"

#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

class NameForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        system.addTable(QStringLiteral("工资"), 101);
        system.addField(101, QStringLiteral("金额"), 12);
        system.addField(101, QStringLiteral("金额合计"), 123);
        system.addField(101, QStringLiteral("部门"), -12);
        system.addField(101, QStringLiteral("明细"), 7);
        system.addMemoTable(101, 7, QStringLiteral("工资明细"), 900);
        system.addMemoField(101, 7, 900, QStringLiteral("项目"), 1);
        system.addMemoField(101, 7, 900, QStringLiteral("项目名称"), 11);
        system.addMatch(101, -12, 1010);

        system.addTable(QStringLiteral("部门表"), 1010);
        system.addField(1010, QStringLiteral("名称"), 5);
        system.addField(1010, QStringLiteral("金额"), 55);
        system.addTable(QStringLiteral("表"), 9);
        system.addField(9, QStringLiteral("金额"), 3);

        system.addTable(QStringLiteral("Staff"), 300);
        system.addField(300, QStringLiteral("Age"), 301);
        system.addField(300, QStringLiteral("Dept"), 302);
        system.addMatch(300, 301, 300); // a row without IsMatch set must not count
        system.connection().execute(QStringLiteral("update TableInput set IsMatch = False where TableNumber = 300"));
        system.addMatch(300, 302, 400);
        system.addMatch(300, 301, 400);
        system.addTable(QStringLiteral("Dept"), 400);
        system.addField(400, QStringLiteral("Title"), 402);

        system.addTable(QStringLiteral("O'Brien"), 77);
        system.addField(77, QStringLiteral("it's"), 78);
        system.makeCurrent();
    }

    MetadataFixture system;
    TIM im;
};

TEST_F(NameForms, SummaryStatementInPlainForm)
{
    const struct {
        const char *names;
        int table;
        const char *numbers;
    } cases[] = {
        {"select 金额合计, 金额, 部门 from 工资 where 金额 > 0", 101, "select 123, 12, -12 from 101 where 12 > 0"},
        {"select age, dept from STAFF", 300, "select 301, 302 from 300"},
        {"select it's from O'Brien", 77, "select 78 from 77"},
    };
    for (const auto &c : cases) {
        const QString names = QString::fromUtf8(c.names);
        EXPECT_EQ(im.FieldNamesToNumbersInSql(names, c.table), QString::fromUtf8(c.numbers)) << c.names;
    }
    EXPECT_EQ(im.FieldNumbersToNamesWithMatches(QStringLiteral("select 123, 12, -12 from 101 where 12 > 0"), 101),
              QStringLiteral("select 金额合计, 金额, 部门 from 工资 where 金额 > 0"));
    EXPECT_EQ(im.FieldNumbersToNamesWithMatches(QStringLiteral("SELECT 301, 302 FROM 300"), 300),
              QStringLiteral("select Age, Dept from Staff"));
    // The values typed between quotes keep their case, so a run matches what the definition matched.
    EXPECT_EQ(im.FieldNumbersToNamesWithMatches(QStringLiteral("SELECT 301 FROM 300 WHERE 302=\"AbC\" OR 302='X'"), 300),
              QStringLiteral("select Age from Staff where Dept=\"AbC\" or Dept='X'"));
}

TEST_F(NameForms, SummaryStatementWithAMatchTableRoundTrips)
{
    const QString statement =
        QStringLiteral("select a.age, b.title from Staff as a, dept as b where a.dept = b.title and a.age > 30");
    const QString stored = im.FieldNamesToNumbersInSql(statement, 300);
    EXPECT_EQ(stored, QStringLiteral("select a.301, b.402 from 300 as a, 400 as b where a.302 = b.402 and a.301 > 30"));
    EXPECT_EQ(im.FieldNumbersToNamesWithMatches(stored, 300),
              QStringLiteral("select a.Age, b.title from Staff as a, dept as b where a.Dept = b.title and a.Age > 30"));

    EXPECT_EQ(im.FieldNamesToNumbersInSql(QStringLiteral("select a.部门, b.名称 from 工资 as a, 部门表 as b"), 101),
              QStringLiteral("select a.-12, b.5 from 101 as a, 1010 as b"));
}

TEST_F(NameForms, SummaryStatementKeepsItsLiteralsAsWritten)
{
    EXPECT_EQ(im.FieldNumbersToNamesWithMatches(
                  QStringLiteral("SELECT 301 FROM 300 WHERE 302 = \"AbC\" OR 302 = 'De\"F' AND 301 > 0"), 300),
              QStringLiteral("select Age from Staff where Dept = \"AbC\" or Dept = 'De\"F' and Age > 0"));
}

TEST_F(NameForms, StoredConditionTakesItsModeFromTheProbe)
{
    const QString &store = system.connectionString();
    const int sys = MetadataFixture::systemNumber;
    EXPECT_EQ(im.FieldNumbersToNamesInSql(store, QStringLiteral("select * from Staff"),
                                          QStringLiteral("301 > 18 AND 302 = 'x'"), sys, 300),
              QStringLiteral("age > 18 AND dept = 'x'"));
    EXPECT_EQ(im.FieldNumbersToNamesInSql(store, QStringLiteral("select * from Staff as a, Dept as b"),
                                          QStringLiteral("a.301 > 18 and b.402 = a.302 and 301 = 1"), sys, 300),
              QStringLiteral("a.age > 18 and b.title = a.dept and 301 = 1"));
    // The condition is not matched against a table of another system.
    EXPECT_EQ(im.FieldNumbersToNamesInSql(store, QString(), QStringLiteral("301 > 18"), sys + 1, 300),
              QStringLiteral("301 > 18"));
}

TEST_F(NameForms, FormulaRoundTripsThroughItsStoredForm)
{
    const QString &store = system.connectionString();
    const QString display = QStringLiteral(
        "工资.金额合计+工资.金额*19.35+{部门表}+部门表.金额-表.金额+工资.明细@项目名称+工资.明细@项目+工资.明细"
        "+O'Brien.it's+{未知}+未知.金额");
    const QString stored = QStringLiteral(
        "101.123+101.12*19.35+{1010}+1010.55-9.3+101.7@11+101.7@1+工资.明细+77.78+{未知}+未知.金额");
    QStringList texts = {display, QStringLiteral("{表}>0"), QString()};
    im.ExpressionNamesToCodes(store, texts);
    EXPECT_EQ(texts, QStringList({stored, QStringLiteral("{9}>0"), QString()}));
    EXPECT_EQ(im.ExpressionCodesToNames(store, stored, 101), display);
}

TEST_F(NameForms, FormulaOfAnotherTableKeepsSubFieldReferencesInNumberForm)
{
    const QString &store = system.connectionString();
    EXPECT_EQ(im.ExpressionCodesToNames(store, QStringLiteral("101.7@11+101.12+101.7+101.7@99"), 1010),
              QStringLiteral("101.7@11+工资.金额+工资.明细+101.7@99"));
    EXPECT_EQ(im.ExpressionCodesToNames(store, QStringLiteral("101.7@99+101.7+1012.3+9.35+19.3"), 101),
              QStringLiteral("101.7@99+101.7+1012.3+9.35+19.3"));
}

} // namespace
