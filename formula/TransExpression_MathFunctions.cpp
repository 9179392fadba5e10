// The mathematical functions. Results are numbers (the Chinese number texts
// aside); a result without a finite value (ln(0), sqrt(-1)) throws the
// platform's floating-point error.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"
#include "formula/Unit_Function.h"

#include "platform/text/NumberText.h"

#include <QHash>
#include <cmath>
#include <numbers>

namespace TransExpression::Internal {

namespace {

// Both read their argument afresh on each use, so sqr converts its one argument twice.
double first(const FunctionArguments &arguments) { return numberArgument(arguments, 0); }
double second(const FunctionArguments &arguments) { return numberArgument(arguments, 1); }

// The functions whose result is a number, by name.
const QHash<QString, NumberFunction> &numberFunctions()
{
    using A = const FunctionArguments &;
    // Built on the first call and shared afterwards. The entries do not check their domain: ln(0)
    // comes back as minus infinity and sqrt(-1) as NaN, so a caller has to pass the result through
    // checkedNumber, as mathFunction and applyFunction do. Angles are in radians, so 30 degrees is
    // written sin(degtorad(30)). "int" cuts toward zero (-2.7 gives -2), while "round" gives 2 for
    // 2.5 and 4 for 3.5. "odd" answers -1 for true, and tests against 0 because -3 % 2 is -1.
    static const QHash<QString, NumberFunction> table = {
        {QStringLiteral("arccos"), [](A a) { return std::acos(first(a)); }},
        {QStringLiteral("arcsin"), [](A a) { return std::asin(first(a)); }},
        {QStringLiteral("arctan"), [](A a) { return std::atan(first(a)); }},
        {QStringLiteral("cos"), [](A a) { return std::cos(first(a)); }},
        {QStringLiteral("sin"), [](A a) { return std::sin(first(a)); }},
        {QStringLiteral("tan"), [](A a) { return std::tan(first(a)); }},
        {QStringLiteral("exp"), [](A a) { return std::exp(first(a)); }},
        {QStringLiteral("ln"), [](A a) { return std::log(first(a)); }},
        {QStringLiteral("log10"), [](A a) { return std::log10(first(a)); }},
        {QStringLiteral("sqr"), [](A a) { return first(a) * first(a); }},
        {QStringLiteral("sqrt"), [](A a) { return std::sqrt(first(a)); }},
        {QStringLiteral("int"), [](A a) { return std::trunc(first(a)); }},
        // Halves go to the even neighbour, as the default rounding mode does.
        {QStringLiteral("round"), [](A a) { return std::nearbyint(first(a)); }},
        {QStringLiteral("degtorad"), [](A a) { return first(a) * std::numbers::pi / 180; }},
        {QStringLiteral("radtodeg"), [](A a) { return first(a) * 180 / std::numbers::pi; }},
        {QStringLiteral("pi"), [](A) { return std::numbers::pi; }},
        {QStringLiteral("odd"), [](A a) { return static_cast<int>(first(a)) % 2 != 0 ? -1.0 : 0.0; }},
        {QStringLiteral("max"), [](A a) { return std::max(first(a), second(a)); }},
        {QStringLiteral("min"), [](A a) { return std::min(first(a), second(a)); }},
        // The first argument is x, the second y.
        {QStringLiteral("arctan2"), [](A a) { return std::atan2(second(a), first(a)); }},
        {QStringLiteral("roundex"), [](A a) { return text::roundTo(first(a), static_cast<int>(second(a))); }},
    };
    return table;
}

} // namespace

// A name missing from the table gives an empty NumberFunction, which tests false; callers rely on
// that to tell these functions from the rest.
NumberFunction numberFunctionOf(const QString &name) { return numberFunctions().value(name); }

// True means the name was handled here and its value is already pushed; false leaves the stack
// untouched, so EvaluateFunction can try the next category.
bool mathFunction(const QString &name, const FunctionArguments &arguments, TNewStack &values)
{
    if (const NumberFunction compute = numberFunctionOf(name)) {
        values.PushNumber(checkedNumber(compute(arguments)));
        return true;
    }
    // This test comes before the argument is read, because a name of another category may have a
    // first argument that is no number, or none.
    if (name != u"cnumber" && name != u"smalltobig")
        return false;
    const double number = numberArgument(arguments, 0);
    // These two results are texts, so they go through Push; PushNumber would mark them as numbers
    // for PopNumber.
    values.Push(name == u"cnumber" ? Unit_Function::CNumberText(number) : Unit_Function::SmallToBigText(number));
    return true;
}

} // namespace TransExpression::Internal
