// Compiles and evaluates one formula the way the program's callers do, and
// reports what came of it as text, for tables of cases.
#pragma once

#include "formula/TransExpression.h"
#include "platform/db/Error.h"
#include "tests/support/MetadataFixture.h"

#include <QString>

namespace db {
class DataSet;
}

// "value" for a result, "fails" for a refused evaluation (": message" when
// the argument check gave one), "syntax" for a refused compilation and
// "throws" when the evaluation raised an error.
inline QString runFormula(const QString &formula, db::DataSet *table, db::DataSet *fieldTable = nullptr)
{
    std::unique_ptr<TNewStack> operators, postfix, tokens;
    QString errorText;
    TransExpression::ParseExpression(table, formula, operators, errorText, postfix, tokens);
    if (!errorText.isEmpty())
        return QStringLiteral("syntax");
    QString message;
    db::Value result;
    try {
        if (!TransExpression::EvaluateExpression(*operators, *tokens, *postfix, message, result, fieldTable, table))
            return message.isEmpty() ? QStringLiteral("fails") : QStringLiteral("fails: ") + message;
    } catch (const db::Error &) {
        return QStringLiteral("throws");
    }
    return result.toString();
}
