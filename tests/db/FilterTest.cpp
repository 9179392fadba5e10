// Filter texts in the shapes the program writes them, their meaning per
// field kind, precedence, and the texts the data set must refuse.
#include "DataSetFixture.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace dbtest;

// Five rows with distinct names, so a list of names tells exactly which rows passed. The nulls are
// placed on purpose for the cases: Qty and Flag in abc, Price and Day in O'Brien, Note in 李四.
db::ResultSet filterRows()
{
    db::ResultSet rows;
    // Unlike Qty and Price, Rank and Rate hold a number in every row.
    rows.fields = {{"Name", FieldKind::String, 20}, {"Qty", FieldKind::Integer}, {"Price", FieldKind::Float},
                   {"Day", FieldKind::Date},        {"Flag", FieldKind::Boolean}, {"Note", FieldKind::Memo},
                   {"Rank", FieldKind::Integer},    {"Rate", FieldKind::Float}};
    const Value null;
    // The expected lists below name the rows in this order, so moving a row means changing them
    // too.
    rows.rows = {
        {QStringLiteral("张三"), qint64(10), 1.5, QDate(2004, 1, 1), true, QStringLiteral("a"), qint64(3), 0.5},
        {QStringLiteral("李四"), qint64(20), 2.25, QDate(2004, 2, 1), false, null, qint64(1), 0.25},
        {QStringLiteral("O'Brien"), qint64(30), null, null, true, QStringLiteral("x"), qint64(4), 2.0},
        {QStringLiteral("abc"), null, 1234567.89, QDate(2004, 3, 15), null, QStringLiteral("memo text"), qint64(1), -1.0},
        {QStringLiteral("ABD"), qint64(5), 0.5, QDate(2004, 1, 31), false, QStringLiteral("b"), qint64(5), 0.25},
    };
    return rows;
}

struct FilterCase {
    // Field names, operators and literals exactly as handed to setFilter(), in UTF-8.
    const char *text;
    const char *expected; // names joined by "|"
};

void PrintTo(const FilterCase &c, std::ostream *out) { *out << c.text << " -> " << c.expected; }

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, LetsThroughExactlyTheMatchingRows)
{
    ResultDataSet set(filterRows());
    set.open();
    // Filtering is switched on before the text is set, so setFilter() itself has to rebuild the
    // visible rows of the open set.
    set.setFiltered(true);
    set.setFilter(QString::fromUtf8(GetParam().text));
    const QString expected = QString::fromUtf8(GetParam().expected);
    // Splitting an empty text gives a list with one empty entry, not an empty list, so the case
    // with no matching row is handled apart.
    EXPECT_EQ(names(set), expected.isEmpty() ? QStringList() : expected.split(u'|'));
    // recNo() counts the visible records from 1 and is 0 when the filter leaves none.
    EXPECT_EQ(set.recNo(), set.isEmpty() ? 0 : 1);
}

// A null satisfies no comparison with a value: Qty<>10 leaves abc out, and Qty>-1 And Qty<6 would
// let it in if null counted as 0. Comparing with the word null works like "is null" and "is not
// null". Texts compare without regard to ASCII case, and in a like pattern * matches as % does.
// "and" binds tighter than "or": Qty=10 or Qty=5 and Name='none' gives 张三, while reading from left
// to right would give no row. A fraction is compared as it is, so Rank>1.5 passes 3, 4 and 5.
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
        FilterCase{"Name like '%O''B%' and Qty=30", "O'Brien"},
        FilterCase{"Qty=30 or Name='张三'", "张三|O'Brien"},
        FilterCase{"Flag=-1 or Flag=0 or Flag is null", "张三|李四|O'Brien|abc|ABD"},
        FilterCase{"Rank=1", "李四|abc"},
        FilterCase{"Rank>=4", "O'Brien|ABD"},
        FilterCase{"Rank>1.5", "张三|O'Brien|ABD"},
        FilterCase{"Rank<>1 and Rate<1", "张三|ABD"},
        FilterCase{"Rate=0.25", "李四|ABD"},
        FilterCase{"Rate<=-1 or Rank=3", "张三|abc"},
        FilterCase{"Rate>0 and (Rank=1 or Rank=5)", "李四|ABD"}),
    casenames::NumberedName{[](const FilterCase &c) { return c.text; }});

