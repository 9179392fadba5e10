// The browse statements of data tables and field tables, to the character,
// and the rows they give on real free tables: matched values beside their
// codes, rows with empty match fields kept by the union, rows whose code
// has no match left out; the ordering list from the sort rows.
#include "tests/support/SystemFixture.h"

#include "platform/db/Error.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Texts only: numbers chosen so that the alias order (by the numbers as
// texts: "12" before "9") differs from both the numeric order and the order
// of the match rows.
class BrowseText : public ::testing::Test {
protected:
    // Describes three tables in the metadata only, since these tests compare statements and never
    // run them. Table 50 is browsed, and 12 and 9 supply the matched values. Table 50 is made
    // current last, once everything it refers to has been registered.
    void SetUp() override
    {
        system.addTable(QStringLiteral("员工"), 50);
        system.addField(50, QStringLiteral("部门"), 501);
        system.addField(50, QStringLiteral("职称"), 502);
        system.addField(50, QStringLiteral("原部门"), 503);
        system.addTable(QStringLiteral("部门表"), 12);
        system.addField(12, QStringLiteral("编号"), 121);
        system.addField(12, QStringLiteral("名称"), 122);
        system.addTable(QStringLiteral("职称表"), 9);
        system.addField(9, QStringLiteral("代码"), 91);
        system.addField(9, QStringLiteral("职称名"), 92);
        system.makeCurrent(50);
    }

    // The condition is passed on even when useCondition is false, so tests can check that it is
    // then ignored.
    QString statement(bool useCondition = false, const QString &condition = {}) const
    {
        return im.BuildTableQuerySql(system.connectionString(), QStringLiteral("员工"), useCondition, condition);
    }

    MetadataFixture system;
    TIM im;
};

TEST_F(BrowseText, ATableWithoutMatchFieldsIsSelectedWhole)
{
    EXPECT_EQ(statement(), QStringLiteral("Select * From 员工"));
    EXPECT_EQ(statement(true, QStringLiteral("部门='01'")), QStringLiteral("Select * From 员工 Where 部门='01'"));
    // A name the metadata does not know still gives a plain select, not an error.
    EXPECT_EQ(im.BuildTableQuerySql(system.connectionString(), QStringLiteral("无此表"), false, {}),
              QStringLiteral("Select * From 无此表"));
}

TEST_F(BrowseText, OneMatchField)
{
    // With replaceF 0 the matched value stands alone; with 1, and likewise with null, it is
    // prefixed by the code. The second half of the union keeps rows whose code is null and gives
    // them an empty text. A condition is repeated in both halves, otherwise the union would bring
    // back rows it excludes.
    const struct {
        db::Value replaceF;
        bool useCondition;
        const char *expected;
    } cases[] = {
        {0, false,
         "Select a.*,b.名称 From 员工 As a,部门表 as b Where (a.部门=b.编号)  union "
         "Select a.*,'' as 名称 From 员工 As a,部门表 as b Where (a.部门 is null)"},
        {1, false,
         "Select a.*,a.部门+b.名称 as 名称 From 员工 As a,部门表 as b Where (a.部门=b.编号)  union "
         "Select a.*,'' as 名称 From 员工 As a,部门表 as b Where (a.部门 is null)"},
        {db::Value(), false,
         "Select a.*,a.部门+b.名称 as 名称 From 员工 As a,部门表 as b Where (a.部门=b.编号)  union "
         "Select a.*,'' as 名称 From 员工 As a,部门表 as b Where (a.部门 is null)"},
        {0, true,
         "Select a.*,b.名称 From 员工 As a,部门表 as b Where (a.部门=b.编号)  and a.职称='G1' union "
         "Select a.*,'' as 名称 From 员工 As a,部门表 as b Where (a.部门 is null) and a.职称='G1'"},
    };
    for (const auto &c : cases) {
        // The match rows of the previous case have to go first, or each pass would add another
        // match and double the branches of the union.
        system.connection().execute(QStringLiteral("delete * from TableInput"));
        system.addMatch(50, 501, 12, 122, 121, c.replaceF);
        // The same condition is passed in each case, so the first three also show that it is left
        // out when not asked for.
        EXPECT_EQ(statement(c.useCondition, QStringLiteral("a.职称='G1'")), QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST_F(BrowseText, TwoMatchTablesAreAliasedInTheTextOrderOfTheirNumbers)
{
    // The match on table 9 is added first, yet 部门表 gets alias b because "12" sorts before "9" as
    // text. The column list still follows the match rows, so c.职称名 precedes b.名称.
    system.addMatch(50, 502, 9, 92, 91, 0);
    system.addMatch(50, 501, 12, 122, 121, 0);
    const QString from = QStringLiteral(" From 员工 As a,部门表 as b,职称表 as c Where ");
    // Two match fields give four branches, one for each combination of matched and null codes, and
    // the first match changes fastest. The capital and small "select" and the double spaces belong
    // to the expected text.
    EXPECT_EQ(statement(), "Select a.*,c.职称名,b.名称" + from + "(a.职称=c.代码)  and (a.部门=b.编号)  union "
                           "Select a.*,'' as 职称名,b.名称" + from + "(a.职称 is null) and (a.部门=b.编号)  union "
                           "select a.*,c.职称名,'' as 名称" + from + "(a.职称=c.代码)  and (a.部门 is null) union "
                           "select a.*,'' as 职称名,'' as 名称" + from + "(a.职称 is null) and (a.部门 is null)");
}

TEST_F(BrowseText, TwoMatchFieldsOnOneTableShareItsAlias)
{
    // Both fields look up table 12, so it must appear once in each From with one alias, and both
    // conditions refer to that b.
    system.addMatch(50, 501, 12, 122, 121, 0);
    system.addMatch(50, 503, 12, 121, 121, 0);
    const QString text = statement();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Select a.*,b.名称,b.编号 From 员工 As a,部门表 as b Where "
                                               "(a.部门=b.编号)  and (a.原部门=b.编号)  union ")))
        << text.toStdString();
    // Two match fields still make four branches, hence three unions and four mentions of the
    // table, one in each branch.
    EXPECT_EQ(text.count(QStringLiteral(" union ")), 3);
    EXPECT_EQ(text.count(QStringLiteral("部门表 as b")), 4);
}

