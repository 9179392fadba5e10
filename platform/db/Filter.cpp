// Parsing and testing of filter texts (see Filter.h for the language).
//
// Each comparison's value is converted to its field's kind while parsing, so
// testing a row costs one typed comparison per condition and no conversion
// of the row's values (texts are compared in place, not copied).
#include "platform/db/Filter.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RowStore.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

#include <QTime>
#include <cmath>

namespace db {

namespace {

enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like, IsNull, NotNull };

// How a comparison reads the row's value.
enum class Reading { Text, Integer, Real, Logical, Date, DateTime, Time, Like, NullTest };

struct Token {
    enum Kind { End, Word, Name, Text, Number, Date, Symbol } kind = End;
    QString text;
};

[[noreturn]] void malformed(const QString &filterText)
{
    throw Error(QStringLiteral("筛选条件“%1”有误").arg(filterText));
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.unicode() > 0x7f;
}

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
        if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && pos + 1 < text.size()
                            && (text[pos + 1].isDigit() || text[pos + 1] == u'.')))
            return number();
        if (isWordChar(c)) {
            const qsizetype start = pos;
            while (pos < text.size() && isWordChar(text[pos]))
                ++pos;
            return {Token::Word, text.mid(start, pos - start)};
        }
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

    Token delimited(QChar close, Token::Kind kind)
    {
        const qsizetype end = text.indexOf(close, pos + 1);
        if (end < 0)
            malformed(text);
        Token token{kind, text.mid(pos + 1, end - pos - 1)};
        pos = end + 1;
        return token;
    }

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
        if (pos < text.size() && isWordChar(text[pos]))
            malformed(text);
        return {Token::Number, text.mid(start, pos - start)};
    }

    const QString &text;
    qsizetype pos = 0;
};

const QString &textOf(const Value &value, QString &spare)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(value.constData());
    spare = valueText(value);
    return spare;
}

char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Glob match with "%" and "*" as any run; pattern is already ASCII-folded.
bool likeMatch(QStringView subject, QStringView pattern)
{
    qsizetype s = 0, p = 0, starP = -1, starS = 0;
    while (s < subject.size()) {
        if (p < pattern.size() && (pattern[p] == u'%' || pattern[p] == u'*')) {
            starP = p++;
            starS = s;
        } else if (p < pattern.size() && foldAscii(subject[s].unicode()) == pattern[p].unicode()) {
            ++s;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == u'%' || pattern[p] == u'*'))
        ++p;
    return p == pattern.size();
}

bool isIntegerValue(int type)
{
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Bool;
}

} // namespace

struct Filter::Node {
    enum class Kind { And, Or, Compare } kind = Kind::Compare;
    int left = -1;
    int right = -1;
    int field = -1;
    Op op = Op::Equal;
    Reading reading = Reading::Text;
    QString text;       // texts (ASCII-folded for order and like)
    QByteArray textKey; // GBK key of text, for order
    qint64 integer = 0; // integers, Booleans (0/1), days, milliseconds
    double real = 0.0;
    unsigned accept = 0; // outcomes of the comparison that pass (see outcome())
};

namespace {

// A comparison's outcome as one bit, so that testing an operator is one AND.
constexpr unsigned below = 1, same = 2, above = 4;

template <typename T>
unsigned outcome(T a, T b) { return a < b ? below : (b < a ? above : same); }

unsigned acceptedOutcomes(Op op)
{
    switch (op) {
    case Op::Equal: return same;
    case Op::NotEqual: return below | above;
    case Op::Less: return below;
    case Op::Greater: return above;
    case Op::LessOrEqual: return below | same;
    case Op::GreaterOrEqual: return same | above;
    default: return 0;
    }
}

class Parser {
public:
    Parser(const QString &text, const std::vector<FieldDef> &fields,
           std::vector<Filter::Node> &nodes)
        : source(text), lexer(text), fields(fields), nodes(nodes)
    {
        advance();
    }

