// The quick queries from the menu: one operation, six operators, on the
// grid's current cell, filtering the shown rows (the table's or a result's).
#include "tests/shell/query/ResultQueryScene.h"

#include <QAction>

namespace {

// Checks which names stay in the grid after an operator is applied to one cell. Each test shows
// the table, picks a cell with selectCell and then fires the command; the order matters because
// the operator takes its column and value from that cell. The parameterized cases trigger the
// menu's QAction, while the plain tests call the click handlers directly to chain several queries.
class QuickQueries : public ResultQueryScene {};

struct QuickCase {
    const char *name;
    QAction *TForm_Tablinum::*item;
    QString field;  // the current column
    QString row;    // the current row's name
    // In the order shownNames sorts by, character code, so Latin names come before Chinese ones.
    QStringList expected;
};

class QuickQueryCases : public QuickQueries, public testing::WithParamInterface<QuickCase> {};

TEST_P(QuickQueryCases, FiltersTheShownRowsByTheCurrentCell)
{
    const QuickCase &c = GetParam();
    show();
    selectCell(c.field, c.row);
    (window().*c.item)->trigger();
    EXPECT_EQ(shownNames(), c.expected);
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_TRUE(logModules().filter(QStringLiteral("查询")).isEmpty());
}

// Ages run from 30 to 80 in tens, pay is 100.5 times the age, and 在职 is true below 50.
// LessEqualOnReal therefore compares with 40 * 100.5 = 4020 and keeps 3015 and 4020. In the last
// case the three rows without a code have no 名称 and drop out.
INSTANTIATE_TEST_SUITE_P(
    Operators, QuickQueryCases,
    testing::Values(
        QuickCase{"EqualOnTextWithQuote", &TForm_Tablinum::Equal, QStringLiteral("姓名"), QStringLiteral("O'Neil"),
                  {QStringLiteral("O'Neil")}},
        QuickCase{"EqualOnTextThatReadsAsSql", &TForm_Tablinum::Equal, QStringLiteral("姓名"), ResultQueryScene::injection,
                  {ResultQueryScene::injection}},
        QuickCase{"UnequalOnLogical", &TForm_Tablinum::Unequal, QStringLiteral("在职"), QStringLiteral("张三"),
                  {QStringLiteral("O'Neil"), ResultQueryScene::injection, QStringLiteral("王\"五"), QStringLiteral("甲_并且_乙")}},
        QuickCase{"BigOnInteger", &TForm_Tablinum::Big, QStringLiteral("年龄"), QStringLiteral("O'Neil"),
                  {ResultQueryScene::injection, QStringLiteral("甲_并且_乙")}},
        QuickCase{"LessOnDate", &TForm_Tablinum::Less, QStringLiteral("生日"), QStringLiteral("O'Neil"),
                  {ResultQueryScene::injection, QStringLiteral("甲_并且_乙")}},
        QuickCase{"LessEqualOnReal", &TForm_Tablinum::lessEqual, QStringLiteral("工资"), QStringLiteral("李四_或者_"),
                  {QStringLiteral("张三"), QStringLiteral("李四_或者_")}},
        QuickCase{"BigEqualOnMatchShownColumn", &TForm_Tablinum::BigEqual, QStringLiteral("名称"), QStringLiteral("张三"),
                  {ResultQueryScene::injection, QStringLiteral("张三"), QStringLiteral("王\"五")}}),
    [](const testing::TestParamInfo<QuickCase> &info) { return std::string(info.param.name); });

TEST_F(QuickQueries, ASecondQueryReplacesTheFirstAndAMemoColumnKeepsIt)
{
    show();
    selectCell(QStringLiteral("年龄"), QStringLiteral("O'Neil"));
    window().BigEqualClick();
    selectCell(QStringLiteral("年龄"), QStringLiteral("甲_并且_乙"));
    window().LessClick();
    // The first query left 60, 70 and 80. Less than 80 over the whole table gives five rows, 30 to
    // 70; combined with the first it would give two.
    EXPECT_EQ(shownNames().size(), 5);
    selectCell(QStringLiteral("简历"), QStringLiteral("张三"));
    window().EqualClick();
    EXPECT_EQ(shownNames().size(), 5);
    EXPECT_TRUE(shown().isFiltered());
}

TEST_F(QuickQueries, ANullCellFindsTheNullsAndHasNoOrder)
{
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("无龄")}});
    show();
    selectCell(QStringLiteral("年龄"), QStringLiteral("无龄"));
    window().EqualClick();
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("无龄")});
    window().BigClick(); // nothing to order by: the filter stays
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("无龄")});
    window().UnequalClick();
    // The six rows that have an age; the null row itself drops out.
    EXPECT_EQ(shownNames().size(), 6);
}

} // namespace
