// Tokens of the metadata store's SQL dialect; see JetLexer.h.
#include "platform/db/jet/JetLexer.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"

namespace db::jet {
namespace {

// Letters, digits, "_" and every character outside ASCII (Chinese names).
bool isWordCharacter(QChar c)
{
    // Everything from 0x80 up counts, including punctuation such as a full-width comma and both
    // halves of a surrogate pair, so characters beyond 16 bits stay whole.
    return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'_';
}

// Accepts ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a quoted span that starts at `position` and ends at `close`; a doubled
// closing character stands for one when `doubling` is allowed.
QString readQuoted(const QString &sql, qsizetype &position, QChar close, bool doubling)
{
    QString content;
    // Starts one past the opening character. On return `position` stands just after the closing
    // one, where the next token begins.
    for (++position; position < sql.size(); ++position) {
        if (sql[position] != close) {
            content += sql[position];
        } else if (doubling && position + 1 < sql.size() && sql[position + 1] == close) {
            // Both characters of the pair are consumed and one is kept: 'it''s' gives it's.
            // Without doubling, as for brackets, the first closing character ends the span.
            content += close;
            ++position;
        } else {
            ++position;
            return content;
        }
    }
    refuse(QStringLiteral("引号或括号没有结束。"));
}

// Takes a point or an exponent only when digits follow it. "1.5e-3" is read whole, "1." stops
// after the 1, and ".5" passes the first loop without a digit.
qsizetype numberEnd(const QString &sql, qsizetype position)
{
    while (position < sql.size() && isDigit(sql[position]))
        ++position;
    if (position + 1 < sql.size() && sql[position] == u'.' && isDigit(sql[position + 1])) {
        ++position;
        while (position < sql.size() && isDigit(sql[position]))
            ++position;
    }
    if (position < sql.size() && (sql[position] == u'e' || sql[position] == u'E')) {
        // Looks ahead on a copy, so that in "2em" the number ends after the 2 and "em" is left for
        // a word.
        qsizetype exponent = position + 1;
        if (exponent < sql.size() && (sql[exponent] == u'+' || sql[exponent] == u'-'))
            ++exponent;
        if (exponent < sql.size() && isDigit(sql[exponent])) {
            position = exponent;
            while (position < sql.size() && isDigit(sql[position]))
                ++position;
        }
    }
    return position;
}

} // namespace

void refuse(const QString &why)
{
    throw Error(QStringLiteral("SQL 语句有误：%1").arg(why));
}

bool Token::is(const char *word) const
{
    // Names and strings never match, so [select] or 'from' cannot be taken for a keyword.
    return (type == Type::Word || type == Type::Symbol)
        && text::equalsIgnoringAsciiCase(text, QString::fromLatin1(word));
}

// Each pass takes the blanks and then one token of at least one character, so the loop always
// advances. An empty statement gives an empty list, and there is no end marker: callers must check
// the size.
std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> tokens;
    qsizetype position = 0;
    while (true) {
        Token token;
        const qsizetype blankStart = position;
        while (position < sql.size() && sql[position].isSpace())
            ++position;
        token.space = sql.mid(blankStart, position - blankStart);
        // Blanks after the last token are dropped here, as no token follows to carry them.
        if (position >= sql.size())
            break;
        const QChar c = sql[position];
        const qsizetype start = position;
        if (c == u'\'' || c == u'"') {
            token.type = Token::Type::String;
            token.text = readQuoted(sql, position, c, true);
        } else if (c == u'[') {
            token.type = Token::Type::Name;
            token.text = readQuoted(sql, position, u']', false);
        } else if (c == u'`') {
            token.type = Token::Type::Name;
            token.text = readQuoted(sql, position, u'`', false);
        } else if (isDigit(c) || (c == u'.' && position + 1 < sql.size() && isDigit(sql[position + 1]))) {
            // Tested before words because digits are word characters too; "12ab" therefore splits
            // into the number 12 and the word "ab".
            token.type = Token::Type::Number;
            position = numberEnd(sql, position);
            token.text = sql.mid(start, position - start);
        } else if (isWordCharacter(c)) {
            token.type = Token::Type::Word;
            while (position < sql.size() && isWordCharacter(sql[position]))
                ++position;
            token.text = sql.mid(start, position - start);
        } else if (c == u'?') {
            token.type = Token::Type::Parameter;
            token.text = QStringLiteral("?");
            ++position;
        } else if (c == u':' && position + 1 < sql.size() && isWordCharacter(sql[position + 1])) {
            token.type = Token::Type::Parameter;
            ++position;
            while (position < sql.size() && isWordCharacter(sql[position]))
                ++position;
            // `start` still points at the colon, so the text is ":Name" and not "Name".
            token.text = sql.mid(start, position - start);
        } else {
            token.type = Token::Type::Symbol;
            // The two-character operators are tried first, or "<=" would split into "<" and "=".
            // At the last character `mid` returns just that one, which matches no pair.
            const QString pair = sql.mid(position, 2);
            if (pair == u"<>" || pair == u"<=" || pair == u">=") {
                token.text = pair;
                position += 2;
            } else if (QStringLiteral("=<>+-*/(),.;&").contains(c)) {
                token.text = c;
                ++position;
            } else {
                refuse(QStringLiteral("不能识别的字符“%1”。").arg(c));
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace db::jet
