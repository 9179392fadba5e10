// Parsing of filter texts (see Filter.h for the language) into the nodes of
// FilterNode.h; FilterScan.cpp tests rows against them.
//
// Each comparison's value is converted to its field's kind here, once, so
// that testing a row costs one typed comparison per condition and no
// conversion of the row's values.
#include "platform/db/Filter.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/FilterNode.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

#include <QTime>
#include <cmath>

namespace db {

namespace {

using Op = FilterOp;
using Reading = FilterReading;

// text holds the content without its quotes, brackets or "#" signs, so the kind alone tells 'null'
// from null. A default Token is End.
struct Token {
    enum Kind { End, Word, Name, Text, Number, Date, Symbol } kind = End;
    QString text;
};

// Takes the whole filter text, not the offending piece. [[noreturn]] lets functions that return a
// value end in this call.
[[noreturn]] void malformed(const QString &filterText)
{
    throw Error(QStringLiteral("筛选条件“%1”有误").arg(filterText));
}

// Both halves of a surrogate pair lie above 0x7f, so a character outside the basic plane stays
// inside one word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.unicode() > 0x7f;
}

// Cuts the text into tokens, one per next(). pos only moves forward and rests just behind the last
// token. The text is held by reference and must outlive the lexer.
class Lexer {
public:
    explicit Lexer(const QString &text) : text(text) {}

    Token next()
    {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        if (pos >= text.size())
            return {};
        const QChar c = text[pos];
        if (c == u'\'')
            return quoted();
        if (c == u'[')
            return delimited(u']', Token::Name);
        if (c == u'#')
            return delimited(u'#', Token::Date);
        // The language has no arithmetic, so a sign before a digit or point belongs to the number:
        // "a=-1" gives a, = and -1. A name that starts with a digit has to stand in brackets.
        if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && pos + 1 < text.size()
                            && (text[pos + 1].isDigit() || text[pos + 1] == u'.')))
            return number();
        if (isWordChar(c)) {
            const qsizetype start = pos;
            while (pos < text.size() && isWordChar(text[pos]))
                ++pos;
            return {Token::Word, text.mid(start, pos - start)};
        }
        // Pairs are tried before single characters; otherwise "<=" would split into "<" and "=",
        // and the parser would refuse "=" as a value.
        static const QString pairs[] = {QStringLiteral("<>"), QStringLiteral("!="),
                                        QStringLiteral("<="), QStringLiteral(">=")};
        for (const QString &pair : pairs) {
            if (QStringView(text).mid(pos, 2) == pair) {
                pos += 2;
                return {Token::Symbol, pair};
            }
        }
        if (c == u'=' || c == u'<' || c == u'>' || c == u'(' || c == u')') {
            ++pos;
            return {Token::Symbol, QString(c)};
        }
        malformed(text);
    }

private:
    Token quoted()
    {
        QString value;
        for (++pos; pos < text.size(); ++pos) {
            if (text[pos] == u'\'') {
                // A doubled quote stands for one and does not end the text: 'it''s' yields it's.
                if (pos + 1 < text.size() && text[pos + 1] == u'\'') {
                    value += u'\'';
                    ++pos;
                    continue;
                }
                ++pos;
                return {Token::Text, value};
            }
            value += text[pos];
        }
        malformed(text);
    }

    // The search starts behind the opening sign, because "#" both opens and closes a date. For "[a
    // b]" at 0 the end is 4, the text "a b" and the new pos 5. There is no escape, so a bracketed
    // name cannot contain "]".
    Token delimited(QChar close, Token::Kind kind)
    {
        const qsizetype end = text.indexOf(close, pos + 1);
        if (end < 0)
            malformed(text);
        Token token{kind, text.mid(pos + 1, end - pos - 1)};
        pos = end + 1;
        return token;
    }

    // Finds only how far the number reaches. "1.2.3" passes as one token, and setValue() decides
    // by the field's kind whether it can be used.
    Token number()
    {
        const qsizetype start = pos;
        if (text[pos] == u'-' || text[pos] == u'+')
            ++pos;
        while (pos < text.size() && (text[pos].isDigit() || text[pos] == u'.'))
            ++pos;
        if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
            ++pos;
            if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
                ++pos;
            while (pos < text.size() && text[pos].isDigit())
                ++pos;
        }
        // Refuses "12abc" as a whole instead of splitting it into a number and a word.
        if (pos < text.size() && isWordChar(text[pos]))
            malformed(text);
        return {Token::Number, text.mid(start, pos - start)};
    }

    const QString &text;
    qsizetype pos = 0;
};

