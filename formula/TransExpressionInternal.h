// What the parts of TransExpression share and nobody else needs: the
// lower-case catalogue names, the numeric reading of operand texts and the
// errors the language throws on behalf of the platform it stands in for.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class TNewStack;

namespace db {
class Field;
}

namespace TransExpression {
class FunctionArguments;
}

namespace TransExpression::Internal {

// The catalogue names of "所有函数" in lower case, in catalogue order.
const QStringList &lowerCaseFunctionNames();

// The field of the current row that ResolveOperand reads for the text;
// null when it gives the text itself.
const db::Field *fieldOfOperand(const QString &text);

// The standard numeric syntax (sign, digits, ".", exponent), nothing else.
std::optional<double> numberOf(const QString &text);
// The number that the text of a value held as a number reads as, without
// writing the text: a whole number exactly, a real as its 15 digits;
// nullopt for any other value.
std::optional<double> numberOfValue(const QVariant &value);
// Optional sign and digits only, of a magnitude up to integerLimit: what a
// 32-bit integer holds with either sign, so that every integer argument
// converts to int and can be negated.
constexpr double integerLimit = 2147483647;
std::optional<double> integerOf(const QString &text);

// The text without the blanks and control characters at either end.
QString trimBlanks(const QString &text);

// Whether a field holds numbers (integers, floats, currency, decimals).
bool isNumericField(const db::Field &field);
// The value of a numeric field as a number (0 for null), read without the
// general conversion for the types numbers are held in.
double numberInField(const db::Field &field);
double numberInField(const db::Field &field, const QVariant &value);

// A text read as a Boolean: "True"/"False" in any letter case, or a number
// (0 is false). Anything else throws the conversion error.
bool booleanOf(const QString &text);
QString booleanText(bool value);

// Results that have no finite value (logarithm of 0, square root of -1,
// overflow) throw the platform's floating-point error; otherwise the value
// as it is once it has travelled as its text, rounded to 15 significant
// digits (numbers are written so), without writing the text.
double checkedNumber(double value);

// The functions of one category each: false when the name is not one of
// theirs, else the result text (pushed, a number as a number, by the
// mathematical functions). Arguments have passed their checks.
bool mathFunction(const QString &name, const FunctionArguments &arguments, TNewStack &values);
bool textFunction(const QString &name, const FunctionArguments &arguments, QString &result);
bool dateFunction(const QString &name, const FunctionArguments &arguments, QString &result);
bool otherFunction(const QString &name, const QStringList &listItems, const FunctionArguments &arguments,
                   QString &result);

// The check a function's arguments must pass, by lower-case name; null for
// a function without one.
struct ArgumentRule;
const ArgumentRule *argumentRuleOf(const QString &name);

// A function whose result is a number, by lower-case name; null for the
// other names.
using NumberFunction = double (*)(const FunctionArguments &);
NumberFunction numberFunctionOf(const QString &name);

// What CheckFunctionArguments looks up by a function's name.
struct Call {
    bool listFunction = false; // TableFor, FieldTableFor: a bracketed list
    int count = 0;
    const ArgumentRule *rule = nullptr;
};
// CheckFunctionArguments with what it looks up given.
bool checkArguments(TNewStack &valueStack, const QString &name, const Call &call, QString &errorText,
                    QStringList &listItems, FunctionArguments &arguments);

// What a token of a postfix sequence does when it is evaluated.
struct Step {
    enum class Kind { Operand, Number, Arithmetic, LogicOrComparison, Function };
    Kind kind = Kind::Operand;
    double number = 0;                // of Number: written as the stack writes it
    QChar operation;                  // of Arithmetic: + - * /
    // Of Function: its argument count (none when it cannot be evaluated),
    // its call, and its number function if it has one.
    std::optional<int> argumentCount;
    Call call;
    NumberFunction numberFunction = nullptr;
};
// The steps of the postfix sequence, one per token; made once and kept with
// the stack while it holds the same tokens.
const std::vector<Step> &stepsOf(const TNewStack &postfix);

// Whether the arguments on top of the value stack, separated by commas, are
// as many as the count; no count fails, a count of 0 passes.
bool argumentsFit(const TNewStack &valueStack, std::optional<int> count);

// A literal's text without its enclosing double quotes; any other text as it is.
QString literalText(const QString &text);

// A number argument that has passed its check.
double numberArgument(const FunctionArguments &arguments, int k);

[[noreturn]] void throwDivisionByZero();
[[noreturn]] void throwNotADate(const QString &text);

} // namespace TransExpression::Internal