TEST_F(BrowseText, NineMatchFieldsAtMost)
{
    // The branches double with each match field: nine give 2^9 = 512 selects joined by 511 unions.
    // The statement is checked at nine, and the tenth match added afterwards makes it throw.
    for (int field = 1; field <= 10; ++field) {
        system.addField(50, QStringLiteral("匹配%1").arg(field), 600 + field);
        system.addMatch(50, 600 + field, 12, 122, 121, 0);
        if (field == 9) {
            EXPECT_EQ(statement().count(QStringLiteral(" union ")), 511);
        }
    }
    EXPECT_THROW(statement(), db::Error);
}

TEST_F(BrowseText, SortClause)
{
    system.addSort(50, 501, QStringLiteral("asc"));
    // The middle row names a field number that table 50 does not have, with a direction that is
    // neither ASC nor DESC; it must vanish without leaving a stray comma.
    system.addSort(50, 999, QStringLiteral("both"));
    system.addSort(50, 502, QStringLiteral("DESC"));
    // Items keep the order in which the sort rows were added, and the direction is written in
    // capitals whatever its case in the row.
    EXPECT_EQ(im.BuildSortClause(system.connectionString(), 50), QStringLiteral("部门 ASC,职称 DESC"));
    // A table without sort rows gives an empty text, not an error.
    EXPECT_EQ(im.BuildSortClause(system.connectionString(), 12), QString());
}

TEST(BrowseAlias, AJoinedStatementIsRecognisedByItsAlias)
{
    const TIM im;
    EXPECT_TRUE(im.SqlHasAlias(QStringLiteral("Select a.*,b.名称 From 员工 As a,部门表 as b")));
    // The alias is recognised in either case, since the statement may have been typed in capitals.
    EXPECT_TRUE(im.SqlHasAlias(QStringLiteral("select * from t AS A")));
    EXPECT_FALSE(im.SqlHasAlias(QStringLiteral("Select * From 员工")));
}