    int parse()
    {
        const int root = condition();
        if (current.kind != Token::End)
            malformed(source);
        return root;
    }

private:
    using Node = Filter::Node;

    void advance() { current = lexer.next(); }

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
            const int inner = condition();
            if (!isSymbol(")"))
                malformed(source);
            advance();
            return inner;
        }
        return comparison();
    }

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
        const Token value = current;
        if (value.kind == Token::End || value.kind == Token::Symbol || value.kind == Token::Name)
            malformed(source);
        advance();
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

    void setValue(Node &node, const Token &value) const
    {
        const FieldDef &def = fields[static_cast<size_t>(node.field)];
        const QString literal = literalText(value);
        const FieldCategory category = categoryOf(def.kind);
        if (node.op == Op::Like) {
            node.reading = Reading::Like;
            node.text = text::asciiLower(literal);
            return;
        }
        if (value.kind == Token::Number && category != FieldCategory::Numeric
            && category != FieldCategory::Logical && category != FieldCategory::Text
            && category != FieldCategory::Memo)
            malformed(source);
        switch (category) {
        case FieldCategory::Text: case FieldCategory::Memo: case FieldCategory::Other:
            node.reading = Reading::Text;
            node.text = text::asciiLower(literal);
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

// Texts are read in place when the row holds a QString, else through their
// text form; kept apart from evaluate() so the other readings stay lean.
bool textMatches(const Filter::Node &node, const Value &value)
{
    QString spare;
    const QString &subject = textOf(value, spare);
    if (node.reading == Reading::Like)
        return likeMatch(subject, node.text);
    if (node.op == Op::Equal || node.op == Op::NotEqual)
        return text::equalsIgnoringAsciiCase(subject, node.text) == (node.op == Op::Equal);
    return node.accept & outcome(text::gbkSortKey(text::asciiLower(subject)), node.textKey);
}

} // namespace

Filter::Filter(const QString &text, const std::vector<FieldDef> &fields)
{
    root = Parser(text, fields, nodes).parse();
}

Filter::~Filter() = default;

bool Filter::matches(const RowStore &rows, int row) const { return evaluate(root, rows, row); }

bool Filter::evaluate(int index, const RowStore &rows, int row) const
{
    const Node &node = nodes[static_cast<size_t>(index)];
    switch (node.kind) {
    case Node::Kind::And: return evaluate(node.left, rows, row) && evaluate(node.right, rows, row);
    case Node::Kind::Or: return evaluate(node.left, rows, row) || evaluate(node.right, rows, row);
    case Node::Kind::Compare: break;
    }
    const Value &value = rows.cell(row, node.field);
    if (node.reading == Reading::NullTest)
        return isNull(value) == (node.op == Op::IsNull);
    if (isNull(value))
        return false;
    switch (node.reading) {
    case Reading::Like:
    case Reading::Text:
        return textMatches(node, value);
    case Reading::Integer:
        if (isIntegerValue(value.typeId()))
            return node.accept & outcome(readAs<qint64>(value), node.integer);
        return node.accept & outcome(readAs<double>(value), static_cast<double>(node.integer));
    case Reading::Real:
        return node.accept & outcome(readAs<double>(value), node.real);
    case Reading::Logical:
        return node.accept & outcome<qint64>(readAs<bool>(value) ? 1 : 0, node.integer);
    case Reading::Date:
        return node.accept & outcome<qint64>(readAs<QDate>(value).toJulianDay(), node.integer);
    case Reading::DateTime:
        return node.accept & outcome<qint64>(readAs<QDateTime>(value).toMSecsSinceEpoch(), node.integer);
    case Reading::Time:
        return node.accept & outcome<qint64>(readAs<QTime>(value).msecsSinceStartOfDay(), node.integer);
    case Reading::NullTest:
        break;
    }
    return false;
}

} // namespace db
