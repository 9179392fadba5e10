// Formulas compiled once, evaluated per row; see CompiledFormula.h.
#include "formula/CompiledFormula.h"

#include "formula/TransExpression.h"
#include "platform/text/NumberText.h"

CompiledFormula::CompiledFormula(const QString &text)
{
    QString errorText;
    TransExpression::ParseExpression(nullptr, text, values, errorText, postfix, tokens);
    compiled = errorText.isEmpty();
}

std::optional<QString> CompiledFormula::evaluate(db::DataSet *fieldTableDataSet, db::DataSet *tableDataSet) const
{
    if (!compiled)
        return std::nullopt;
    QString message;
    db::Value result;
    if (!TransExpression::EvaluateExpression(*values, *tokens, *postfix, message, result, fieldTableDataSet,
                                             tableDataSet))
        return std::nullopt;
    return result.toString();
}

bool CompiledFormula::holds(db::DataSet *fieldTableDataSet, db::DataSet *tableDataSet) const
{
    const std::optional<QString> result = evaluate(fieldTableDataSet, tableDataSet);
    return result && booleanOf(*result).value_or(false);
}

std::optional<bool> CompiledFormula::booleanOf(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> number = text::parseNumber(text))
        return *number != 0;
    return std::nullopt;
}
