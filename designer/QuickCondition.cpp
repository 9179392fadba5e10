// The quick report's condition builder and the checks of what it builds;
// see QuickCondition.h.
#include "designer/QuickCondition.h"

#include "platform/text/AsciiCase.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace quickreport {

namespace {

const QString placeholderWord = QStringLiteral("查询值");
const QString containsWord = QStringLiteral("包含");
// This word contains containsWord, which is why TranslateCondition has to replace it first.
const QString notContainsWord = QStringLiteral("不包含");
constexpr QChar quote = u'"';

bool isContainment(const QString &op) { return op == containsWord || op == notContainsWord; }

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Applies `change` to the pieces of `text` outside double-quoted literals.
template <typename Change> QString outsideLiterals(const QString &text, Change change)
{
    // Splitting at the quotes puts text outside literals at even positions and literal contents at
    // odd ones: F="x" And G=1 gives F=, x and And G=1, and only the first and last are changed.
    // After an unclosed quote the rest counts as literal.
    QStringList pieces = text.split(quote);
    for (qsizetype i = 0; i < pieces.size(); i += 2)
        pieces[i] = change(pieces[i]);
    return pieces.join(quote);
}

// The piece with every name that `rename` knows replaced by its new text.
template <typename Rename> QString renameNames(const QString &piece, Rename rename)
{
    QString result;
    for (qsizetype i = 0; i < piece.size();) {
        if (!isNameCharacter(piece[i])) {
            result += piece[i++];
            continue;
        }
        // Takes the longest run of name characters, so a field Qty is not found inside Qty2. Runs
        // of digits and placeholders are handed to rename as well, which returns what it does not
        // know unchanged.
        qsizetype end = i;
        while (end < piece.size() && isNameCharacter(piece[end]))
            ++end;
        result += rename(piece.mid(i, end - i));
        i = end;
    }
    return result;
}

} // namespace

ValueKind valueKindOf(db::FieldKind kind)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString:
        return ValueKind::Text;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return ValueKind::Number;
    case FieldKind::Boolean:
        return ValueKind::Logical;
    case FieldKind::Date:
        return ValueKind::Date;
    case FieldKind::Time:
    // A DateTime field counts as Time, so its expression is built with ttoc and not with dtoc.
    case FieldKind::DateTime:
        return ValueKind::Time;
    default:
        return ValueKind::Other;
    }
}

QStringList operatorsFor(ValueKind kind)
{
    QStringList operators = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
                             QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")};
    // Containment compares text, so it is offered for text and for dates, which appendExpression
    // wraps in dtoc.
    if (kind == ValueKind::Text || kind == ValueKind::Date)
        operators << containsWord << notContainsWord;
    return operators;
}

QString valueProblem(ValueKind kind, const QString &value)
{
    switch (kind) {
    case ValueKind::Number: {
        bool number = false;
        value.trimmed().toDouble(&number);
        return number ? QString() : QStringLiteral("查询值必须是数值，请检查！");
    }
    case ValueKind::Date:
        // Checks the calendar as well as the form: 2024-02-30 is refused.
        return QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid()
                   ? QString()
                   : QStringLiteral("查询值不是有效的日期，请检查！");
    case ValueKind::Logical:
        // Nothing to refuse here: appendExpression writes .T. for 真 and .F. for anything else.
        return {};
    default:
        // A double quote in the value would end the literal it is placed in and swap inside and
        // outside for outsideLiterals.
        return value.contains(quote) ? QStringLiteral("查询值不可包含双引号，请检查！") : QString();
    }
}

// The number is the index the next entry will get, counted from 0, so this has to be called before
// the entry is added.
QString ConditionBuilder::placeholder() const { return placeholderWord + QString::number(entries.size()); }