// The set of outcome bits that pass. LessOrEqual gives 1 | 2 = 3, so a row value below (1) passes
// and one above (4) does not. Like gets 0 because its reading matches a pattern and does not
// consult this mask.
unsigned acceptedOutcomes(Op op)
{
    switch (op) {
    case Op::Equal: return outcomeSame;
    case Op::NotEqual: return outcomeBelow | outcomeAbove;
    case Op::Less: return outcomeBelow;
    case Op::Greater: return outcomeAbove;
    case Op::LessOrEqual: return outcomeBelow | outcomeSame;
    case Op::GreaterOrEqual: return outcomeSame | outcomeAbove;
    default: return 0;
    }
}

// Recursive descent with one token of lookahead. Each grammar method, from condition() to
// comparison(), starts with current on its first token, leaves it on the first token behind, and
// returns the index of its node. Operands are added before the node that joins them, and links are
// indices because nodes may reallocate as it grows.
class Parser {
public:
    Parser(const QString &text, const std::vector<FieldDef> &fields,
           std::vector<Filter::Node> &nodes)
        : source(text), lexer(text), fields(fields), nodes(nodes)
    {
        // Loads the first token, which parse() expects to find in current.
        advance();
    }

    int parse()
    {
        const int root = condition();
        // Catches leftovers such as a second comparison without "and" or "or", or a stray ")". An
        // empty text fails earlier, in comparison().
        if (current.kind != Token::End)
            malformed(source);
        return root;
    }

private:
    using Node = Filter::Node;

    void advance() { current = lexer.next(); }

    // Only bare words count, so [and] stays a field name and 'null' stays a text.
    bool isKeyword(const char *word) const
    {
        return current.kind == Token::Word
            && text::equalsIgnoringAsciiCase(current.text, QString::fromLatin1(word));
    }

    bool isSymbol(const char *symbol) const
    {
        return current.kind == Token::Symbol && current.text == QLatin1String(symbol);
    }

    int add(Node node)
    {
        nodes.push_back(std::move(node));
        return static_cast<int>(nodes.size()) - 1;
    }

    // Groups from the left: with three comparisons A or B or C, A is node 0, B 1, their "or" 2, C
    // 3 and the root 4.
    int condition()
    {
        int left = term();
        while (isKeyword("or")) {
            advance();
            Node node;
            node.kind = Node::Kind::Or;
            node.left = left;
            node.right = term();
            left = add(std::move(node));
        }
        return left;
    }

    // Being called from condition() makes "and" bind tighter: in A or B and C, the right operand
    // of "or" is the whole B and C.
    int term()
    {
        int left = factor();
        while (isKeyword("and")) {
            advance();
            Node node;
            node.kind = Node::Kind::And;
            node.left = left;
            node.right = factor();
            left = add(std::move(node));
        }
        return left;
    }

    int factor()
    {
        if (isSymbol("(")) {
            advance();
            // Parentheses leave no node of their own; they only shape how the inner nodes are
            // linked.
            const int inner = condition();
            if (!isSymbol(")"))
                malformed(source);
            advance();
            return inner;
        }
        return comparison();
    }

