// The checks of the formula editor and the condition dialog; see
// FormulaCheck.h.
#include "formula/FormulaCheck.h"

#include "formula/CalculationCondition.h"
#include "formula/TransExpression.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <memory>

namespace formulas {

namespace {

enum class Trial { Ran, Syntax, Failed };

// Compiles the text and evaluates it once on the current rows, unless a
// data set it needs has none.
Trial tryText(const QString &text, db::DataSet &table, db::DataSet *fieldTable, QString &errorText)
{
    std::unique_ptr<TNewStack> values, postfix, tokens;
    QString syntax;
    TransExpression::ParseExpression(&table, text, values, syntax, postfix, tokens);
    if (!syntax.isEmpty())
        return Trial::Syntax;
    if (table.isEmpty() || (fieldTable && fieldTable->isEmpty()))
        return Trial::Ran;
    db::Value result;
    try {
        return TransExpression::EvaluateExpression(*values, *tokens, *postfix, errorText, result, fieldTable, &table)
                   ? Trial::Ran
                   : Trial::Failed;
    } catch (const db::Error &error) {
        errorText = error.message();
        return Trial::Failed;
    }
}

// The functions through which a data-table field may be computed from sub-fields.
bool readsFieldTables(const QString &formula)
{
    const QString upper = formula.toUpper();
    for (const char *name : {"FIELDTABLEFOR", "TABLEFOR", "CELLINFIELDTABLE", "SUMFORMEMOTABLE", "TOTALFORMEMOTABLE"})
        if (upper.contains(QLatin1String(name)))
            return true;
    return false;
}

// The field table of a sub-field target's field, opened on the free tables.
std::unique_ptr<db::Query> openTargetFieldTable(const QString &target)
{
    using namespace Unit_Initialize;
    const int field = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, target.section(u'@', 0, 0));
    const QString memoTable = IM->GetMemoTableNameOfField(DataConnStr, CurSystemNumber, CurTableNumber, field);
    auto rows = std::make_unique<db::Query>(DbfConnStr);
    rows->setSQL(QStringLiteral("select * from ") + db::quotedName(memoTable));
    rows->open();
    return rows;
}

} // namespace

QString formulaFault(const QString &formula, const QString &target, db::DataSet &tableRows)
{
    const bool subFieldTarget = target.contains(u'@');
    if (!subFieldTarget && formula.contains(u'@') && !readsFieldTables(formula))
        return subFieldRule;
    const std::unique_ptr<db::Query> fieldTable = subFieldTarget ? openTargetFieldTable(target) : nullptr;
    QString errorText;
    switch (tryText(formula, tableRows, fieldTable.get(), errorText)) {
    case Trial::Ran:
        return {};
    case Trial::Syntax:
        return syntaxError;
    case Trial::Failed:
        break;
    }
    return subFieldTarget ? errorText + QStringLiteral("，请检查！") : syntaxError;
}

bool conditionRuns(const QString &condition, db::DataSet &tableRows)
{
    const QString reading = condition::evaluableCondition(condition);
    QString errorText;
    return reading.isEmpty() || tryText(reading, tableRows, nullptr, errorText) == Trial::Ran;
}

} // namespace formulas