// Builds the expression twice, with the value for the memo and with a placeholder for storedText.
// For field F, 包含 and the value abc as first entry, the memo gets F 包含 "%abc%" and storedText gets
// F 包含 "%查询值0%".
QString ConditionBuilder::appendExpression(ValueKind kind, const QString &field, const QString &op,
                                           const QString &connector, const QString &value, bool memoEmpty)
{
    // dtoc(F,1) gives yyyymmdd, so a date compares in that form.
    const bool containment = isContainment(op);
    // 2024-03-05 becomes 20240305, whose text order is also its date order. With containment the
    // date stays as typed, because dtoc is then called without its format number.
    const QString entry = kind == ValueKind::Date && !containment
                              ? QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"))
                                    .toString(QStringLiteral("yyyyMMdd"))
                              : (kind == ValueKind::Number ? value.trimmed() : value);
    const QString mark = placeholder();
    // Every call adds an entry, also for a logical value, which has no placeholder, and for a kind
    // that gets no expression. Indexes therefore keep matching the numbers in storedText.
    entries << entry;
    auto both = [&](const QString &head, const QString &tail) -> std::pair<QString, QString> {
        return {head + entry + tail, head + mark + tail};
    };
    std::pair<QString, QString> texts;
    if (containment) {
        const QString subject = kind == ValueKind::Date ? QStringLiteral("dtoc(") + field + u')' : field;
        texts = both(subject + u' ' + op + u' ' + quote + u'%', QStringLiteral("%") + quote);
    } else if (kind == ValueKind::Text) {
        texts = both(field + op + quote, QString(quote));
    } else if (kind == ValueKind::Number) {
        texts = both(field + op, {});
    } else if (kind == ValueKind::Logical) {
        const QString constant = entry == QStringLiteral("真") ? QStringLiteral(".T.") : QStringLiteral(".F.");
        texts = {field + op + constant, field + op + constant};
    } else if (kind == ValueKind::Date) {
        texts = both(QStringLiteral("dtoc(") + field + QStringLiteral(",1)") + op + quote, QString(quote));
    } else if (kind == ValueKind::Time) {
        texts = both(QStringLiteral("ttoc(") + field + QStringLiteral(",3)") + op + quote, QString(quote));
    } else {
        return {};
    }
    const QString lead = memoEmpty ? QString() : u' ' + connector + u' ';
    // An empty memo starts the stored text afresh, but entries stays. After three earlier entries
    // the new text holds 查询值3, which still finds its value at index 3.
    if (memoEmpty)
        storedText = texts.second;
    else
        storedText += lead + texts.second;
    return lead + texts.first;
}

void ConditionBuilder::appendSymbol(const QString &symbol, const QString &value)
{
    // The symbol has no placeholder in storedText; its entry only uses up a number.
    entries << value;
    storedText += symbol;
}

void ConditionBuilder::clear()
{
    storedText.clear();
    entries.clear();
}

// Translation comes before filling, so the words it replaces are not looked for in the values the
// user typed.
QString ConditionBuilder::runnable() const { return fillValues(TranslateCondition(storedText), entries); }

QString ConditionBuilder::numberForm(const std::vector<std::pair<QString, int>> &fields) const
{
    // Renaming runs before the values go in, so a value is not taken for a field name. With Qty as
    // field 3 and 5 as the value, Qty>查询值0 becomes 3>查询值0 and then 3>5. Placeholders pass through
    // unless a field has that very name.
    const QString words = outsideLiterals(TranslateCondition(storedText), [&](const QString &piece) {
        return renameNames(piece, [&](const QString &name) {
            const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto &field) {
                // The first field that matches wins; case is ignored for ASCII letters only.
                return text::equalsIgnoringAsciiCase(field.first, name);
            });
            return found == fields.end() ? name : QString::number(found->second);
        });
    });
    return fillValues(words, entries);
}

QString TranslateCondition(const QString &stored)
{
    return outsideLiterals(stored, [](QString piece) {
        // The longer 不包含 has to go before 包含, or it would end up as 不 Like. The added blanks keep
        // the SQL words apart from their neighbours.
        return piece.replace(QStringLiteral("_并且_"), QStringLiteral(" And "))
            .replace(QStringLiteral("_或者_"), QStringLiteral(" Or "))
            .replace(notContainsWord, QStringLiteral(" Not Like "))
            .replace(containsWord, QStringLiteral(" Like "));
    });
}

// Works inside literals too, since the placeholders of text, date and time values stand between
// quotes. A number that occurs twice is filled both times.
QString fillValues(QString text, const QStringList &values)
{
    // One pass: a value that itself reads like a placeholder stays as typed,
    // and 查询值1 is never found inside 查询值12.
    static const QRegularExpression mark(QStringLiteral("查询值(\\d+)"));
    QString result;
    qsizetype from = 0;
    for (auto match = mark.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const int index = found.captured(1).toInt();
        result += text.mid(from, found.capturedStart() - from);
        // A number without an entry leaves the placeholder standing as text.
        result += index < values.size() ? values[index] : found.captured();
        from = found.capturedEnd();
    }
    return result + text.mid(from);
}

