// The tokenizer: a formula in display form becomes a sequence of tokens.
//
// The text is lower-cased first. At each step the earliest symbol wins (an
// operator before a function name found at the same place); function names
// are found anywhere, also inside longer words, and where several start at
// the same place the longest is taken (sqrt, never sqr followed by "t").
// Blanks around a token are dropped; "<" ">" and "=" written apart join
// into "<>", "<=" and ">=" when only blanks stand between them. A text in
// double quotes becomes one token with its quotes, its operators kept as
// characters but the blanks beside them lost.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"
#include "platform/text/AsciiCase.h"

namespace TransExpression {

namespace {

// In table order: on equal positions the earlier entry wins.
const char16_t *const symbols[] = {u",", u"+", u"-", u"*",  u"/", u"(", u")",  u"[",
                                   u"]", u"\"", u">", u"<", u"=", u"and", u"or", u"not"};

struct Found {
    qsizetype position = -1;
    QString symbol;
    bool isFunction = false;
};

Found earliestSymbol(const QString &rest)
{
    Found best;
    for (const char16_t *symbol : symbols) {
        const QString candidate = QString::fromUtf16(symbol);
        const qsizetype position = rest.indexOf(candidate);
        if (position >= 0 && (best.position < 0 || position < best.position))
            best = {position, candidate, false};
    }
    for (const QString &name : Internal::lowerCaseFunctionNames()) {
        const qsizetype position = rest.indexOf(name);
        if (position < 0)
            continue;
        const bool earlier = best.position < 0 || position < best.position;
        const bool longerFunctionHere =
            position == best.position && best.isFunction && name.size() > best.symbol.size();
        if (earlier || longerFunctionHere)
            best = {position, name, true};
    }
    return best;
}

} // namespace

bool TokenizeExpression(TNewStack &tokenStack, const QString &text)
{
    bool allTaken = true;
    const auto push = [&](const QString &token) { allTaken = tokenStack.Push(token) && allTaken; };
    QString rest = text::asciiLower(text);
    int quoteAt = 0; // stack index of an open literal's quote, 0 when none is open
    while (!rest.isEmpty()) {
        const Found found = earliestSymbol(rest);
        if (found.position < 0) {
            push(rest);
            break;
        }
        const QString before = Internal::trimBlanks(rest.left(found.position));
        const QString after = Internal::trimBlanks(rest.mid(found.position + found.symbol.size()));
        QString top;
        const bool hasTop = tokenStack.Peek(tokenStack.Count(), top);
        if (before.isEmpty() && hasTop && found.symbol == u">" && top == u"<") {
            tokenStack.Pop(top);
            push(QStringLiteral("<>"));
        } else if (before.isEmpty() && hasTop && found.symbol == u"=" && (top == u"<" || top == u">")) {
            tokenStack.Pop(top);
            push(top + u'=');
        } else if (found.symbol == u"\"" && quoteAt > 0) {
            QString inside;
            QString token;
            while (tokenStack.Count() > quoteAt && tokenStack.Pop(token))
                inside.prepend(token);
            tokenStack.Pop(token); // the opening quote
            push(u'"' + inside + before + u'"');
            quoteAt = 0;
        } else {
            if (!before.isEmpty())
                push(before);
            push(found.symbol);
            if (found.symbol == u"\"")
                quoteAt = tokenStack.Count();
        }
        rest = after;
    }
    return allTaken;
}

} // namespace TransExpression
