// Tokenizer of the free-table SQL dialect; see FoxTokenizer.h for the rules.
#include "platform/dbf/FoxTokenizer.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"

namespace dbf {

namespace {

// Cuts a statement into tokens in one pass from left to right. tokenizeFox looks at the character
// at the current index, and the first branch that fits consumes the whole token and moves the
// index past it, so the order of the branches is part of the grammar. The helpers only classify or
// measure text at an index. Text that no branch accepts ends the pass with an exception, so a
// caller gets the full list or none.
[[noreturn]] void fail(int index, const QString &what)
{
    // Indexes are 0-based inside this code and 1-based in messages, so a fault at index 0 is
    // reported as position 1.
    throw db::Error(QStringLiteral("SQL syntax error at position %1: %2").arg(index + 1).arg(what));
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Length in QChars of the name character at index, 0 when there is none.
// Non-ASCII letters and digits (Chinese characters among them) are name
// characters; full-width punctuation is not, so "（" is an error, not a name.
int nameCharLength(const QString &text, int index, bool first)
{
    const QChar c = text.at(index);
    if (c.unicode() < 0x80) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        return (letter || (digit && !first)) ? 1 : 0;
    }
    // A character outside the basic plane takes two QChars. Both must be consumed together, or the
    // scan would resume in the middle of the character.
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text.at(index + 1));
        return QChar::isLetterOrNumber(code) ? 2 : 0;
    }
    return c.isLetterOrNumber() ? 1 : 0;
}

// Returns the index just past the name. Digits are accepted from the start, so the caller must
// already have checked the first character with first set to true.
int nameEnd(const QString &text, int index)
{
    while (index < text.size()) {
        const int length = nameCharLength(text, index, false);
        if (length == 0)
            break;
        index += length;
    }
    return index;
}

// ".T.", ".F." and ".NULL." (any case) at index; the kind is End when the
// text there is no such literal.
FoxToken::Kind dottedLiteral(const QString &text, int index, int *length)
{
    struct Literal { const char16_t *word; FoxToken::Kind kind; };
    static const Literal literals[] = {
        {u".t.", FoxToken::Kind::True}, {u".f.", FoxToken::Kind::False}, {u".null.", FoxToken::Kind::Null}};
    for (const Literal &literal : literals) {
        const QString word = QString::fromUtf16(literal.word);
        // Near the end of the text mid() returns fewer characters, so the comparison fails without
        // reading past the end. The length is written only on a match.
        if (text::equalsIgnoringAsciiCase(text.mid(index, word.size()), word)) {
            *length = int(word.size());
            return literal.kind;
        }
    }
    return FoxToken::Kind::End;
}

} // namespace

