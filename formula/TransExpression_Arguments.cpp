// Taking a function's arguments off the value stack and checking them
// before the function runs; each check has the message the user sees.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"

#include <QHash>
#include <cmath>

namespace TransExpression {

namespace {

// Each kind is one case of the switch in failedCheck. That switch has no default and starts from a
// pass, so a kind added here without a case there lets all arguments through.
enum class Check {
    Numeric,           // every argument is numeric
    Integer,           // the argument is a whole number
    NumericThenInteger,
    FirstNotEmpty,
    FirstNotEmptyThenTwoIntegers, // copy: the text, then its place and length
    FirstTwoNotEmpty,
    AllNotEmpty,
    BracedTableThenFirstTwoNotEmpty,
};

} // namespace

// The messages point at string literals, so a rule owns nothing, and a QString is made only when a
// check fails. A rule whose check is FirstNotEmptyThenTwoIntegers or
// BracedTableThenFirstTwoNotEmpty must give firstMessage, because failedCheck returns it without
// testing for null.
struct Internal::ArgumentRule {
    Check check;
    const char16_t *message;
    // Where a rule checks two things, the message of the first: the form of
    // the table name, the copied text.
    const char16_t *firstMessage = nullptr;
};

namespace {

using namespace Internal;
using Rule = ArgumentRule;

// Keys are lower case and are matched exactly, so a name must be lowered before it is looked up. A
// function without an entry, such as pi, is checked for its argument count alone.
const QHash<QString, Rule> &rules()
{
    // Built on the first call and never changed afterwards. argumentRuleOf hands out pointers to
    // the entries, and inserting or removing one later could leave those pointers dangling.
    static const QHash<QString, Rule> table = {
        {QStringLiteral("arccos"), {Check::Numeric, u"函数ArcCos参数错误"}},
        {QStringLiteral("arcsin"), {Check::Numeric, u"函数ArcSin参数错误"}},
        {QStringLiteral("arctan"), {Check::Numeric, u"函数ArcTan参数错误"}},
        {QStringLiteral("cnumber"), {Check::Numeric, u"函数CNumber参数错误"}},
        {QStringLiteral("cos"), {Check::Numeric, u"函数Cos参数错误"}},
        {QStringLiteral("degtorad"), {Check::Numeric, u"函数DegtoRad参数错误"}},
        {QStringLiteral("exp"), {Check::Numeric, u"函数Exp参数错误"}},
        {QStringLiteral("int"), {Check::Numeric, u"函数Int参数错误"}},
        {QStringLiteral("ln"), {Check::Numeric, u"函数Ln参数错误"}},
        {QStringLiteral("log10"), {Check::Numeric, u"函数Log10参数错误"}},
        {QStringLiteral("radtodeg"), {Check::Numeric, u"函数RadtoDeg参数错误"}},
        {QStringLiteral("round"), {Check::Numeric, u"函数Round参数错误"}},
        {QStringLiteral("smalltobig"), {Check::Numeric, u"函数SmalltoBig参数错误"}},
        {QStringLiteral("sin"), {Check::Numeric, u"函数Sin参数错误"}},
        {QStringLiteral("sqr"), {Check::Numeric, u"函数Sqr参数错误"}},
        {QStringLiteral("sqrt"), {Check::Numeric, u"函数Sqrt参数错误"}},
        {QStringLiteral("tan"), {Check::Numeric, u"函数Tan参数错误"}},
        {QStringLiteral("odd"), {Check::Integer, u"函数Odd参数错误"}},
        {QStringLiteral("arctan2"), {Check::Numeric, u"函数ArcTan2参数错误"}},
        {QStringLiteral("max"), {Check::Numeric, u"函数Max参数错误"}},
        {QStringLiteral("min"), {Check::Numeric, u"函数Min参数错误"}},
        {QStringLiteral("roundex"), {Check::NumericThenInteger, u"函数RoundEx参数错误"}},
        {QStringLiteral("dayof"), {Check::FirstNotEmpty, u"函数DayOf参数值不可为空"}},
        {QStringLiteral("datetostr"), {Check::FirstNotEmpty, u"函数DatatoStr参数值不可为空"}},
        {QStringLiteral("getbirthday"), {Check::FirstNotEmpty, u"函数GetBirthday参数值不可为空"}},
        {QStringLiteral("getsex"), {Check::FirstNotEmpty, u"函数GetSex参数值不可为空"}},
        {QStringLiteral("length"), {Check::FirstNotEmpty, u"函数Length参数值不可为空"}},
        {QStringLiteral("lowercase"), {Check::FirstNotEmpty, u"函数LowerCase参数值不可为空"}},
        {QStringLiteral("monthof"), {Check::FirstNotEmpty, u"函数MonthOf参数值不可为空"}},
        {QStringLiteral("strtodate"), {Check::FirstNotEmpty, u"函数StrtoDate参数值不可为空"}},
        {QStringLiteral("trim"), {Check::FirstNotEmpty, u"函数Trim参数值不可为空"}},
        {QStringLiteral("uppercase"), {Check::FirstNotEmpty, u"函数UpperCase参数值不可为空"}},
        {QStringLiteral("yearof"), {Check::FirstNotEmpty, u"函数Year参数值不可为空"}},
        {QStringLiteral("copy"), {Check::FirstNotEmptyThenTwoIntegers, u"函数Copy参数错误", u"函数Copy参数值不可为空"}},
        {QStringLiteral("iif"), {Check::FirstNotEmpty, u"函数IIF参数值不可为空!"}},
        {QStringLiteral("pos"), {Check::AllNotEmpty, u"函数Pos参数值不可为空"}},
        {QStringLiteral("cellintable2"), {Check::FirstTwoNotEmpty, u"函数cellintable2参数值不可为空"}},
        {QStringLiteral("cellintable"), {Check::AllNotEmpty, u"函数cellintable参数值不可为空"}},
        {QStringLiteral("totalformemotable"),
         {Check::BracedTableThenFirstTwoNotEmpty, u"函数TotalForMemoTable参数值不可为空!",
          u"函数TotalForMemoTable数据库表名格式不正确!"}},
        {QStringLiteral("cellinfieldtable2"),
         {Check::BracedTableThenFirstTwoNotEmpty, u"函数cellinfieldtable2参数值不可为空!",
          u"函数cellinfieldtable2数据库表名格式不正确!"}},
        {QStringLiteral("cellinfieldtable"),
         {Check::BracedTableThenFirstTwoNotEmpty, u"函数cellinfieldtable参数值不可为空!",
          u"函数cellinfieldtable数据库表名格式不正确!"}},
    };
    return table;
}

// Empty means empty as written, before any field is read.
bool noneEmpty(const FunctionArguments &arguments, int count)
{
    // Arguments beyond those taken are not reported as empty here; checkArguments has already
    // refused a call that has too few.
    for (int i = 0; i < count && i < arguments.size(); ++i)
        if (arguments.isEmptyText(i))
            return false;
    return true;
}

// A number that passes is kept with the argument for the function to use.
bool isNumeric(FunctionArguments &arguments, int k, bool integer)
{
    int code = 0;
    const double number = NumericArgument(arguments, k, integer, code);
    // A field that is null passes with code 0, so the number kept for it is 0.
    if (code == 0)
        arguments.keepNumber(k, number);
    return code == 0;
}

// The failing rule's message, or nothing when the arguments pass.
std::optional<QString> failedCheck(const Rule &rule, FunctionArguments &arguments)
{
    bool passed = true;
    switch (rule.check) {
    case Check::Numeric:
        // After the first argument that fails, the && keeps the remaining ones from being read.
        for (int k = 0; k < arguments.size(); ++k)
            passed = passed && isNumeric(arguments, k, false);
        break;
    case Check::Integer: passed = isNumeric(arguments, 0, true); break;
    // With 2.5 and 1 both tests pass; with 2.5 and the text 1.5 the second fails, since a whole
    // number is asked for there.
    case Check::NumericThenInteger: passed = isNumeric(arguments, 0, false) && isNumeric(arguments, 1, true); break;
    case Check::FirstNotEmpty: passed = noneEmpty(arguments, 1); break;
    case Check::FirstNotEmptyThenTwoIntegers:
        // Tested ahead of the two integers, so an empty text gets its own message even when the
        // place or length is wrong too.
        if (!noneEmpty(arguments, 1))
            return QString::fromUtf16(rule.firstMessage);
        passed = isNumeric(arguments, 1, true) && isNumeric(arguments, 2, true);
        break;
    case Check::FirstTwoNotEmpty: passed = noneEmpty(arguments, 2); break;
    case Check::AllNotEmpty: passed = noneEmpty(arguments, arguments.size()); break;
    case Check::BracedTableThenFirstTwoNotEmpty: {
        const QString &table = arguments.value(0);
        // Only the outer braces are looked at: {a} passes and a is refused with the form message.
        // An empty name is let through here so that noneEmpty below refuses it with the message
        // about empty values.
        if (!table.isEmpty() && !(table.startsWith(u'{') && table.endsWith(u'}')))
            return QString::fromUtf16(rule.firstMessage);
        passed = noneEmpty(arguments, 2);
        break;
    }
    }
    if (passed)
        return std::nullopt;
    return QString::fromUtf16(rule.message);
}

// The list of TableFor and FieldTableFor: the values between "[" and "]",
// without the commas between them.
void takeList(TNewStack &values, QStringList &items)
{
    QString value;
    // Positions on the stack count from 1, so Count() is the top. Without a closing bracket there,
    // nothing is taken and the list stays empty, which failedListCheck then refuses.
    if (values.Count() == 0 || !values.Holds(values.Count(), u']'))
        return;
    values.Pop(value);
    // Values come off last first, so prepending restores the written order: from [ a , = , b ] the
    // pops give b, = and a, and the list becomes a, =, b. The loop also takes the opening bracket,
    // or ends when the stack runs out.
    while (values.Pop(value) && value != u"[")
        if (value != u",")
            items.prepend(value);
    // The list's own opening bracket is already gone; this takes one more if it lies directly
    // beneath.
    if (values.Count() > 0 && values.Holds(values.Count(), u'['))
        values.Pop(value);
}

// Items come in groups of three with the comparator in the middle. Six items make two groups, with
// comparators at indexes 1 and 4; five are refused because 5 % 3 is 2. The empty list needs its
// own test, since 0 % 3 is 0.
std::optional<QString> failedListCheck(const QString &name, const QStringList &items)
{
    const QString shown = name == u"tablefor" ? QStringLiteral("TableFor") : QStringLiteral("FieldTableFor");
    if (items.isEmpty() || items.size() % 3 != 0)
        return QStringLiteral("函数") + shown + QStringLiteral("没有足够的参数");
    for (qsizetype i = 1; i < items.size(); i += 3)
        if (items[i].isEmpty())
            return QStringLiteral("函数") + shown + QStringLiteral("缺少相应的比较符");
    return std::nullopt;
}

} // namespace

const ArgumentRule *Internal::argumentRuleOf(const QString &name)
{
    const auto rule = rules().constFind(name);
    return rule == rules().constEnd() ? nullptr : &*rule;
}

// Finds the list flag and the rule by name, then leaves the work to checkArguments, which a caller
// that already holds a Call can use directly. For the two list functions the count is not used.
bool CheckFunctionArguments(TNewStack &valueStack, const QString &name, int count, QString &errorText,
                            QStringList &listItems, FunctionArguments &arguments)
{
    const bool listFunction = name == u"tablefor" || name == u"fieldtablefor";
    return checkArguments(valueStack, name, {listFunction, count, argumentRuleOf(name)}, errorText, listItems,
                          arguments);
}

bool Internal::checkArguments(TNewStack &valueStack, const QString &name, const Call &call, QString &errorText,
                              QStringList &listItems, FunctionArguments &arguments)
{
    // Both outputs are emptied first, because the size of arguments is compared with the count
    // below and leftovers from an earlier call would distort it.
    listItems.clear();
    arguments.clear();
    const int count = call.count;
    std::optional<QString> failure;
    if (call.listFunction) {
        takeList(valueStack, listItems);
        failure = failedListCheck(name, listItems);
    } else {
        // value , value , value: the last argument lies on top.
        QString comma;
        // With a , b , c on the stack and a count of 3, this takes c, a comma, b, a comma and a. A
        // count of 0 takes nothing.
        for (int k = count; k >= 1 && arguments.takeFrom(valueStack); --k) {
            if (k > 1 && (valueStack.Count() == 0 || !valueStack.Holds(valueStack.Count(), u',')))
                break;
            // No comma is removed beneath the first argument: one lying there belongs to an
            // enclosing call, as in max(1, round(2.5)).
            if (k > 1)
                valueStack.Pop(comma);
        }
        // A missing comma or an exhausted stack ends the loop early and shows up here as a short
        // count. This must come before the rule, whose checks read arguments by fixed index.
        if (arguments.size() < count)
            failure = QStringLiteral("函数") + name + QStringLiteral("没有足够的参数");
        else if (call.rule)
            failure = failedCheck(*call.rule, arguments);
    }
    if (!failure)
        return true;
    // The arguments are already off the stack at this point and are not put back. On success
    // errorText is left as it was.
    errorText = *failure;
    return false;
}

// Tries the cheapest source first: a number already held with the argument, then a field's value
// held as a number, and last the text.
double NumericArgument(const FunctionArguments &arguments, int k, bool integer, int &code)
{
    std::optional<double> number = arguments.number(k);
    bool readFromText = false;
    if (!number) {
        const QString &argument = arguments.value(k);
        const db::Field *field = fieldOfOperand(argument);
        const db::Value value = field ? field->value() : db::Value();
        // Null counts as 0 even when a whole number is asked for, and is settled before the text
        // is tried.
        if (field && db::isNull(value)) {
            code = 0;
            return 0;
        }
        number = field ? numberOfValue(value) : std::nullopt;
        if (!number) {
            // A literal without its quotes, a field's value as its text.
            const QString resolved = field ? db::valueText(value) : literalText(argument);
            // As text, 2.0 is refused as an integer because integerOf takes only a sign and
            // digits, while a value held as the number 2.0 passes the test below.
            number = integer ? integerOf(resolved) : numberOf(resolved);
            readFromText = true;
        }
    }
    // The text of a number holds digits alone exactly when it is whole (and
    // within the integer range, far below any exponent).
    if (number && integer && !readFromText && !(std::trunc(*number) == *number && std::fabs(*number) <= integerLimit))
        number.reset();
    // A failed reading also returns 0, so the caller must look at code to tell it from a real 0.
    code = number ? 0 : 1;
    return number.value_or(0);
}

} // namespace TransExpression
