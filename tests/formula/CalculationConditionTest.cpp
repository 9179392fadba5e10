// Calculation conditions as the builder writes them, read into the formula
// language: the text the loader gives a formula as its EvalCondition, and
// what that text is on one row.
#include "FormulaRun.h"

#include "formula/CalculationCondition.h"
#include "platform/db/MemoryDataSet.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const char *condition; // as the condition dialog builds it
    const char *reading;   // what the language is given
    const char *value;     // on the row below
};

class CalculationConditionCases : public ::testing::TestWithParam<Case> {
protected:
    CalculationConditionCases()
        : row({{QStringLiteral("姓名"), db::FieldKind::String, 10},
               {QStringLiteral("奖金"), db::FieldKind::Float},
               {QStringLiteral("补贴"), db::FieldKind::Float},
               {QStringLiteral("在职"), db::FieldKind::Boolean},
               {QStringLiteral("生日"), db::FieldKind::Date}})
    {
        Unit_Initialize::CurTableName = QStringLiteral("工资");
        row.createDataSet();
        row.append();
        row.fieldByName(QStringLiteral("姓名")).setValue(QStringLiteral("AbC"));
        row.fieldByName(QStringLiteral("奖金")).setValue(150.0);
        row.fieldByName(QStringLiteral("补贴")).setValue(10.0);
        row.fieldByName(QStringLiteral("在职")).setValue(false);
        row.fieldByName(QStringLiteral("生日")).setValue(QDate(2024, 1, 2));
        row.post();
    }

    db::MemoryDataSet row;
};

TEST_P(CalculationConditionCases, ReadsIntoTheLanguageAndHoldsAsBuilt)
{
    const QString reading = condition::evaluableCondition(QString::fromUtf8(GetParam().condition));
    EXPECT_EQ(reading, QString::fromUtf8(GetParam().reading));
    if (!reading.isEmpty()) {
        EXPECT_EQ(runFormula(reading, &row), QString::fromUtf8(GetParam().value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, CalculationConditionCases,
    testing::Values(
        Case{"None", "  ", "", ""},
        Case{"Numeric", "工资.奖金>100", "(工资.奖金>100)", "True"},
        // Without the brackets "and" would bind 100 and 工资.补贴 first.
        Case{"And", "工资.奖金>100 _并且_ 工资.补贴<5", "(工资.奖金>100 ) and ( 工资.补贴<5)", "False"},
        Case{"Or", "工资.奖金>200 _或者_ 工资.姓名=\"AbC\"", "(工资.奖金>200 ) or ( 工资.姓名=\"AbC\")", "True"},
        Case{"UserBrackets", "(工资.奖金>200 _或者_ 工资.补贴>5) _并且_ 工资.在职=.F.",
             "((工资.奖金>200 ) or ( 工资.补贴>5) ) and ( 工资.在职=\"False\")", "True"},
        Case{"LogicalAnyCase", "工资.在职<>.t.", "(工资.在职<>\"True\")", "True"},
        Case{"Date", "dtoc(工资.生日,1)=\"2024-01-02\"", "(DateToStr(工资.生日)=\"2024-01-02\")", "True"},
        // The words inside a literal are the value, not the builder's words.
        Case{"LiteralKeptAsWritten", "工资.姓名=\"a _并且_ .T. dtoc(x,1)\"",
             "(工资.姓名=\"a _并且_ .T. dtoc(x,1)\")", "False"},
        Case{"CaseOfLiterals", "工资.姓名=\"abc\"", "(工资.姓名=\"abc\")", "False"}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(CalculationComparisons, OfferNoContainsTest)
{
    EXPECT_EQ(condition::calculationComparisonsFor(db::FieldCategory::Text),
              (QStringList{"=", "<>", ">", "<", ">=", "<="}));
    EXPECT_TRUE(condition::calculationComparisonsFor(db::FieldCategory::Memo).isEmpty());
}

} // namespace
