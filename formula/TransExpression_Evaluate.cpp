// The evaluator: runs a postfix sequence on the current row.
//
// Arithmetic takes numbers and numeric fields only (a null field counts as
// 0, and as 1 on the right of "/", so a missing divisor leaves the value
// alone); "+" never joins texts, and a literal is no number to it.
// Comparisons are numeric when one side is numeric, else they compare the
// GBK bytes of the texts themselves: a field's value, a literal's text
// inside its quotes, a result as it is. So the same text is equal whether it
// comes from a field, a literal or a function, the empty literal ""
// included. "and" and "or" read their right operand only when the left one
// does not decide. The formula's value is a literal's text without its
// quotes, a field's value for a reference, any other text as it is.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldValue.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

namespace TransExpression {

namespace {

using namespace Internal;

// The field a reference on the value stack stands for, from the table or
// the field-table data set; null for any other text.
const db::Field *referencedField(const QString &text)
{
    if (const db::Field *field = ReferencedTableField(text))
        return field;
    return ReferencedMemoField(text);
}

bool applyArithmetic(TNewStack &values, QChar operation)
{
    QString rightText;
    QString leftText;
    if (values.Count() < 2)
        return false;
    values.Pop(rightText);
    values.Pop(leftText);
    bool rightIsNull = false;
    const auto operand = [&](const QString &text, bool right) -> std::optional<double> {
        if (const std::optional<double> number = numberOf(text))
            return number;
        const db::Field *field = referencedField(text);
        if (!field || !isNumericField(*field))
            return std::nullopt;
        const db::Value value = field->value();
        if (db::isNull(value)) {
            rightIsNull = right;
            return right && operation == u'/' ? 1.0 : 0.0;
        }
        return db::valueAsFloat(value, field->name());
    };
    const std::optional<double> right = operand(rightText, true);
    const std::optional<double> left = operand(leftText, false);
    if (!left || !right)
        return false;
    double result = 0;
    switch (operation.unicode()) {
    case u'+': result = *left + *right; break;
    case u'-': result = *left - *right; break;
    case u'*': result = *left * *right; break;
    default:
        if (*right == 0 && !rightIsNull)
            throwDivisionByZero();
        result = *left / *right;
    }
    return values.Push(checkedNumberText(result));
}

// An operand as comparisons and the logical operators see it: text is the
// form the numeric and logical readings take (a text field's value in
// single quotes), plain the text a text comparison compares.
struct Operand {
    bool numeric = false;
    double number = 0;
    QString text;
    QString plain;
    bool logicalField = false; // a logical field, read as its Boolean
    bool truth = false;
};

Operand look(const QString &text)
{
    Operand seen;
    if (const std::optional<double> number = numberOf(text)) {
        seen.numeric = true;
        seen.number = *number;
        seen.text = text;
    } else if (const db::Field *field = referencedField(text)) {
        if (isNumericField(*field)) {
            seen.numeric = true;
            seen.number = field->asFloat();
            seen.text = text::numberText(seen.number);
        } else {
            seen.plain = db::valueText(field->value());
            seen.text = u'\'' + seen.plain + u'\'';
            seen.logicalField = db::categoryOf(field->kind()) == db::FieldCategory::Logical;
            seen.truth = seen.logicalField && field->asBoolean();
        }
    } else {
        seen.text = seen.plain = literalText(text);
    }
    return seen;
}

// In a numeric comparison a text counts as the number its leading digits
// spell ("12kg" as 12), and as 0 when it does not begin with a digit.
double numberForComparison(const Operand &operand)
{
    if (operand.numeric)
        return operand.number;
    const QString &text = operand.text;
    if (text.isEmpty() || text.front() < u'0' || text.front() > u'9')
        return 0;
    for (qsizetype length = text.size(); length > 0; --length)
        if (const std::optional<double> number = numberOf(text.left(length)))
            return *number;
    return 0;
}

bool compare(const QString &operation, const Operand &left, const Operand &right)
{
    int order = 0;
    if (left.numeric || right.numeric) {
        const double l = numberForComparison(left);
        const double r = numberForComparison(right);
        order = l < r ? -1 : (l > r ? 1 : 0);
    } else {
        order = text::compareGbk(left.plain, right.plain);
    }
    if (operation == u"=")
        return order == 0;
    if (operation == u"<>")
        return order != 0;
    if (operation == u"<")
        return order < 0;
    if (operation == u">")
        return order > 0;
    if (operation == u"<=")
        return order <= 0;
    return order >= 0;
}

bool truthOf(const Operand &operand, bool numericPath)
{
    if (operand.logicalField)
        return operand.truth;
    if (numericPath)
        return numberForComparison(operand) != 0;
    return booleanOf(operand.text);
}

bool applyLogicOrComparison(TNewStack &values, const QString &operation)
{
    if (operation == u"not") {
        QString only;
        if (!values.Pop(only))
            return false;
        const Operand operand = look(only);
        return values.Push(booleanText(!truthOf(operand, operand.numeric)));
    }
    QString rightText;
    QString leftText;
    if (values.Count() < 2)
        return false;
    values.Pop(rightText);
    values.Pop(leftText);
    const Operand left = look(leftText);
    const Operand right = look(rightText);
    bool result = false;
    if (operation == u"and" || operation == u"or") {
        const bool numericPath = left.numeric || right.numeric;
        const bool leftTruth = truthOf(left, numericPath);
        const bool decided = operation == u"and" ? !leftTruth : leftTruth;
        result = decided ? leftTruth : truthOf(right, numericPath);
    } else {
        result = compare(operation, left, right);
    }
    return values.Push(booleanText(result));
}

bool isLogicOrComparison(const QString &token)
{
    // Most tokens are operands: the first character rules them out cheaply.
    const char16_t first = token.isEmpty() ? 0 : token.front().unicode();
    if (first != u'=' && first != u'<' && first != u'>' && first != u'n' && first != u'a' && first != u'o')
        return false;
    return token == u"=" || token == u"<>" || token == u"<" || token == u">" || token == u"<=" || token == u">=" ||
           token == u"not" || token == u"and" || token == u"or";
}

bool applyFunction(TNewStack &values, const QString &name, QString &errorText)
{
    const bool listFunction = name == u"tablefor" || name == u"fieldtablefor";
    // A call that closed inside a TableFor list comes after the list's "]":
    // it takes its arguments from below it, and the "]" goes back on top.
    QString closing;
    const bool liftedBracket = !listFunction && values.Count() > 0 && values.Item(values.Count()) == u"]";
    if (liftedBracket)
        values.Pop(closing);
    if (!CheckArgumentCount(values, name))
        return false;
    QStringList listItems;
    QStringList arguments;
    const int count = FunctionArgumentCount(name).value_or(0);
    if (!CheckFunctionArguments(values, name, count, errorText, listItems, arguments))
        return false;
    EvaluateFunction(values, name, count, listItems, arguments);
    return !liftedBracket || values.Push(closing);
}

// The formula's value as the target receives it: a reference gives its
// field's value (a number text for numeric fields, 0 when null).
QString finalValue(const QString &text)
{
    const db::Field *field = numberOf(text) ? nullptr : referencedField(text);
    if (!field)
        return literalText(text);
    if (isNumericField(*field))
        return text::numberText(field->asFloat());
    return db::valueText(field->value());
}

} // namespace

bool EvaluateExpression(TNewStack &valueStack, const TNewStack &, const TNewStack &postfixStack,
                        QString &errorText, db::Value &result, db::DataSet *fieldTableDataSet,
                        db::DataSet *tableDataSet)
{
    TableDataSet = tableDataSet;
    FieldTableDataSet = fieldTableDataSet;
    valueStack.Clear();
    result = qint64(0);
    for (int i = 1; i <= postfixStack.Count(); ++i) {
        const QString &token = postfixStack.Item(i);
        bool applied = true;
        const char16_t first = token.size() == 1 ? token.front().unicode() : 0;
        if (first == u'+' || first == u'-' || first == u'*' || first == u'/')
            applied = applyArithmetic(valueStack, token.front());
        else if (!IsFunctionName(token))
            applied = isLogicOrComparison(token) ? applyLogicOrComparison(valueStack, token) : valueStack.Push(token);
        else
            applied = applyFunction(valueStack, token, errorText);
        if (!applied)
            return false;
    }
    QString last;
    if (valueStack.Pop(last) && valueStack.Count() > 0)
        return false;
    result = finalValue(last);
    TableDataSet = nullptr;
    FieldTableDataSet = nullptr;
    return true;
}

} // namespace TransExpression
