// Capital amounts as a voucher needs them: the units, the zeros, 整, 负 and
// the rounding to cents.
#include "platform/text/CapitalAmount.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the Chinese capital form of money amounts, row by row, from a table of values and
// expected texts. Each row becomes a test of its own named after its first member, and amounts
// that have no such form are covered by a separate test. The function returns an optional, so a
// missing result fails a table row just as a wrong text does.
struct AmountCase {
    const char *name;
    double value;
    const char *text;
};

void PrintTo(const AmountCase &c, std::ostream *out) { *out << c.name; }

class CapitalAmountText : public testing::TestWithParam<AmountCase> {};

TEST_P(CapitalAmountText, WritesTheVoucherForm)
{
    EXPECT_EQ(text::capitalAmount(GetParam().value), QString::fromUtf8(GetParam().text));
}

// Digits are read in groups of four: 12345678 is 1234 万 and 5678. Skipped places inside a number
// give one 零, as in 1005, while trailing zeros give none. 整 closes an amount without 分. In binary,
// 2.675 and 1.005 lie just below the half cent, so rounding the raw double would give 2.67 and
// 1.00; the rows expect 2.68 and 1.01. A negative amount that rounds to zero loses its 负.
const AmountCase amountCases[] = {
    {"Zero", 0, "零元整"},
    {"Five", 5, "伍元整"},
    {"Ten", 10, "壹拾元整"},
    {"Twelve", 12, "壹拾贰元整"},
    {"Hundred", 100, "壹佰元整"},
    {"HundredAndOne", 101, "壹佰零壹元整"},
    {"HundredTen", 110, "壹佰壹拾元整"},
    {"Thousand", 1000, "壹仟元整"},
    {"ThousandAndFive", 1005, "壹仟零伍元整"},
    {"ThousandAndTen", 1010, "壹仟零壹拾元整"},
    {"TenThousand", 10000, "壹万元整"},
    {"TenThousandAndFive", 10005, "壹万零伍元整"},
    {"TenThousandAndTen", 10010, "壹万零壹拾元整"},
    {"HundredThousand", 100000, "壹拾万元整"},
    {"ThousandsAboveAndBelowWan", 12345678, "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整"},
    {"WanGroupWithoutThousands", 1000500, "壹佰万零伍佰元整"},
    {"Yi", 100000000, "壹亿元整"},
    {"YiAndFiveWan", 100050000, "壹亿零伍万元整"},
    {"YiAndFive", 100000005, "壹亿零伍元整"},
    {"YiAndThousandWan", 110000000, "壹亿壹仟万元整"},
    {"TenYi", 1000000000, "壹拾亿元整"},
    {"WanYi", 1e12, "壹万亿元整"},
    {"AllGroups", 1234567890123, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元整"},
    {"FifteenDigits", 9999999999999.99, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    {"LargestGroup", 1e15, "壹仟万亿元整"},
    {"YuanAndJiao", 1.5, "壹元伍角整"},
    {"YuanJiaoFen", 12.34, "壹拾贰元叁角肆分"},
    {"ThousandAndFiveFen", 1000.05, "壹仟元零伍分"},
    {"TenAndFiveJiao", 10.5, "壹拾元伍角整"},
    {"ZerosOnBothSidesOfYuan", 1005.05, "壹仟零伍元零伍分"},
    {"FenOnly", 0.05, "伍分"},
    {"JiaoOnly", 0.5, "伍角整"},
    {"JiaoAndFen", 0.55, "伍角伍分"},
    {"Negative", -5, "负伍元整"},
    {"NegativeFen", -0.05, "负伍分"},
    {"NegativeGroups", -100050000.5, "负壹亿零伍万元伍角整"},
    // Rounding to cents on the 15-digit form, halves away from zero.
    {"HalfCentUp", 2.675, "贰元陆角捌分"},
    {"HalfCentUpFromBelow", 1.005, "壹元零壹分"},
    {"RoundsIntoYuan", 0.995, "壹元整"},
    {"RoundsIntoWan", 9999.999, "壹万元整"},
    {"BelowHalfCent", 0.0049, "零元整"},
    {"HalfCentOfNothing", 0.005, "壹分"},
    {"NegativeHalfCent", -0.125, "负壹角叁分"},
    {"NegativeRoundsToZero", -0.004, "零元整"},
    {"Tiny", 1e-300, "零元整"},
};

// GoogleTest needs these names to be unique within the suite and made of letters, digits or
// underscores, which binds every name added to the table.
INSTANTIATE_TEST_SUITE_P(Amounts, CapitalAmountText, testing::ValuesIn(amountCases),
                         [](const testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

TEST(CapitalAmount, HasNoFormBeyondItsPlacesOrForNoNumber)
{
    // 1e15 in the table above still has a form, 壹仟万亿; one digit more has no place to go. The limit
    // holds for negative amounts too.
    EXPECT_EQ(text::capitalAmount(1e16), std::nullopt);
    EXPECT_EQ(text::capitalAmount(-2.5e20), std::nullopt);
    EXPECT_EQ(text::capitalAmount(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(text::capitalAmount(std::numeric_limits<double>::infinity()), std::nullopt);
}

} // namespace