// A store may hand back a value that does not fit its column (a text in a
// number column); it is compared by the number it reads as.
TEST(FilterValuesTest, ValuesOfAnotherTypeCompareByTheirNumber)
{
    db::ResultSet rows;
    rows.fields = {{"Name", FieldKind::String, 20}, {"Qty", FieldKind::Integer}};
    // The same number in three forms: an integer, a double and a text. Only the first fits the
    // Integer column.
    rows.rows = {{QStringLiteral("integer"), qint64(7)}, {QStringLiteral("real"), 7.0},
                 {QStringLiteral("text"), QStringLiteral("7")},  {QStringLiteral("other"), qint64(8)},
                 {QStringLiteral("null"), Value()}};
    ResultDataSet set(std::move(rows));
    set.open();
    set.setFiltered(true);
    set.setFilter("Qty=7");
    EXPECT_EQ(names(set), (QStringList{"integer", "real", "text"}));
    // The 7.5 must not be rounded to fit the Integer column: 8 is above it, while the three sevens
    // and the null stay out.
    set.setFilter("Qty>7.5");
    EXPECT_EQ(names(set), QStringList{"other"});
}

// Filtering again reads the rows as they are now: posted through a clone,
// then taken back by cancelBatch.
TEST(FilterValuesTest, FilteringAgainSeesPostedAndCancelledValues)
{
    ResultDataSet set(sampleRows(3));
    // Batch mode keeps posted changes pending, which is what lets cancelBatch() take them back
    // below.
    set.setLockMode(db::LockMode::BatchOptimistic);
    set.open();
    set.setFilter("Qty>=2");
    set.setFiltered(true);
    EXPECT_EQ(names(set), QStringList{"r2"});
    // The clone works on the same records but not under this set's filter: it stands on r0, which
    // is hidden here.
    std::unique_ptr<db::DataSet> copy = set.clone();
    copy->fieldByName("Qty").setValue(5); // r0
    copy->post();
    // The text is the same as before, but setting it must still read the rows again; skipping an
    // unchanged text would leave r0 out.
    set.setFilter("Qty>=2");
    EXPECT_EQ(names(set), (QStringList{"r0", "r2"}));
    // Called on the original set, this also undoes the change that was posted through the clone,
    // so r0 drops out again.
    set.cancelBatch();
    set.setFilter("Qty>=2");
    EXPECT_EQ(names(set), QStringList{"r2"});
}

// Each parameter is a filter text that setFilter() must reject as a whole.
class MalformedFilterTest : public ::testing::TestWithParam<const char *> {};

TEST_P(MalformedFilterTest, IsRefusedAndThePreviousFilterStays)
{
    ResultDataSet set(filterRows());
    set.open();
    set.setFiltered(true);
    // A good filter comes first, so there is something to lose if a refused text is taken over
    // halfway.
    set.setFilter("Qty=10");
    // The error has to come from setFilter() itself, not later when the rows are read.
    EXPECT_THROW(set.setFilter(QString::fromUtf8(GetParam())), db::Error);
    EXPECT_EQ(set.filter(), QStringLiteral("Qty=10"));
    // The visible rows must still match the old text, not just the text that filter() returns.
    EXPECT_EQ(names(set), QStringList{"张三"});
}

// Some of these are close to accepted forms. A quoted number is fine for Qty ('20' above) but 'x'
// is not; null works with = and <> but not with >; a quote inside a text has to be doubled, as in
// 'O''Brien'.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedFilterTest,
    ::testing::Values("Name='O'Brien'", "Name='abc", "Qty=abc", "Qty=12abc", "Nope=1", "Qty=", "Qty 10",
                      "(Qty=10", "Qty=10 and", "Day=12", "Qty='x'", "Flag='maybe'", "Qty > null", "= 10"),
    casenames::NumberedName{[](const char *text) { return text; }});

TEST(FilterSwitchTest, FilterTextActsOnlyWhileFiltered)
{
    ResultDataSet set(filterRows());
    set.open();
    set.setFilter("Qty=10");
    // All five rows stay visible, because setFilter() alone does not switch filtering on.
    EXPECT_EQ(set.recordCount(), 5);
    set.setFiltered(true);
    EXPECT_EQ(set.recordCount(), 1);
    set.setFilter("");
    EXPECT_EQ(set.recordCount(), 5);
}

// While the set is closed there are no rows to test, so the text and the switch have to be kept
// until open() applies them.
TEST(FilterSwitchTest, FilterSetBeforeOpeningAppliesAtOpen)
{
    ResultDataSet set(filterRows());
    set.setFilter("Flag=-1");
    set.setFiltered(true);
    set.open();
    EXPECT_EQ(names(set), (QStringList{"张三", "O'Brien"}));
}

} // namespace