// Rows on free tables made by the program's own table creation.
class BrowseRows : public ::testing::Test {
protected:
    // Creates real tables and keeps the numbers they were given, because the match rows need them.
    // The four staff rows cover the cases that matter: both codes matched, no department, a
    // department code without a match, and no title.
    void SetUp() override
    {
        staff = system.createTable(QStringLiteral("员工"), {{QStringLiteral("姓名"), 0, 8},
                                                            {QStringLiteral("部门"), 0, 4},
                                                            {QStringLiteral("职称"), 0, 4}});
        departments = system.createTable(QStringLiteral("部门表"),
                                         {{QStringLiteral("编号"), 0, 4}, {QStringLiteral("名称"), 0, 10}});
        titles = system.createTable(QStringLiteral("职称表"),
                                    {{QStringLiteral("代码"), 0, 4}, {QStringLiteral("职称名"), 0, 10}});
        addStaff("张三", "01", "G1");
        addStaff("李四", nullptr, "G2");
        addStaff("王五", "99", "G1"); // a code without a match
        addStaff("赵六", "02", nullptr);
        system.appendRow(QStringLiteral("部门表"), {{QStringLiteral("编号"), QStringLiteral("01")},
                                                   {QStringLiteral("名称"), QStringLiteral("财务")}});
        system.appendRow(QStringLiteral("部门表"), {{QStringLiteral("编号"), QStringLiteral("02")},
                                                   {QStringLiteral("名称"), QStringLiteral("销售")}});
        system.appendRow(QStringLiteral("职称表"), {{QStringLiteral("代码"), QStringLiteral("G1")},
                                                   {QStringLiteral("职称名"), QStringLiteral("工程师")}});
        system.appendRow(QStringLiteral("职称表"), {{QStringLiteral("代码"), QStringLiteral("G2")},
                                                   {QStringLiteral("职称名"), QStringLiteral("助理")}});
        // Making 员工 current comes last, as its number is known only after it has been created.
        system.makeCurrent(staff);
    }

    void addStaff(const char *name, const char *department, const char *title)
    {
        // A null pointer becomes a null value and not an empty text, because the statements look
        // for missing codes with "is null".
        const auto value = [](const char *text) { return text ? db::Value(QString::fromUtf8(text)) : db::Value(); };
        system.appendRow(QStringLiteral("员工"), {{QStringLiteral("姓名"), value(name)},
                                                 {QStringLiteral("部门"), value(department)},
                                                 {QStringLiteral("职称"), value(title)}});
    }

    // The tables get their field numbers when they are created, so tests look them up by name
    // instead of writing them down.
    int field(int table, const char *name) const
    {
        return im.GetFieldNumber(system.connectionString(), MetadataFixture::systemNumber, table,
                                 QString::fromUtf8(name));
    }

    // Links the department code to 部门表: the shown value is 名称 and the compared code is 编号. With
    // the default replaceF of 0 the value is shown without its code.
    void matchDepartment(const db::Value &replaceF = 0)
    {
        system.addMatch(staff, field(staff, "部门"), departments, field(departments, "名称"),
                        field(departments, "编号"), replaceF);
    }
    void matchTitle()
    {
        system.addMatch(staff, field(staff, "职称"), titles, field(titles, "职称名"), field(titles, "代码"), 0);
    }

    // The named columns of the statement's rows, sorted: the union's order
    // is the engine's.
    QStringList rows(const QString &statement, const QStringList &columns) const
    {
        const db::ResultSet result = system.dbfConnection().query(statement);
        QStringList texts;
        for (const auto &row : result.rows) {
            QStringList values;
            for (const QString &column : columns) {
                // Columns are found by name, because the joined statement adds its own after those
                // of a.*. A name that is missing gives an index past the end, and at() then throws
                // instead of reading a wrong column.
                const auto at = std::find_if(result.fields.begin(), result.fields.end(),
                                             [&](const db::FieldDef &f) { return f.name == column; });
                values << row.at(std::size_t(at - result.fields.begin())).toString();
            }
            texts << values.join(u'|');
        }
        texts.sort();
        return texts;
    }

    QString statement(bool useCondition = false, const QString &condition = {}) const
    {
        return im.BuildTableQuerySql(system.connectionString(), QStringLiteral("员工"), useCondition, condition);
    }

    SystemFixture system;
    TIM im;
    int staff = 0, departments = 0, titles = 0;
};

