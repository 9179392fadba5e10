// Filter texts in the shapes the program writes them, their meaning per
// field kind, precedence, and the texts the data set must refuse.
#include "DataSetFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace dbtest;

db::ResultSet filterRows()
{
    db::ResultSet rows;
    rows.fields = {{"Name", FieldKind::String, 20}, {"Qty", FieldKind::Integer}, {"Price", FieldKind::Float},
                   {"Day", FieldKind::Date},        {"Flag", FieldKind::Boolean}, {"Note", FieldKind::Memo}};
    const Value null;
    rows.rows = {
        {QStringLiteral("张三"), qint64(10), 1.5, QDate(2004, 1, 1), true, QStringLiteral("a")},
        {QStringLiteral("李四"), qint64(20), 2.25, QDate(2004, 2, 1), false, null},
        {QStringLiteral("O'Brien"), qint64(30), null, null, true, QStringLiteral("x")},
        {QStringLiteral("abc"), null, 1234567.89, QDate(2004, 3, 15), null, QStringLiteral("memo text")},
        {QStringLiteral("ABD"), qint64(5), 0.5, QDate(2004, 1, 31), false, QStringLiteral("b")},
    };
    return rows;
}

struct FilterCase {
    const char *text;
    const char *expected; // names joined by "|"
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, LetsThroughExactlyTheMatchingRows)
{
    ResultDataSet set(filterRows());
    set.open();
    set.setFiltered(true);
    set.setFilter(QString::fromUtf8(GetParam().text));
    const QString expected = QString::fromUtf8(GetParam().expected);
    EXPECT_EQ(names(set), expected.isEmpty() ? QStringList() : expected.split(u'|'));
    EXPECT_EQ(set.recNo(), set.isEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FilterTest,
    ::testing::Values(
        FilterCase{"Qty=10", "张三"},
        FilterCase{"qty = 10", "张三"},
        FilterCase{"Qty=10 And Price=1.5", "张三"},
        FilterCase{"Qty='20'", "李四"},
        FilterCase{"Qty=3.5", ""},
        FilterCase{"Qty>10 and Qty<30", "李四"},
        FilterCase{"Qty>=20", "李四|O'Brien"},
        FilterCase{"Qty>-1 And Qty<6", "ABD"},
        FilterCase{"Qty<>10", "李四|O'Brien|ABD"},
        FilterCase{"Name='张三'", "张三"},
        FilterCase{"Name = 'ABC'", "abc"},
        FilterCase{"Name='O''Brien'", "O'Brien"},
        FilterCase{"Name>'李四'", "张三"},
        FilterCase{"Name like '%b%'", "O'Brien|abc|ABD"},
        FilterCase{"Name like 'a*'", "abc|ABD"},
        FilterCase{"Name LIKE '%三'", "张三"},
        FilterCase{"Note like '%memo%'", "abc"},
        FilterCase{"Price=1234567.89", "abc"},
        FilterCase{"Qty=null", "abc"},
        FilterCase{"Qty is null", "abc"},
        FilterCase{"Price is not null", "张三|李四|abc|ABD"},
        FilterCase{"Day<>null", "张三|李四|abc|ABD"},
        FilterCase{"Flag=-1", "张三|O'Brien"},
        FilterCase{"Flag = 'True'", "张三|O'Brien"},
        FilterCase{"Flag=0", "李四|ABD"},
        FilterCase{"Day='2004-01-31'", "ABD"},
        FilterCase{"Day>='2004-02-01'", "李四|abc"},
        FilterCase{"Day=#2004/01/31#", "ABD"},
        FilterCase{"Qty=10 or Qty=5 and Name='none'", "张三"},
        FilterCase{"(Qty=10 or Qty=5) and Name='ABD'", "ABD"},
        FilterCase{"[Qty]=30", "O'Brien"},
        FilterCase{"Name like '%O''B%' and Qty=30", "O'Brien"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

class MalformedFilterTest : public ::testing::TestWithParam<const char *> {};

TEST_P(MalformedFilterTest, IsRefusedAndThePreviousFilterStays)
{
    ResultDataSet set(filterRows());
    set.open();
    set.setFiltered(true);
    set.setFilter("Qty=10");
    EXPECT_THROW(set.setFilter(QString::fromUtf8(GetParam())), db::Error);
    EXPECT_EQ(set.filter(), QStringLiteral("Qty=10"));
    EXPECT_EQ(names(set), QStringList{"张三"});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedFilterTest,
    ::testing::Values("Name='O'Brien'", "Name='abc", "Qty=abc", "Qty=12abc", "Nope=1", "Qty=", "Qty 10",
                      "(Qty=10", "Qty=10 and", "Day=12", "Qty='x'", "Flag='maybe'", "Qty > null", "= 10"));

TEST(FilterSwitchTest, FilterTextActsOnlyWhileFiltered)
{
    ResultDataSet set(filterRows());
    set.open();
    set.setFilter("Qty=10");
    EXPECT_EQ(set.recordCount(), 5);
    set.setFiltered(true);
    EXPECT_EQ(set.recordCount(), 1);
    set.setFilter("");
    EXPECT_EQ(set.recordCount(), 5);
}

TEST(FilterSwitchTest, FilterSetBeforeOpeningAppliesAtOpen)
{
    ResultDataSet set(filterRows());
    set.setFilter("Flag=-1");
    set.setFiltered(true);
    set.open();
    EXPECT_EQ(names(set), (QStringList{"张三", "O'Brien"}));
}

} // namespace
