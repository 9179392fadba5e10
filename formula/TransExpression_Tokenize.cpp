// The tokenizer: a formula in display form becomes a sequence of tokens.
//
// Everything outside double quotes is lower-cased, so names, functions and
// keywords match in any case; a text in double quotes is one token exactly
// as written, quotes, case, blanks and symbols included. An opening quote
// without a closing one is a token of its own and the text after it is
// read as any other.
//
// At each step the earliest symbol wins (an operator before a function name
// found at the same place); function names are found anywhere, also inside
// longer words, and where several start at the same place the longest is
// taken (sqrt, never sqr followed by "t"). Blanks around a token are
// dropped; "<" ">" and "=" written apart join into "<>", "<=" and ">=" when
// only blanks stand between them. The sign of an exponent belongs to its
// number: 1e-5 is one token.
//
// Tokenizing ends at the first token the stack refuses, and every symbol is
// searched for once over the whole text, however many tokens it holds: a
// pasted text of any length is refused at once.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include <vector>

namespace TransExpression {

namespace {

// The operators in table order (on equal positions the earlier entry
// wins), then the function names in catalogue order.
struct Symbols {
    QStringList texts;
    qsizetype operatorCount = 0;
};

const Symbols &symbols()
{
    static const Symbols all = [] {
        Symbols made;
        for (const char16_t *symbol : {u",", u"+", u"-", u"*", u"/", u"(", u")", u"[", u"]", u"\"", u">", u"<", u"=",
                                       u"and", u"or", u"not"})
            made.texts << QString::fromUtf16(symbol);
        made.operatorCount = made.texts.size();
        made.texts << Internal::lowerCaseFunctionNames();
        return made;
    }();
    return all;
}

struct Found {
    qsizetype position = -1;
    qsizetype index = -1; // into symbols().texts
};

// Where each symbol next occurs from a cursor that only moves forward. A
// position is searched for again only once the cursor has passed it, so
// each symbol's search crosses the text once.
class SymbolFinder {
public:
    explicit SymbolFinder(const QString &text) : text(text), next(size_t(symbols().texts.size()), notSearched) {}

    Found earliestFrom(qsizetype from)
    {
        const QStringList &texts = symbols().texts;
        Found best;
        for (qsizetype k = 0; k < texts.size(); ++k) {
            qsizetype &at = next[size_t(k)];
            if (at == absent)
                continue;
            if (at < from)
                at = text.indexOf(texts[k], from);
            if (at < 0) {
                at = absent;
                continue;
            }
            const bool isFunction = k >= symbols().operatorCount;
            const bool earlier = best.position < 0 || at < best.position;
            const bool longerFunctionHere = at == best.position && isFunction &&
                                            best.index >= symbols().operatorCount &&
                                            texts[k].size() > texts[best.index].size();
            if (earlier || longerFunctionHere)
                best = {at, k};
        }
        return best;
    }

private:
    static constexpr qsizetype notSearched = -2;
    static constexpr qsizetype absent = -1; // nowhere after the cursor

    const QString &text;
    std::vector<qsizetype> next;
};

QString lowerOutsideLiterals(const QString &text)
{
    QString lowered = text;
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        const QChar c = lowered[i];
        if (c == u'"') {
            const qsizetype close = lowered.indexOf(u'"', i + 1);
            if (close > 0)
                i = close;
        } else if (c >= u'A' && c <= u'Z') {
            lowered[i] = QChar(c.unicode() + 32);
        }
    }
    return lowered;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits with at most one point among them.
bool isMantissa(QStringView text)
{
    qsizetype digits = 0;
    qsizetype points = 0;
    for (const QChar c : text) {
        digits += isDigit(c);
        points += c == u'.';
    }
    return digits > 0 && digits + points == text.size() && points <= 1;
}

// A sign directly between the "e" of a mantissa and a digit: 1e-5, 2.5e+3.
bool isExponentSign(const QString &text, qsizetype tokenStart, qsizetype at)
{
    if (text[at] != u'-' && text[at] != u'+')
        return false;
    if (at + 1 >= text.size() || !isDigit(text[at + 1]) || at == tokenStart || text[at - 1] != u'e')
        return false;
    return isMantissa(Internal::trimBlanks(text.mid(tokenStart, at - 1 - tokenStart)));
}

} // namespace

bool TokenizeExpression(TNewStack &tokenStack, const QString &text)
{
    const QString lowered = lowerOutsideLiterals(text);
    const QStringList &texts = symbols().texts;
    SymbolFinder finder(lowered);
    qsizetype at = 0;
    while (at < lowered.size()) {
        Found found = finder.earliestFrom(at);
        while (found.position >= 0 && isExponentSign(lowered, at, found.position))
            found = finder.earliestFrom(found.position + 1);
        if (found.position < 0) {
            const QString rest = Internal::trimBlanks(lowered.mid(at));
            return rest.isEmpty() || tokenStack.Push(rest);
        }
        const QString &symbol = texts[found.index];
        const QString before = Internal::trimBlanks(lowered.mid(at, found.position - at));
        at = found.position + symbol.size();
        const qsizetype close = symbol == u"\"" ? lowered.indexOf(u'"', at) : -1;
        QString top;
        const bool hasTop = tokenStack.Peek(tokenStack.Count(), top);
        if (before.isEmpty() && hasTop && symbol == u">" && top == u"<") {
            tokenStack.Pop(top);
            tokenStack.Push(QStringLiteral("<>"));
        } else if (before.isEmpty() && hasTop && symbol == u"=" && (top == u"<" || top == u">")) {
            tokenStack.Pop(top);
            tokenStack.Push(top + u'=');
        } else {
            if (!before.isEmpty() && !tokenStack.Push(before))
                return false;
            if (close >= 0) {
                if (!tokenStack.Push(lowered.mid(found.position, close + 1 - found.position)))
                    return false;
                at = close + 1;
            } else if (!tokenStack.Push(symbol)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace TransExpression
