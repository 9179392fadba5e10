// What the parts of TransExpression share and nobody else needs: the
// lower-case catalogue names, the numeric reading of operand texts and the
// errors the language throws on behalf of the platform it stands in for.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Field;
}

namespace TransExpression::Internal {

// The catalogue names of "所有函数" in lower case, in catalogue order.
const QStringList &lowerCaseFunctionNames();

// The field of the current row that ResolveOperand reads for the text;
// null when it gives the text itself.
const db::Field *fieldOfOperand(const QString &text);

// The standard numeric syntax (sign, digits, ".", exponent), nothing else.
std::optional<double> numberOf(const QString &text);
// Optional sign and digits only, of a magnitude that a 32-bit integer holds
// with either sign, so that every integer argument converts to int and can
// be negated.
std::optional<double> integerOf(const QString &text);

// The text without the blanks and control characters at either end.
QString trimBlanks(const QString &text);

// Whether a field holds numbers (integers, floats, currency, decimals).
bool isNumericField(const db::Field &field);

// A text read as a Boolean: "True"/"False" in any letter case, or a number
// (0 is false). Anything else throws the conversion error.
bool booleanOf(const QString &text);
QString booleanText(bool value);

// Results that have no finite value (logarithm of 0, square root of -1,
// overflow) throw the platform's floating-point error; otherwise the number
// text.
QString checkedNumberText(double value);

// The functions of one category each: false when the name is not one of
// theirs, else the result text. Arguments have passed their checks.
bool mathFunction(const QString &name, const QStringList &arguments, QString &result);
bool textFunction(const QString &name, const QStringList &arguments, QString &result);
bool dateFunction(const QString &name, const QStringList &arguments, QString &result);
bool otherFunction(const QString &name, const QStringList &listItems, const QStringList &arguments,
                   QString &result);

// A literal's text without its enclosing double quotes; any other text as it is.
QString literalText(const QString &text);

// A number argument that has passed its check.
double numberArgument(const QStringList &arguments, int k);

[[noreturn]] void throwDivisionByZero();
[[noreturn]] void throwNotADate(const QString &text);

} // namespace TransExpression::Internal
