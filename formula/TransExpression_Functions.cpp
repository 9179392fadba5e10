// EvaluateFunction: hands a checked call to the functions of its category.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

namespace TransExpression {

// k counts from 0, so 0 is the call's first argument. The code NumericArgument reports is dropped
// here.
double Internal::numberArgument(const FunctionArguments &arguments, int k)
{
    int code = 0;
    return NumericArgument(arguments, k, false, code);
}

void EvaluateFunction(TNewStack &valueStack, const QString &name, int, const QStringList &listItems,
                      const FunctionArguments &arguments)
{
    using namespace Internal;
    QString result;
    // mathFunction pushes its own value, since numbers go on the stack as numbers; the others fill
    // result, and the first to claim the name ends the search.
    if (mathFunction(name, arguments, valueStack))
        return;
    if (textFunction(name, arguments, result) || dateFunction(name, arguments, result) ||
        otherFunction(name, listItems, arguments, result))
        valueStack.Push(result);
}

} // namespace TransExpression