std::vector<FoxToken> tokenizeFox(const QString &statement)
{
    std::vector<FoxToken> tokens;
    const int size = int(statement.size());
    int i = 0;
    auto add = [&](FoxToken::Kind kind, const QString &tokenText, int start) {
        tokens.push_back(FoxToken{kind, tokenText, start + 1});
    };
    while (i < size) {
        const QChar c = statement.at(i);
        if (isBlank(c)) {
            ++i;
            continue;
        }
        const int start = i;
        // Scans the rest of the text at once: blanks may follow, but a second ";" counts as more
        // text, so "a;;" is refused. The break leaves the main loop, and the End token is still
        // added below.
        if (c == u';') {
            for (int rest = i + 1; rest < size; ++rest) {
                if (!isBlank(statement.at(rest)))
                    throw db::Error(QStringLiteral(
                        "The SQL text holds more than one statement (a \";\" at position %1 is followed by more text); "
                        "each statement must be run on its own.").arg(i + 1));
            }
            break;
        }
        if (c == u'"' || c == u'\'') {
            // The search is for the same quote that opened the string, so "it's" in double quotes
            // keeps its apostrophe. Two quotes side by side give a String token with empty text,
            // while an empty name in backticks is an error.
            const int close = int(statement.indexOf(c, i + 1));
            if (close < 0)
                fail(i, QStringLiteral("the string is not closed"));
            add(FoxToken::Kind::String, statement.mid(i + 1, close - i - 1), start);
            i = close + 1;
            continue;
        }
        if (c == u'`') {
            const int close = int(statement.indexOf(u'`', i + 1));
            if (close < 0)
                fail(i, QStringLiteral("the quoted name is not closed"));
            if (close == i + 1)
                fail(i, QStringLiteral("the quoted name is empty"));
            add(FoxToken::Kind::QuotedName, statement.mid(i + 1, close - i - 1), start);
            i = close + 1;
            continue;
        }
        if (c.isDigit() && c.unicode() < 0x80) {
            int end = i;
            while (end < size && statement.at(end) >= u'0' && statement.at(end) <= u'9')
                ++end;
            // The point belongs to the number only when a digit follows: "1.5" is one token, but
            // "1." gives the number 1 and then the symbol ".".
            if (end + 1 < size && statement.at(end) == u'.' && statement.at(end + 1) >= u'0'
                && statement.at(end + 1) <= u'9') {
                ++end;
                while (end < size && statement.at(end) >= u'0' && statement.at(end) <= u'9')
                    ++end;
            }
            // Without this check "2abc" would split into the number 2 and the word abc. It also
            // refuses exponents such as "1e5".
            if (end < size && nameCharLength(statement, end, false) > 0)
                fail(i, QStringLiteral("a name must not begin with a digit"));
            add(FoxToken::Kind::Number, statement.mid(i, end - i), start);
            i = end;
            continue;
        }
        if (nameCharLength(statement, i, true) > 0) {
            const int end = nameEnd(statement, i);
            add(FoxToken::Kind::Word, statement.mid(i, end - i), start);
            i = end;
            continue;
        }
        // Has to come before the symbols, where "." is also listed. When no literal matches, as at
        // the point in "t.name", control falls through and the point becomes a Symbol.
        if (c == u'.') {
            int length = 0;
            const FoxToken::Kind literal = dottedLiteral(statement, i, &length);
            if (literal != FoxToken::Kind::End) {
                add(literal, statement.mid(i, length), start);
                i += length;
                continue;
            }
        }
        if (c == u'?') {
            add(FoxToken::Kind::Positional, QStringLiteral("?"), start);
            ++i;
            continue;
        }
        // A colon counts only with a name right behind it. Otherwise it falls through to the error
        // at the end of the loop, since ":" is not among the symbols.
        if (c == u':' && i + 1 < size && nameCharLength(statement, i + 1, true) > 0) {
            const int end = nameEnd(statement, i + 1);
            add(FoxToken::Kind::Named, statement.mid(i + 1, end - i - 1), start);
            i = end;
            continue;
        }
        // Pairs are tried before single characters, or "<=" would come out as "<" and "=". On the
        // last character the pair is only one character long and matches none of them.
        static const QString twoCharSymbols[] = {
            QStringLiteral("=="), QStringLiteral("<>"), QStringLiteral("!="),
            QStringLiteral("<="), QStringLiteral(">=")};
        const QString pair = statement.mid(i, 2);
        bool matched = false;
        for (const QString &symbol : twoCharSymbols) {
            if (pair == symbol) {
                add(FoxToken::Kind::Symbol, symbol, start);
                i += 2;
                matched = true;
                break;
            }
        }
        // A continue inside the inner loop would only go on to the next symbol, so the flag
        // carries the match out to the main loop.
        if (matched)
            continue;
        // "!" is missing from this list, so it is accepted only as part of "!=".
        if (QStringLiteral("(),.*+-/=#<>").contains(c)) {
            add(FoxToken::Kind::Symbol, QString(c), start);
            ++i;
            continue;
        }
        fail(i, QStringLiteral("unexpected character \"%1\"").arg(c));
    }
    // The closing End token means the list is never empty, even for blank text. Its position is
    // one past the text, so an error at the end points behind the last character.
    tokens.push_back(FoxToken{FoxToken::Kind::End, QString(), size + 1});
    return tokens;
}

} // namespace dbf