namespace {

// Reads the condition token by token; false at the first token a condition
// of the quick report never holds.
class ConditionScan {
public:
    // Both arguments are kept by reference and have to outlive the scan.
    ConditionScan(const QString &condition, const QStringList &fieldNames) : text(condition), fields(fieldNames) {}

    // Each token is judged by itself; how tokens follow one another matters only inside dtoc and
    // ttoc. An empty or blank condition is sound.
    bool sound()
    {
        while (skipBlanks())
            if (!token())
                return false;
        return true;
    }

private:
    // Also serves as the end test: true means that at points to a character that may be read.
    bool skipBlanks()
    {
        while (at < text.size() && text[at].isSpace())
            ++at;
        return at < text.size();
    }
    bool literal()
    {
        // at stands on the opening quote, so the search starts one further. An unclosed literal
        // makes the condition unsound.
        const qsizetype end = text.indexOf(quote, at + 1);
        if (end < 0)
            return false;
        at = end + 1;
        return true;
    }
    bool number()
    {
        static const QRegularExpression form(QStringLiteral("-?\\d+(\\.\\d+)?"));
        // Anchored at the current position; otherwise the match could skip over text that was
        // never checked. A number needs a digit on both sides of its point.
        const QRegularExpressionMatch found =
            form.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!found.hasMatch())
            return false;
        at = found.capturedEnd();
        return true;
    }
    QString name()
    {
        const qsizetype start = at;
        while (at < text.size() && isNameCharacter(text[at]))
            ++at;
        return text.mid(start, at - start);
    }
    bool isField(const QString &word) const
    {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const QString &field) { return text::equalsIgnoringAsciiCase(field, word); });
    }
    bool expect(QChar c)
    {
        if (!skipBlanks() || text[at] != c)
            return false;
        ++at;
        return true;
    }
    // dtoc(F) or dtoc(F,1); ttoc(F,3).
    bool conversion()
    {
        // The function's name has already been read, so the bracket comes next. The argument has
        // to be one of the fields, and blanks are allowed between the parts.
        if (!expect(u'(') || !skipBlanks() || !isField(name()))
            return false;
        if (skipBlanks() && text[at] == u',') {
            ++at;
            if (!skipBlanks() || !number())
                return false;
        }
        return expect(u')');
    }
    bool token()
    {
        const QChar c = text[at];
        if (c == quote)
            return literal();
        // A minus sign is accepted only directly before a digit.
        if (c.isDigit() || (c == u'-' && at + 1 < text.size() && text[at + 1].isDigit()))
            return number();
        for (const QString &fixed : {QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<="),
                                     QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                     QStringLiteral("("), QStringLiteral(")"), QStringLiteral(".T."),
                                     QStringLiteral(".F.")})
            if (text.mid(at, fixed.size()).compare(fixed, Qt::CaseInsensitive) == 0) {
                // Case is ignored, so .t. passes as well as .T. does.
                at += fixed.size();
                return true;
            }
        if (!isNameCharacter(c))
            return false;
        // name moves past the word before it is judged, so conversion starts right behind dtoc or
        // ttoc. Lower case makes the tests below independent of how the words were typed.
        const QString word = text::asciiLower(name());
        if (word == QStringLiteral("dtoc") || word == QStringLiteral("ttoc"))
            return conversion();
        static const QStringList keywords = {QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
                                             QStringLiteral("like")};
        return keywords.contains(word) || isField(word);
    }

    const QString &text;
    const QStringList &fields;
    qsizetype at = 0;
};

} // namespace

// Expects text that is already translated and filled: a leftover 包含 or placeholder is neither a
// keyword nor, normally, a field and makes the condition fail.
QString conditionProblem(const QString &condition, const QStringList &fieldNames)
{
    return ConditionScan(condition, fieldNames).sound() ? QString() : QStringLiteral("查询表达式错误，请检查！");
}

bool symbolFits(const QString &memoText, int caret, const QString &symbol)
{
    if (caret < 2 || (symbol != QStringLiteral("(") && symbol != QStringLiteral(")")))
        return true;
    // Reads two places before the caret, so caret may be at most one more than the text's length.
    // In a=( with the caret at 3 this is the equals sign. Other symbols and a caret below 2 are
    // accepted without a look.
    const QChar before = memoText.at(caret - 2);
    const QString allowed = symbol == QStringLiteral("(") ? QStringLiteral(")><= ") : QStringLiteral("><=(");
    return allowed.contains(before);
}

} // namespace quickreport
