// The adjacency check: which tokens may not follow which. It looks only at
// neighbours (and, for the list functions, at the balance of "[" and "]");
// the first and last tokens and the balance of parentheses are not checked.
#include "formula/TransExpression.h"

namespace TransExpression {

namespace {

bool startsWithOneOf(const QString &token, const char16_t *characters)
{
    return !token.isEmpty() && QStringView(characters).contains(token.front());
}

bool isListFunction(const QString &token) { return token == u"tablefor" || token == u"fieldtablefor"; }

// A minus after a comma opens a negative argument, which is allowed when a
// function call is under way: two more tokens follow and a function name
// stands somewhere up to the token after the minus.
bool minusOpensArgument(const TNewStack &tokens, int minusIndex)
{
    if (minusIndex + 2 > tokens.Count())
        return false;
    for (int i = 1; i <= minusIndex + 1; ++i)
        if (IsFunctionName(tokens.Item(i)))
            return true;
    return false;
}

bool mayFollow(const TNewStack &tokens, int index, bool bracketsBalance)
{
    const QString &previous = tokens.Item(index - 1);
    const QString &current = tokens.Item(index);
    if (startsWithOneOf(previous, u"*+,./") && startsWithOneOf(current, u"*+,./"))
        return false;
    if (startsWithOneOf(previous, u"*+/") && startsWithOneOf(current, u"-"))
        return false;
    // A comma may open a grouped argument: max(1,(2)).
    if (startsWithOneOf(previous, u")") && startsWithOneOf(current, u"("))
        return false;
    if (startsWithOneOf(previous, u"(") && startsWithOneOf(current, u"*,/"))
        return false;
    if (startsWithOneOf(previous, u"*+,/") && startsWithOneOf(current, u")"))
        return false;
    if (previous == u"-" && startsWithOneOf(current, u")"))
        return false;
    // pi alone may stand without its parentheses.
    if (IsFunctionName(previous) && previous != u"pi" && startsWithOneOf(current, u")*+,-/"))
        return false;
    if (isListFunction(previous) && (!startsWithOneOf(current, u"(") || !bracketsBalance))
        return false;
    if (startsWithOneOf(previous, u",") && current == u"-" && !minusOpensArgument(tokens, index))
        return false;
    return true;
}

} // namespace

bool CheckTokenSequence(const TNewStack &tokenStack)
{
    int opened = 0;
    int closed = 0;
    for (int i = 1; i <= tokenStack.Count(); ++i) {
        opened += tokenStack.Item(i) == u"[";
        closed += tokenStack.Item(i) == u"]";
    }
    for (int i = 2; i <= tokenStack.Count(); ++i)
        if (!mayFollow(tokenStack, i, opened == closed))
            return false;
    return true;
}

} // namespace TransExpression
