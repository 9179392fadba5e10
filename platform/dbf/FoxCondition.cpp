// The check of outside conditions; see FoxCondition.h. The grammar of an
// expression already leaves out every statement word, so what is left to
// check is what the expression names.
#include "platform/dbf/FoxCondition.h"

#include "platform/db/Error.h"
#include "platform/dbf/FoxParser.h"
#include "platform/text/AsciiCase.h"

namespace dbf {
namespace {

bool hasName(const QStringList &names, const QString &name)
{
    for (const QString &candidate : names)
        if (text::equalsIgnoringAsciiCase(candidate, name))
            return true;
    return false;
}

// Walks the tree depth first and throws at the first name that does not belong; a normal return
// means the whole subtree passed.
void checkNames(const FoxExpr &expression, const QString &table, const QStringList &columns)
{
    switch (expression.kind) {
    case FoxExpr::Kind::Column: {
        // A bare column counts as one of this table. For a table "stock", both "qty" and
        // "STOCK.qty" go on to the name check, while "other.qty" is refused even if "stock" has a
        // column qty.
        const bool ofTable =
            expression.qualifier.isEmpty() || text::equalsIgnoringAsciiCase(expression.qualifier, table);
        if (ofTable && hasName(columns, expression.text))
            return;
        const QString written =
            expression.qualifier.isEmpty() ? expression.text : expression.qualifier + u'.' + expression.text;
        throw db::Error(QStringLiteral("条件中的“%1”不是表“%2”的字段。").arg(written, table));
    }
    case FoxExpr::Kind::Parameter:
        throw db::Error(QStringLiteral("条件中不能有参数（第%1个字符处）。").arg(expression.position));
    case FoxExpr::Kind::Star:
        throw db::Error(QStringLiteral("条件中不能有“*”（第%1个字符处）。").arg(expression.position));
    // Other kinds are judged by their operands alone, and one without operands passes. A new kind
    // that names something itself needs its own case above, or it would pass unchecked.
    default:
        for (const FoxExprPtr &operand : expression.operands)
            checkNames(*operand, table, columns);
    }
}

} // namespace

void checkFoxCondition(const QString &condition, const QString &table, const QStringList &columns)
{
    FoxExprPtr expression;
    try {
        expression = parseFoxExpression(condition);
    } catch (const db::Error &error) {
        // Wraps the parser's message so that the user sees which condition failed, not just where.
        throw db::Error(QStringLiteral("条件“%1”不是一个条件表达式：%2").arg(condition, error.message()));
    }
    checkNames(*expression, table, columns);
}

} // namespace dbf
