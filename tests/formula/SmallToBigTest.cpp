// SmallToBig in formulas: the amount of a field or of a calculation on the
// row, written as a voucher has it.
#include "FormulaRun.h"

#include "platform/db/MemoryDataSet.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

// The expected text covers three outcomes: an amount, "fails:" with a message, and "throws" for an
// exception.
struct AmountCase {
    const char *name;
    const char *formula;
    const char *expected; // as runFormula reports it
};

// Found by the test framework through the argument's namespace, so it must stay beside the type;
// failures then show the formula instead of raw bytes.
void PrintTo(const AmountCase &c, std::ostream *out) { *out << c.formula; }

class SmallToBigOnARow : public testing::TestWithParam<AmountCase> {
protected:
    SmallToBigOnARow()
        : row({{QStringLiteral("金额"), db::FieldKind::Float},
               {QStringLiteral("欠款"), db::FieldKind::Currency},
               {QStringLiteral("半分"), db::FieldKind::Float},
               {QStringLiteral("巨额"), db::FieldKind::Float},
               {QStringLiteral("未填"), db::FieldKind::Float},
               {QStringLiteral("名称"), db::FieldKind::String, 20}})
    {
        // A global that must match the prefix 表 in the formulas, or their field references would
        // not mean this row.
        Unit_Initialize::CurTableName = QStringLiteral("表");
        row.createDataSet();
        row.append();
        row.fieldByName(QStringLiteral("金额")).setValue(1000.05);
        row.fieldByName(QStringLiteral("欠款")).setValue(-5.0);
        // As a double 2.675 lies slightly below the half cent, so rounding the binary value
        // directly would give 2.67; the expected amount is 2.68.
        row.fieldByName(QStringLiteral("半分")).setValue(2.675);
        row.fieldByName(QStringLiteral("巨额")).setValue(1e16);
        // 未填 gets no value and stays null, which the function must write as zero.
        row.fieldByName(QStringLiteral("名称")).setValue(QStringLiteral("苹果"));
        row.post();
    }

    db::MemoryDataSet row;
};

TEST_P(SmallToBigOnARow, WritesTheAmount)
{
    EXPECT_EQ(runFormula(QString::fromUtf8(GetParam().formula), &row), QString::fromUtf8(GetParam().expected));
}

// The calculation gives 100005, written with a single 零 for the run of empty places; 100050000
// likewise has one between 亿 and 万. 整 closes an amount without cents. An amount of 1e16 is too
// large and throws, while a text field is refused with a message.
const AmountCase amountCases[] = {
    {"Field", "smalltobig(表.金额)", "壹仟元零伍分"},
    {"Calculation", "smalltobig(表.金额*100)", "壹拾万零伍元整"},
    {"Number", "smalltobig(100050000)", "壹亿零伍万元整"},
    {"NegativeField", "smalltobig(表.欠款)", "负伍元整"},
    {"HalfCentRoundsUp", "smalltobig(表.半分)", "贰元陆角捌分"},
    {"NullFieldIsZero", "smalltobig(表.未填)", "零元整"},
    {"BeyondItsPlaces", "smalltobig(表.巨额)", "throws"},
    {"TextField", "smalltobig(表.名称)", "fails: 函数SmalltoBig参数错误"},
};

INSTANTIATE_TEST_SUITE_P(Amounts, SmallToBigOnARow, testing::ValuesIn(amountCases),
                         [](const testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

} // namespace
