// Client-side sort: GBK order of Chinese texts, numbers, dates, nulls first,
// descending keys, stability, and the current record kept across a sort.
#include "DataSetFixture.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace dbtest;

db::ResultSet sortRows()
{
    db::ResultSet rows;
    rows.fields = {{"Name", FieldKind::String, 20}, {"Qty", FieldKind::Integer}, {"Price", FieldKind::Float},
                   {"Day", FieldKind::Date}};
    const Value null;
    // GBK: 阿 B0A2 < 李 C0EE < 王 CDF5 < 张 D5C5 (not their Unicode order).
    rows.rows = {
        {QStringLiteral("张三"), qint64(2), 10.0, QDate(2004, 3, 1)},
        {QStringLiteral("李四"), qint64(1), 9.5, null},
        {QStringLiteral("王五"), qint64(2), 100.0, QDate(2004, 1, 1)},
        {QStringLiteral("阿明"), null, -1.0, QDate(2004, 2, 1)},
        {QStringLiteral("abc"), qint64(1), 2.0, QDate(2004, 1, 1)},
    };
    return rows;
}

struct SortCase {
    const char *text;
    const char *expected;
};

void PrintTo(const SortCase &c, std::ostream *out) { *out << '"' << c.text << "\" -> " << c.expected; }

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, OrdersTheView)
{
    ResultDataSet set(sortRows());
    set.open();
    set.setSort(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(names(set), QString::fromUtf8(GetParam().expected).split(u'|'));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SortTest,
    ::testing::Values(SortCase{"Name", "abc|阿明|李四|王五|张三"},
                      SortCase{"Name DESC", "张三|王五|李四|阿明|abc"},
                      SortCase{"Qty", "阿明|李四|abc|张三|王五"},       // null first, ties in natural order
                      SortCase{"qty desc", "张三|王五|李四|abc|阿明"},  // reversed keys, ties still natural
                      SortCase{"Qty ASC,Name", "阿明|abc|李四|王五|张三"},
                      SortCase{"Price", "阿明|abc|李四|张三|王五"},     // numerically, not as text
                      SortCase{"Day", "李四|王五|abc|阿明|张三"},
                      SortCase{"[Day] Desc, Name", "张三|阿明|abc|王五|李四"},
                      SortCase{"", "张三|李四|王五|阿明|abc"}),
    casenames::NumberedName{[](const SortCase &c) { return c.text; }});

TEST(SortOrderTest, BadTextsAreRefusedAndTheOrderStays)
{
    ResultDataSet set(sortRows());
    set.open();
    set.setSort("Name");
    for (const char *text : {"Nope", "Name UP", "Name,,Qty"}) {
        EXPECT_THROW(set.setSort(text), db::Error) << text;
        EXPECT_EQ(set.sort(), QStringLiteral("Name"));
    }
    EXPECT_EQ(names(set).first(), QStringLiteral("abc"));
}

TEST(SortOrderTest, SortKeepsTheCurrentRecord)
{
    ResultDataSet set(sortRows());
    set.open();
    ASSERT_TRUE(set.locate("Name", Value(QStringLiteral("王五"))));
    set.setSort("Name");
    EXPECT_EQ(set.fieldByName("Name").asString(), QStringLiteral("王五"));
    EXPECT_EQ(set.recNo(), 4);
}

TEST(SortOrderTest, SortAndFilterCombine)
{
    ResultDataSet set(sortRows());
    set.open();
    set.setSort("Price DESC");
    set.setFilter("Qty is not null");
    set.setFiltered(true);
    EXPECT_EQ(names(set), (QStringList{"王五", "张三", "李四", "abc"}));
}

} // namespace
