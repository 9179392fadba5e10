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
    if (values.Count() < 2)
        return false;
    bool rightIsNull = false;
    // The right operand lies on top.
    const auto operand = [&](bool right) -> std::optional<double> {
        double result = 0;
        if (values.PopNumber(result))
            return result;
        QString text;
        values.Pop(text);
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
        return numberInField(*field, value);
    };
    const std::optional<double> right = operand(true);
    const std::optional<double> left = operand(false);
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
    return values.PushNumber(checkedNumber(result));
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
    // Numbers the evaluator pushed never get here as text (see takeOperand).
    if (const std::optional<double> number = numberOf(text)) {
        seen.numeric = true;
        seen.number = *number;
        seen.text = text;
    } else if (const db::Field *field = referencedField(text)) {
        if (isNumericField(*field)) {
            seen.numeric = true;
            seen.number = numberInField(*field);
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

// The top of the value stack taken off and looked at; a number pushed as
// one is taken as it is, without its text.
Operand takeOperand(TNewStack &values)
{
    Operand seen;
    if (values.PopNumber(seen.number)) {
        seen.numeric = true;
        return seen;
    }
    QString text;
    values.Pop(text);
    return look(text);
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
        if (values.Count() < 1)
            return false;
        const Operand operand = takeOperand(values);
        return values.Push(booleanText(!truthOf(operand, operand.numeric)));
    }
    if (values.Count() < 2)
        return false;
    const Operand right = takeOperand(values);
    const Operand left = takeOperand(values);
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

// A call of the function named by the token: CheckArgumentCount,
// CheckFunctionArguments and EvaluateFunction with what they look up by the
// name looked up once, by the step.
bool applyFunction(TNewStack &values, const QString &name, const Step &step, QString &errorText)
{
    const Call &call = step.call;
    // A call that closed inside a TableFor list comes after the list's "]":
    // it takes its arguments from below it, and the "]" goes back on top.
    QString closing;
    const bool liftedBracket = !call.listFunction && values.Count() > 0 && values.Holds(values.Count(), u']');
    if (liftedBracket)
        values.Pop(closing);
    if (!call.listFunction && !argumentsFit(values, step.argumentCount))
        return false;
    QStringList listItems;
    FunctionArguments arguments;
    if (!checkArguments(values, name, call, errorText, listItems, arguments))
        return false;
    if (step.numberFunction)
        values.PushNumber(checkedNumber(step.numberFunction(arguments)));
    else
        EvaluateFunction(values, name, call.count, listItems, arguments);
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
        return text::numberText(numberInField(*field));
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
    const std::vector<Step> &steps = stepsOf(postfixStack);
    for (int i = 1; i <= postfixStack.Count(); ++i) {
        const QString &token = postfixStack.Item(i);
        const Step &step = steps[size_t(i - 1)];
        bool applied = true;
        switch (step.kind) {
        case Step::Kind::Operand: applied = valueStack.Push(token); break;
        case Step::Kind::Number: applied = valueStack.PushNumber(step.number); break;
        case Step::Kind::Arithmetic: applied = applyArithmetic(valueStack, step.operation); break;
        case Step::Kind::LogicOrComparison: applied = applyLogicOrComparison(valueStack, token); break;
        case Step::Kind::Function: applied = applyFunction(valueStack, token, step, errorText); break;
        }
        if (!applied)
            return false;
    }
    const bool number = valueStack.Count() > 0 && valueStack.HoldsNumber(valueStack.Count());
    QString last;
    if (valueStack.Pop(last) && valueStack.Count() > 0)
        return false;
    result = number ? last : finalValue(last);
    TableDataSet = nullptr;
    FieldTableDataSet = nullptr;
    return true;
}

} // namespace TransExpression
