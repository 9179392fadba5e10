// The mathematical functions. Results are number texts; a result without a
// finite value (ln(0), sqrt(-1)) throws the platform's floating-point error.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"
#include "formula/Unit_Function.h"

#include "platform/text/NumberText.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <numbers>

namespace TransExpression::Internal {

namespace {

using Unary = std::function<double(double)>;

const QHash<QString, Unary> &unaryFunctions()
{
    static const QHash<QString, Unary> table = {
        {QStringLiteral("arccos"), [](double x) { return std::acos(x); }},
        {QStringLiteral("arcsin"), [](double x) { return std::asin(x); }},
        {QStringLiteral("arctan"), [](double x) { return std::atan(x); }},
        {QStringLiteral("cos"), [](double x) { return std::cos(x); }},
        {QStringLiteral("sin"), [](double x) { return std::sin(x); }},
        {QStringLiteral("tan"), [](double x) { return std::tan(x); }},
        {QStringLiteral("exp"), [](double x) { return std::exp(x); }},
        {QStringLiteral("ln"), [](double x) { return std::log(x); }},
        {QStringLiteral("log10"), [](double x) { return std::log10(x); }},
        {QStringLiteral("sqr"), [](double x) { return x * x; }},
        {QStringLiteral("sqrt"), [](double x) { return std::sqrt(x); }},
        {QStringLiteral("int"), [](double x) { return std::trunc(x); }},
        // Halves go to the even neighbour, as the default rounding mode does.
        {QStringLiteral("round"), [](double x) { return std::nearbyint(x); }},
        {QStringLiteral("degtorad"), [](double x) { return x * std::numbers::pi / 180; }},
        {QStringLiteral("radtodeg"), [](double x) { return x * 180 / std::numbers::pi; }},
    };
    return table;
}

} // namespace

bool mathFunction(const QString &name, const QStringList &arguments, QString &result)
{
    if (const auto unary = unaryFunctions().constFind(name); unary != unaryFunctions().constEnd()) {
        result = checkedNumberText((*unary)(numberArgument(arguments, 0)));
    } else if (name == u"pi") {
        result = text::numberText(std::numbers::pi);
    } else if (name == u"odd") {
        int code = 0;
        const int whole = static_cast<int>(NumericArgument(arguments, 0, true, code));
        result = whole % 2 != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    } else if (name == u"cnumber") {
        result = Unit_Function::CNumberText(numberArgument(arguments, 0));
    } else if (name == u"smalltobig") {
        result = Unit_Function::SmallToBigText(numberArgument(arguments, 0));
    } else if (name == u"max" || name == u"min") {
        const double a = numberArgument(arguments, 0);
        const double b = numberArgument(arguments, 1);
        result = text::numberText(name == u"max" ? std::max(a, b) : std::min(a, b));
    } else if (name == u"arctan2") {
        // The first argument is x, the second y.
        result = checkedNumberText(std::atan2(numberArgument(arguments, 1), numberArgument(arguments, 0)));
    } else if (name == u"roundex") {
        int code = 0;
        const int decimals = static_cast<int>(NumericArgument(arguments, 1, true, code));
        result = checkedNumberText(text::roundTo(numberArgument(arguments, 0), decimals));
    } else {
        return false;
    }
    return true;
}

} // namespace TransExpression::Internal
