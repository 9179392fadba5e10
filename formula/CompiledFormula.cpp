// Formulas compiled once and evaluated per row; see CompiledFormula.h.
#include "formula/CompiledFormula.h"

#include "formula/TransExpression.h"
#include "platform/text/NumberText.h"

namespace formulas {

// Parses a formula's texts once and evaluates them for one row after another. A formula holds its
// expression and, if it has one, a condition, both compiled against the same data set. For a row
// the condition is evaluated first, and its text must read as true before the expression is
// evaluated. Failures are passed on as an empty result, not as a message.
std::optional<bool> booleanOf(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other numbers count as true unless they are zero: "2.5" holds, "0" does not.
    if (const std::optional<double> number = text::parseNumber(text))
        return *number != 0;
    return std::nullopt;
}

CompiledText::CompiledText(db::DataSet *dataSet, const QString &text)
{
    QString errorText;
    TransExpression::ParseExpression(dataSet, text, values, errorText, postfix, tokens);
    // Parsing reports failure through the error text alone, which is not kept; evaluate then gives
    // nothing for every row.
    valid = errorText.isEmpty();
}

std::optional<QString> CompiledText::evaluate(db::DataSet &tableRows, db::DataSet *fieldTableRows) const
{
    if (!valid)
        return std::nullopt;
    QString message;
    db::Value result;
    // Mind the order: the field table's rows go in before the table's own, the reverse of this
    // method's parameters.
    if (!TransExpression::EvaluateExpression(*values, *tokens, *postfix, message, result, fieldTableRows,
                                             &tableRows))
        return std::nullopt;
    return result.toString();
}

CompiledFormula::CompiledFormula(db::DataSet *dataSet, const Unit_DM::TablesExpressionList &formula)
    : targetField(formula.TargetField)
{
    // Without an expression the condition is not compiled either.
    if (formula.EvalExpression.isEmpty())
        return;
    expression.emplace(dataSet, formula.EvalExpression);
    if (!formula.EvalCondition.isEmpty())
        condition.emplace(dataSet, formula.EvalCondition);
}

std::optional<QString> CompiledFormula::result(db::DataSet &tableRows, db::DataSet *fieldTableRows) const
{
    if (isEmpty())
        return std::nullopt;
    if (condition) {
        const std::optional<QString> holds = condition->evaluate(tableRows, fieldTableRows);
        // A condition that fails to evaluate, or whose text is neither a boolean word nor a
        // number, counts as not fulfilled.
        if (!holds || !booleanOf(*holds).value_or(false))
            return std::nullopt;
    }
    return expression->evaluate(tableRows, fieldTableRows);
}

} // namespace formulas
