// The evaluator's reading of a postfix sequence: what each token does, with
// the argument count of each function looked up. A compiled formula is
// evaluated row after row, so the reading is made at its first evaluation
// and kept with the postfix stack, which drops it if the sequence changes.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/text/NumberText.h"

#include <typeinfo>

namespace TransExpression::Internal {

namespace {

bool isLogicOrComparison(const QString &token)
{
    return token == u"=" || token == u"<>" || token == u"<" || token == u">" || token == u"<=" || token == u">=" ||
           token == u"not" || token == u"and" || token == u"or";
}

Step stepFor(const QString &token)
{
    Step step;
    // A number written as the stack writes numbers goes on it as a number:
    // it reads the same as text, and as a number it needs no reading.
    const std::optional<double> number = numberOf(token);
    if (number && text::numberText(*number) == token) {
        step.kind = Step::Kind::Number;
        step.number = *number;
    } else if (token.size() == 1 && QStringView(u"+-*/").contains(token.front())) {
        step.kind = Step::Kind::Arithmetic;
        step.operation = token.front();
    } else if (IsFunctionName(token)) {
        step.kind = Step::Kind::Function;
        step.argumentCount = FunctionArgumentCount(token);
        step.call = {token == u"tablefor" || token == u"fieldtablefor", step.argumentCount.value_or(0),
                     argumentRuleOf(token)};
        step.numberFunction = numberFunctionOf(token);
    } else if (isLogicOrComparison(token)) {
        step.kind = Step::Kind::LogicOrComparison;
    }
    return step;
}

struct Steps : TNewStack::Derived {
    std::vector<Step> steps;
};

} // namespace

const std::vector<Step> &stepsOf(const TNewStack &postfix)
{
    // Asked on every evaluation: a type compare, not a cast that searches.
    const TNewStack::Derived *kept = postfix.Kept();
    if (kept && typeid(*kept) == typeid(Steps))
        return static_cast<const Steps *>(kept)->steps;
    auto made = std::make_shared<Steps>();
    made->steps.reserve(size_t(postfix.Count()));
    for (int i = 1; i <= postfix.Count(); ++i)
        made->steps.push_back(stepFor(postfix.Item(i)));
    const std::vector<Step> &steps = made->steps;
    postfix.Keep(std::move(made));
    return steps;
}

} // namespace TransExpression::Internal
