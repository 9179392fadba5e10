// Quick-query filter texts, read by the data set's own filter: each finds
// exactly the rows it names, whatever quotes the value holds.
#include "formula/QuickFilter.h"
#include "platform/db/MemoryDataSet.h"
#include "tests/support/MetadataFixture.h" // readable texts in failures

#include <gtest/gtest.h>

namespace {

using db::FieldCategory;

// One case: the five middle members are the arguments of quickFilterText, and rows is the count
// the resulting filter must leave of the three rows the test stores.
struct FilterCase {
    // Becomes part of the test's name, so it must be unique here and hold letters, digits or
    // underscores only.
    const char *name;
    QString field;
    FieldCategory kind;
    QString op, value;
    bool isNull;
    int rows; // rows that pass; -1 when no text is formed
};

class QuickFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(QuickFilterTest, PassesExactlyTheRowsItNames)
{
    const FilterCase &c = GetParam();
    db::MemoryDataSet rows({{QStringLiteral("姓名"), db::FieldKind::String, 20},
                            {QStringLiteral("年龄"), db::FieldKind::Integer}});
    rows.createDataSet();
    // Ages 30, -4 and null let each operator be told apart: ">= -4" passes two rows, "< -4" none,
    // and the null row passes neither.
    const std::vector<std::pair<QString, db::Value>> values = {
        {QStringLiteral("O'Brien"), qint64(30)}, {QStringLiteral("x' or '1'='1"), qint64(-4)},
        {QStringLiteral("张三"), db::Value()}};
    for (const auto &[name, age] : values) {
        rows.append();
        rows.fieldByName(QStringLiteral("姓名")).setValue(name);
        rows.fieldByName(QStringLiteral("年龄")).setValue(age);
        rows.post();
    }
    const std::optional<QString> text = condition::quickFilterText(c.field, c.kind, c.op, c.value, c.isNull);
    // This branch must return before the text is used, since an empty optional has nothing to
    // dereference.
    if (c.rows < 0) {
        EXPECT_FALSE(text.has_value());
        return;
    }
    ASSERT_TRUE(text.has_value());
    // The data set parses and applies the text itself, so recordCount afterwards is the number of
    // rows that pass, not the three stored.
    rows.setFilter(*text);
    rows.setFiltered(true);
    EXPECT_EQ(rows.recordCount(), c.rows) << text->toStdString();
}

// The value x' or '1'='1 shows why quotes must be doubled: put in unescaped, the condition would
// hold for all three rows, while as a plain value it matches one. A null has no order, so ">" with
// isNull forms no text, whereas "=" and "<>" split the rows into 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickFilterTest,
    testing::Values(
        FilterCase{"QuoteInText", QStringLiteral("姓名"), FieldCategory::Text, QStringLiteral("="),
                   QStringLiteral("O'Brien"), false, 1},
        FilterCase{"InjectionIsAValue", QStringLiteral("姓名"), FieldCategory::Text, QStringLiteral("="),
                   QStringLiteral("x' or '1'='1"), false, 1},
        FilterCase{"NegativeNumber", QStringLiteral("年龄"), FieldCategory::Numeric, QStringLiteral("<"),
                   QStringLiteral("-4"), false, 0},
        FilterCase{"NumberOrder", QStringLiteral("年龄"), FieldCategory::Numeric, QStringLiteral(">="),
                   QStringLiteral("-4"), false, 2},
        FilterCase{"NullEquals", QStringLiteral("年龄"), FieldCategory::Numeric, QStringLiteral("="), QString(), true, 1},
        FilterCase{"NullDiffers", QStringLiteral("年龄"), FieldCategory::Numeric, QStringLiteral("<>"), QString(), true,
                   2},
        FilterCase{"NullHasNoOrder", QStringLiteral("年龄"), FieldCategory::Numeric, QStringLiteral(">"), QString(),
                   true, -1},
        FilterCase{"MemoFormsNothing", QStringLiteral("姓名"), FieldCategory::Memo, QStringLiteral("="),
                   QStringLiteral("x"), false, -1}),
    [](const testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

} // namespace