    // Takes the first match when names differ only in ASCII case. The error names the field, which
    // helps more than quoting the whole filter.
    int fieldIndex(const QString &name) const
    {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (text::equalsIgnoringAsciiCase(fields[i].name, name))
                return static_cast<int>(i);
        }
        throw Error(QStringLiteral("筛选条件中的字段“%1”不存在").arg(name));
    }

    int comparison()
    {
        if (current.kind != Token::Word && current.kind != Token::Name)
            malformed(source);
        // Without this a missing operand, as in "and a = 1", would be reported as an unknown field
        // called "and".
        if (current.kind == Token::Word && (isKeyword("and") || isKeyword("or")))
            malformed(source);
        Node node;
        node.field = fieldIndex(current.text);
        advance();
        if (isKeyword("is")) {
            advance();
            bool negated = false;
            if (isKeyword("not")) {
                negated = true;
                advance();
            }
            if (!isKeyword("null"))
                malformed(source);
            advance();
            node.op = negated ? Op::NotNull : Op::IsNull;
            node.reading = Reading::NullTest;
            return add(std::move(node));
        }
        node.op = readOperator();
        advance();
        // Copied because advance() overwrites current. A Name is refused below, so a field can be
        // compared with a literal but not with another field.
        const Token value = current;
        if (value.kind == Token::End || value.kind == Token::Symbol || value.kind == Token::Name)
            malformed(source);
        advance();
        // Turns "= null" into the same node as "is null". An order test or "like" against null is
        // malformed.
        if (value.kind == Token::Word && text::equalsIgnoringAsciiCase(value.text, QStringLiteral("null"))) {
            if (node.op != Op::Equal && node.op != Op::NotEqual)
                malformed(source);
            node.op = node.op == Op::Equal ? Op::IsNull : Op::NotNull;
            node.reading = Reading::NullTest;
            return add(std::move(node));
        }
        setValue(node, value);
        node.accept = acceptedOutcomes(node.op);
        return add(std::move(node));
    }

    // Leaves the operator in current; the caller advances past it.
    Op readOperator() const
    {
        if (isKeyword("like"))
            return Op::Like;
        if (current.kind != Token::Symbol)
            malformed(source);
        const QString &s = current.text;
        if (s == u"=") return Op::Equal;
        if (s == u"<>" || s == u"!=") return Op::NotEqual;
        if (s == u"<") return Op::Less;
        if (s == u">") return Op::Greater;
        if (s == u"<=") return Op::LessOrEqual;
        if (s == u">=") return Op::GreaterOrEqual;
        malformed(source);
    }

    // The value as text, whatever its token; true/false as the Boolean texts.
    QString literalText(const Token &value) const
    {
        if (value.kind != Token::Word)
            return value.text;
        if (text::equalsIgnoringAsciiCase(value.text, QStringLiteral("true")))
            return QStringLiteral("True");
        if (text::equalsIgnoringAsciiCase(value.text, QStringLiteral("false")))
            return QStringLiteral("False");
        malformed(source);
    }

    // Fills in the node's reading and the one value member that reading uses. node.field and
    // node.op must be set before the call.
    void setValue(Node &node, const Token &value) const
    {
        const FieldDef &def = fields[static_cast<size_t>(node.field)];
        const QString literal = literalText(value);
        const FieldCategory category = categoryOf(def.kind);
        // Comes before the checks by kind, so "like" takes a pattern against a field of whatever
        // category, and a bare number serves as its digits.
        if (node.op == Op::Like) {
            node.reading = Reading::Like;
            node.text = text::asciiLower(literal);
            return;
        }
        // A bare number has no meaning as a date or time, so it is refused here; a quoted text
        // goes on to the conversion below.
        if (value.kind == Token::Number && category != FieldCategory::Numeric
            && category != FieldCategory::Logical && category != FieldCategory::Text
            && category != FieldCategory::Memo)
            malformed(source);
        switch (category) {
        case FieldCategory::Text: case FieldCategory::Memo: case FieldCategory::Other:
            node.reading = Reading::Text;
            node.text = text::asciiLower(literal);
            // Built from the folded text, as the scan builds the row's key, so that order ignores
            // ASCII case on both sides.
            node.textKey = text::gbkSortKey(node.text);
            return;
        case FieldCategory::Binary:
            throw Error(QStringLiteral("字段“%1”不能用于筛选条件").arg(def.name));
        default:
            break;
        }
        if (category == FieldCategory::Numeric) {
            const std::optional<double> number = text::parseNumber(literal);
            if (!number)
                refuseValue(literal, def.name);
            bool exact = false;
            // Reading the digits directly keeps integers above 2^53 exact, where a double would
            // round 9007199254740993 to 9007199254740992. For 12.0 this fails, but the floor test
            // still makes it the integer 12.
            const qint64 whole = literal.trimmed().toLongLong(&exact);
            if (isIntegerKind(def.kind) && (exact || *number == std::floor(*number))) {
                node.reading = Reading::Integer;
                node.integer = exact ? whole : static_cast<qint64>(*number);
            } else {
                node.reading = Reading::Real; // also 3.5 against an integer field
                node.real = *number;
            }
            return;
        }
        // Date, time and logical literals share this conversion, so #2004-01-31# and '2004-01-31'
        // arrive here as the same text. A null result leaves nothing to compare and is refused.
        const Value converted = parseFieldText(def.kind, literal, def.name);
        if (isNull(converted))
            malformed(source);
        switch (category) {
        case FieldCategory::Logical:
            node.reading = Reading::Logical;
            node.integer = converted.toBool() ? 1 : 0;
            return;
        case FieldCategory::Date:
            node.reading = Reading::Date;
            // Days and milliseconds go into the same integer member, so the scan compares plain
            // numbers: 2004-01-31 becomes 2453036, and a time of 01:00 becomes 3600000.
            node.integer = converted.toDate().toJulianDay();
            return;
        case FieldCategory::DateTime:
            node.reading = Reading::DateTime;
            node.integer = converted.toDateTime().toMSecsSinceEpoch();
            return;
        case FieldCategory::Time:
            node.reading = Reading::Time;
            node.integer = converted.toTime().msecsSinceStartOfDay();
            return;
        default:
            malformed(source);
        }
    }

    const QString &source;
    Lexer lexer;
    const std::vector<FieldDef> &fields;
    std::vector<Filter::Node> &nodes;
    Token current;
};

} // namespace

// The parser borrows its arguments for this one expression. The nodes keep field positions, not
// names, so rows tested later must have their columns in the order of these fields.
Filter::Filter(const QString &text, const std::vector<FieldDef> &fields)
{
    root = Parser(text, fields, nodes).parse();
}

// Defined here because Filter.h only declares Node, and destroying the vector of nodes needs the
// complete type.
Filter::~Filter() = default;

} // namespace db
