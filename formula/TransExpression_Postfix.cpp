// Conversion of the token sequence into postfix order, and ParseExpression,
// which compiles a formula in one call.
//
// Precedence, highest first: function names and "not"; "and" and "or";
// "*" "/"; "+" "-"; the comparisons. So "and" and "or" bind tighter than
// arithmetic and comparisons: a > 1 and b < 2 reads a > (1 and b) < 2.
// Binary operators associate to the left. Argument commas stay in the
// postfix sequence; a function name follows its arguments. Inside a
// TableFor list ("bracket mode") the logical operators and comparisons are
// written out where they stand.
//
// A minus with nothing on its left (at the start, after "(", ",", "[" or
// another operator) negates the operand after it and binds tighter than any
// operator: before a number it makes a negative number (max(a,-1) gives
// a , -1 max), before anything else it subtracts from 0 (-a*b gives
// 0 a - b *), so the evaluator needs no operator of its own for it.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

namespace TransExpression {

namespace {

const QString bottomMarker = QStringLiteral("#");
// A negation waiting on the operator stack for its operand; it goes out as
// the "-" that subtracts the operand from the 0 already written.
const QString negationMarker = QStringLiteral("negate");

bool isComparison(const QString &token)
{
    return token == u"=" || token == u"<>" || token == u"<" || token == u">" || token == u"<=" || token == u">=";
}

bool isLogical(const QString &token) { return token == u"not" || token == u"and" || token == u"or"; }

bool isOperatorToken(const QString &token)
{
    return (!token.isEmpty() && QStringView(u"()*+,-/<=>").contains(token.front())) || isLogical(token);
}

// 1 binds tightest; 0 for what stops the popping ("(" and the bottom marker).
int level(const QString &token)
{
    if (token == u"not" || token == negationMarker || IsFunctionName(token))
        return 1;
    if (token == u"and" || token == u"or")
        return 2;
    if (token == u"*" || token == u"/")
        return 3;
    if (token == u"+" || token == u"-")
        return 4;
    if (isComparison(token))
        return 5;
    return 0;
}

class Conversion {
public:
    Conversion(TNewStack &operators, TNewStack &output) : operators(operators), output(output) {}

    bool failed = false;

    const QString &top() const { return operators.Item(operators.Count()); }
    void out(const QString &token) { failed = !output.Push(token) || failed; }
    void push(const QString &token) { failed = !operators.Push(token) || failed; }
    void moveTopOut()
    {
        QString token;
        operators.Pop(token);
        out(token == negationMarker ? QStringLiteral("-") : token);
    }

    // An operand, or a group just closed, completes the negations before it.
    void completeNegations()
    {
        while (top() == negationMarker)
            moveTopOut();
    }
    void operand(const QString &token)
    {
        out(token);
        completeNegations();
    }

    // Moves out every entry that binds at least as tightly as the token.
    void popForOperator(const QString &token)
    {
        const int own = level(token);
        while (level(top()) != 0 && level(top()) <= own)
            moveTopOut();
    }

    void popToOpening()
    {
        while (top() != u"(" && top() != bottomMarker)
            moveTopOut();
    }

private:
    TNewStack &operators;
    TNewStack &output;
};

bool isNegation(const TNewStack &tokens, int index)
{
    if (tokens.Item(index) != u"-")
        return false;
    if (index == 1)
        return true;
    const QString &previous = tokens.Item(index - 1);
    return previous == u"[" || (isOperatorToken(previous) && previous != u")");
}

} // namespace

bool InfixToPostfix(TNewStack &operatorStack, const TNewStack &tokenStack, TNewStack &postfixStack)
{
    Conversion conversion(operatorStack, postfixStack);
    conversion.push(bottomMarker);
    bool bracketMode = false;
    int opened = 0;
    int closed = 0;
    for (int i = 1; i <= tokenStack.Count(); ++i) {
        const QString &token = tokenStack.Item(i);
        if (isNegation(tokenStack, i)) {
            if (i < tokenStack.Count() && Internal::numberOf(tokenStack.Item(i + 1))) {
                conversion.operand(u'-' + tokenStack.Item(++i));
            } else {
                conversion.out(QStringLiteral("0"));
                conversion.push(negationMarker);
            }
        } else if (Internal::numberOf(token)) {
            conversion.operand(token);
        } else if (isOperatorToken(token)) {
            if (token == u",") {
                if (!bracketMode)
                    conversion.popToOpening();
                else if (IsFunctionName(conversion.top()))
                    conversion.moveTopOut();
                conversion.out(token);
            } else if (token == u"(") {
                conversion.push(token);
            } else if (token == u")") {
                conversion.popToOpening();
                if (conversion.top() != u"(")
                    return false;
                QString opening;
                operatorStack.Pop(opening);
                conversion.completeNegations();
            } else if (bracketMode && isLogical(token)) {
                conversion.out(token);
            } else if (bracketMode && isComparison(token)) {
                // A call that just closed inside the list goes out with the
                // operand after the comparison, so the comparison takes both.
                if (IsFunctionName(conversion.top())) {
                    conversion.moveTopOut();
                    if (i < tokenStack.Count())
                        conversion.out(tokenStack.Item(++i));
                }
                conversion.out(token);
            } else {
                conversion.popForOperator(token);
                conversion.push(token);
            }
        } else if (IsFunctionName(token)) {
            conversion.push(token);
        } else if (token == u"[") {
            conversion.out(token);
            ++opened;
            bracketMode = true;
        } else if (token == u"]") {
            conversion.out(token);
            ++closed;
            bracketMode = opened > closed;
        } else {
            conversion.operand(token);
        }
        if (conversion.failed)
            return false;
    }
    while (conversion.top() != bottomMarker)
        conversion.moveTopOut();
    return !conversion.failed;
}

void ParseExpression(db::DataSet *, const QString &text, std::unique_ptr<TNewStack> &operatorStack,
                     QString &errorText, std::unique_ptr<TNewStack> &postfixStack,
                     std::unique_ptr<TNewStack> &tokenStack)
{
    operatorStack = std::make_unique<TNewStack>();
    postfixStack = std::make_unique<TNewStack>();
    tokenStack = std::make_unique<TNewStack>();
    operatorStack->Clear();
    postfixStack->Clear();
    tokenStack->Clear();
    // A formula too long for the stacks is refused whole rather than cut.
    const bool accepted = TokenizeExpression(*tokenStack, text) && CheckTokenSequence(*tokenStack) &&
                          InfixToPostfix(*operatorStack, *tokenStack, *postfixStack);
    errorText = accepted ? QString() : QStringLiteral("语法错误");
}

} // namespace TransExpression