TEST_F(BrowseRows, OneMatchFieldShowsTheMatchedValueAndKeepsEmptyCodes)
{
    matchDepartment();
    // 王五 is in neither half of the union: code 99 matches no department and is not null. 李四 is
    // paired with both departments in the null half, and the union folds the two equal rows into
    // one.
    EXPECT_EQ(rows(statement(), {QStringLiteral("姓名"), QStringLiteral("名称")}),
              QStringList({"张三|财务", "李四|", "赵六|销售"}));
    // 王五 also has title G1 but is already lost for want of a department, so only 张三 remains.
    EXPECT_EQ(rows(statement(true, QStringLiteral("a.职称='G1'")), {QStringLiteral("姓名"), QStringLiteral("名称")}),
              QStringList({"张三|财务"}));
}

TEST_F(BrowseRows, AReplacingMatchPrefixesTheCode)
{
    matchDepartment(1);
    // The code stands directly before the value, as in 01财务, while the row without a code stays
    // empty instead of showing a lone prefix.
    EXPECT_EQ(rows(statement(), {QStringLiteral("姓名"), QStringLiteral("名称")}),
              QStringList({"张三|01财务", "李四|", "赵六|02销售"}));
}

TEST_F(BrowseRows, TwoMatchFieldsKeepEveryCombinationOfEmptyCodes)
{
    matchDepartment();
    matchTitle();
    const QStringList columns{QStringLiteral("姓名"), QStringLiteral("名称"), QStringLiteral("职称名")};
    // 李四 comes from the branch with a null department and 赵六 from the one with a null title. 王五
    // has a title that matches but an unknown department, so no branch takes him.
    EXPECT_EQ(rows(statement(), columns), QStringList({"张三|财务|工程师", "李四||助理", "赵六|销售|"}));
    // 张三 is excluded in the fully matched branch while the others come from the null branches, so
    // the condition must not disturb those.
    EXPECT_EQ(rows(statement(true, QStringLiteral("a.姓名<>'张三'")), columns),
              QStringList({"李四||助理", "赵六|销售|"}));
}

TEST_F(BrowseRows, AnEmptyMatchTableShowsNoRowAtAll)
{
    matchDepartment();
    system.dbfConnection().execute(QStringLiteral("delete from 部门表"));
    // In a free table delete only marks rows, and pack then removes them for good.
    system.dbfConnection().execute(QStringLiteral("pack 部门表"));
    // Even 李四, who has no department code, disappears. The null half still lists 部门表 in its From
    // without a join condition, and a product with an empty table has no rows.
    EXPECT_EQ(rows(statement(), {QStringLiteral("姓名")}), QStringList());
}

TEST_F(BrowseRows, AFieldTableIsJoinedWithItsMatchTables)
{
    std::vector<int> subFields;
    // createMemoTable() fills subFields with the numbers of the new columns in the order given, so
    // index 1 below is 单位.
    const int family = system.createMemoTable(
        staff, field(staff, "姓名"), QStringLiteral("家属"),
        {{QStringLiteral("成员"), 0, 8}, {QStringLiteral("单位"), 0, 4}}, &subFields);
    system.addMemoMatch(staff, field(staff, "姓名"), family, subFields.at(1), departments,
                        field(departments, "名称"), field(departments, "编号"), 0);
    system.appendRow(QStringLiteral("家属"), {{QStringLiteral("成员"), QStringLiteral("小张")},
                                              {QStringLiteral("单位"), QStringLiteral("02")}});
    // 单位 is left out, so the row reaches the result only through the null half, with an empty 名称.
    system.appendRow(QStringLiteral("家属"), {{QStringLiteral("成员"), QStringLiteral("小李")}});

    const QString text = im.BuildMemoTableQuerySql(system.connectionString(), QStringLiteral("家属"));
    EXPECT_EQ(text, QStringLiteral("Select a.*,b.名称 From 家属 As a,部门表 as b Where (a.单位=b.编号)  union "
                                   "Select a.*,'' as 名称 From 家属 As a,部门表 as b Where (a.单位 is null)"));
    EXPECT_EQ(rows(text, {QStringLiteral("成员"), QStringLiteral("名称")}), QStringList({"小张|销售", "小李|"}));

    // the field tables of another current table have no match rows here
    Unit_Initialize::CurTableNumber = departments;
    // The statement depends on the current table as well as on the name: once it is 部门表, the match
    // rows kept under 员工 no longer apply and the plain select is left.
    EXPECT_EQ(im.BuildMemoTableQuerySql(system.connectionString(), QStringLiteral("家属")),
              QStringLiteral("Select * From 家属"));
}

} // namespace
