// The string stack, the function catalogue and the small text routines of
// the formula functions.
#include "formula/TDMF.h"
#include "formula/TransExpression.h"
#include "formula/Unit_Function.h"
#include "formula/Unit_FunctionStack.h"
#include "platform/db/Error.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

namespace {

// Positions count from 1 at the bottom, so after 300 pushes Peek(300) gives the newest text. Peek
// leaves the stack as it is, Pop takes the text off.
TEST(TNewStack, HoldsThreeHundredTextsAndRefusesTheNext)
{
    TNewStack stack;
    EXPECT_FALSE(stack.Empty()); // not usable before the first Clear
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
    for (int i = 1; i <= TNewStack::Capacity; ++i)
        ASSERT_TRUE(stack.Push(QString::number(i)));
    // A refused push changes nothing: the count stays 300 and "300" is still on top.
    EXPECT_FALSE(stack.Push(QStringLiteral("301")));
    EXPECT_EQ(stack.Count(), 300);
    QString text;
    ASSERT_TRUE(stack.Peek(300, text));
    EXPECT_EQ(text, "300");
    ASSERT_TRUE(stack.Pop(text));
    EXPECT_EQ(text, "300");
    EXPECT_EQ(stack.Count(), 299);
    EXPECT_FALSE(stack.Empty());
}

// A failed Pop or Peek reports false and does not touch the output text, so a caller must check
// the result before using it.
TEST(TNewStack, PopAndPeekOnAnEmptyStackLeaveTheirOutput)
{
    TNewStack stack;
    stack.Clear();
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(stack.Pop(text));
    EXPECT_FALSE(stack.Peek(1, text));
    stack.Push(QStringLiteral("a"));
    // With one text on the stack, 1 is the only valid position; 0 and 2 lie just outside on either
    // side.
    EXPECT_FALSE(stack.Peek(0, text));
    EXPECT_FALSE(stack.Peek(2, text));
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(stack.Pop(text));
    EXPECT_TRUE(stack.Empty());
}

// The whole list is the sum of the categories, 20+8+25+7=60, with 统计 adding none. Adding a
// function therefore changes two sizes here, and possibly the slices at the ends.
TEST(FunctionCatalogue, ListsEachCategoryInIdentifierOrder)
{
    const QStringList all = TDMF::GetFunctionNames(QStringLiteral("所有函数"));
    // Asserted, since the slices below rely on this size: mid(55) is the last five names.
    ASSERT_EQ(all.size(), 60);
    EXPECT_EQ(all.mid(0, 3), QStringList({"Copy", "DateTimeToStr", "DateToStr"}));
    EXPECT_EQ(all.mid(55), QStringList({"CellinTable2", "CellinFieldTable", "CellinFieldTable2", "SumForMemoTable",
                                        "TotalForMemoTable"}));
    EXPECT_EQ(TDMF::GetFunctionNames(QStringLiteral("字符串")).size(), 20);
    EXPECT_EQ(TDMF::GetFunctionNames(QStringLiteral("日期/时间")),
              QStringList({"DayOf", "DayOfWeek", "DATE", "GetBirthDay", "Monthof", "Now", "TIME", "Yearof"}));
    EXPECT_EQ(TDMF::GetFunctionNames(QStringLiteral("数学")).size(), 25);
    EXPECT_EQ(TDMF::GetFunctionNames(QStringLiteral("其它")).size(), 7);
    EXPECT_TRUE(TDMF::GetFunctionNames(QStringLiteral("统计")).isEmpty());
    // An unknown category also gives an empty list, so the result does not tell it from 统计, which
    // exists but has no functions.
    EXPECT_TRUE(TDMF::GetFunctionNames(QStringLiteral("没有")).isEmpty());
    EXPECT_EQ(TDMF::GetFunctionCategories(),
              QStringList({"所有函数", "字符串", "日期/时间", "数学", "其它", "统计"}));
}

// An entry is the syntax and the explanation joined by a bar; blanks around the explanation are
// kept as they stand.
TEST(FunctionCatalogue, EntriesCarrySyntaxAndExplanation)
{
    const QStringList entries = TDMF::GetFunctionEntries(QStringLiteral("其它"));
    EXPECT_EQ(entries.first(), "IIf(条件表达式, 表达式1, 表达式2)|如<条件表达式> 为真，返回 <表达式1>; 否则，返回 <表达式2>");
    EXPECT_EQ(TDMF::GetFunctionEntries(QStringLiteral("字符串")).at(15), "StrToInt(字符串)| 将字符串转换为整型 ");
}

// The count is optional, and a function without arguments such as pi has a count of 0, which
// differs from having none.
TEST(FunctionCatalogue, NamesAndCountsIgnoreLetterCase)
{
    EXPECT_TRUE(TransExpression::IsFunctionName(QStringLiteral("ROUNDEX")));
    EXPECT_FALSE(TransExpression::IsFunctionName(QStringLiteral("round2")));
    EXPECT_EQ(TransExpression::FunctionArgumentCount(QStringLiteral("CellinFieldTable")), 6);
    EXPECT_EQ(TransExpression::FunctionArgumentCount(QStringLiteral("pi")), 0);
    // Listed but not evaluable: no count at all, which is not a count of 0.
    EXPECT_FALSE(TransExpression::FunctionArgumentCount(QStringLiteral("inttostr")).has_value());
}

// The table ends at the first dot, so 表.字段.x has the field part 字段.x. A text without a dot is all
// field and has an empty table part. Without an @ both parts of a field-table reference are empty,
// even though the text names a field.
TEST(TextParts, TakeReferencesApart)
{
    EXPECT_EQ(TDMF::StripBraces(QStringLiteral("{工资}")), "工资");
    EXPECT_EQ(TDMF::StripBraces(QStringLiteral("{工资")), "{工资");
    EXPECT_EQ(TDMF::FieldPart(QStringLiteral("表.字段.x")), "字段.x");
    EXPECT_EQ(TDMF::FieldPart(QStringLiteral("字段")), "字段");
    EXPECT_EQ(TDMF::TablePart(QStringLiteral("字段")), "");
    EXPECT_EQ(TDMF::TablePart(QStringLiteral("表.字段")), "表");
    EXPECT_EQ(TDMF::MemoFieldPart(QStringLiteral("表.字段@子")), "子");
    EXPECT_EQ(TDMF::MemoFieldPart(QStringLiteral("表.字段")), "");
    EXPECT_EQ(TDMF::FieldPartOfMemoRef(QStringLiteral("表.字段@子")), "字段");
    EXPECT_EQ(TDMF::FieldPartOfMemoRef(QStringLiteral("表.字段")), "");
    // Double quotes around the whole text are dropped; those around a value inside it become
    // single quotes.
    EXPECT_EQ(TDMF::DoubleToSingleQuotes(QStringLiteral("\">=\"")), ">=");
    EXPECT_EQ(TDMF::DoubleToSingleQuotes(QStringLiteral("=\"a\"")), "='a'");
}

// Positions count from 1. Position 0 leaves the text as it is, and one past the end appends
// without padding: 6 on "0000" gives five characters, not six.
TEST(TextRoutines, ReplaceCharAtAndReplicate)
{
    using Unit_Function::ReplaceCharAt;
    EXPECT_EQ(ReplaceCharAt(QStringLiteral("0000"), QStringLiteral("1"), 1), "1000");
    EXPECT_EQ(ReplaceCharAt(QStringLiteral("0000"), QStringLiteral("1"), 3), "0010");
    EXPECT_EQ(ReplaceCharAt(QStringLiteral("0000"), QStringLiteral("1"), 4), "0001");
    EXPECT_EQ(ReplaceCharAt(QStringLiteral("0000"), QStringLiteral("1"), 6), "00001");
    EXPECT_EQ(ReplaceCharAt(QStringLiteral("0000"), QStringLiteral("1"), 0), "0000");
    EXPECT_EQ(ReplaceCharAt(QStringLiteral("0"), QStringLiteral("11"), 5), "11");
    EXPECT_EQ(Unit_Function::Replicate(QStringLiteral("ab"), 3), "ababab");
    EXPECT_EQ(Unit_Function::Replicate(QStringLiteral("ab"), 0), "");
}

TEST(ChineseNumbers, CNumberWritesEveryDigitWithItsPlace)
{
    EXPECT_EQ(Unit_Function::CNumberText(12.3), "壹拾贰叁零");
    EXPECT_EQ(Unit_Function::CNumberText(7), "柒零零");
    EXPECT_EQ(Unit_Function::CNumberText(123456789.01), "壹亿贰千叁佰肆拾伍万陆千柒佰捌拾玖零壹");
    EXPECT_THROW(Unit_Function::CNumberText(-1), db::Error);
}

// Unlike CNumberText, this form names the units of the decimals, writes 仟 for the thousands and
// accepts negative amounts with a leading 负.
TEST(ChineseNumbers, SmallToBigWritesTheVoucherForm)
{
    EXPECT_EQ(Unit_Function::SmallToBigText(123456789.01), "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元零壹分");
    EXPECT_EQ(Unit_Function::SmallToBigText(-1), "负壹元整");
    EXPECT_THROW(Unit_Function::SmallToBigText(1e16), db::Error);
}

} // namespace
