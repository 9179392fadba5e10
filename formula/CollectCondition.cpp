// The summary condition; see CollectCondition.h.
#include "formula/CollectCondition.h"

#include "formula/ConditionBuilder.h"
#include "platform/text/NumberText.h"

#include <QRegularExpression>

namespace collect {
namespace {

// Collects a summary's where text with numbered placeholders and, beside it, the list of values
// they stand for. A placeholder's number is the index of its value, so the text, the list and the
// count must change together; adding a comparison, adding a symbol and clearing all keep to this.
// One helper writes a comparison twice, with the placeholder for the stored text and with the
// typed value for the memo. The connector and comparison words are turned into SQL by a separate
// step, and the values are put in by another.
const QString placeholderWord = QStringLiteral("查询值");

bool isContains(const QString &comparison)
{
    return comparison == condition::containsWord || comparison == condition::notContainsWord;
}

// The piece of the comparison with `value` where the value goes.
QString piece(const CollectCondition::Comparison &c, const QString &value)
{
    const QChar quote = u'"';
    switch (c.kind) {
    case db::FieldCategory::Text:
        return isContains(c.comparison)
                   ? c.field + u' ' + c.comparison + u' ' + quote + u'%' + value + u'%' + quote
                   : c.field + c.comparison + quote + value + quote;
    case db::FieldCategory::Numeric: return c.field + c.comparison + value;
    case db::FieldCategory::Logical:
        // The passed value is not used here, so a logical comparison stores no placeholder.
        // Whatever is not the true word counts as false.
        return c.field + c.comparison + (c.value == condition::trueWord ? QStringLiteral(".T.") : QStringLiteral(".F."));
    case db::FieldCategory::Date:
        // With a contains word the date is compared as text between percent signs, in the form
        // dtoc gives without its second argument. An operator compares the ",1" form with bare
        // digits instead.
        return isContains(c.comparison)
                   ? QStringLiteral("dtoc(") + c.field + QStringLiteral(") ") + c.comparison + u' ' + quote + u'%' +
                         value + u'%' + quote
                   : QStringLiteral("dtoc(") + c.field + QStringLiteral(",1)") + c.comparison + quote + value + quote;
    default: break;
    }
    return {};
}

} // namespace

CollectCondition::Outcome CollectCondition::addComparison(const Comparison &comparison, bool memoEmpty,
                                                          QString &memoPiece)
{
    QString value = comparison.value;
    if (comparison.kind == db::FieldCategory::Text && value.contains(u'"'))
        return Outcome::QuoteInText;
    if (comparison.kind == db::FieldCategory::Numeric && !text::parseNumber(value))
        return Outcome::NotANumber;
    // For example, 2024-03-05 is kept as 20240305. A contains search keeps its separators.
    if (comparison.kind == db::FieldCategory::Date && !isContains(comparison.comparison))
        value.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // The count before it is raised equals the index at which the value is appended below.
    const QString stored = piece(comparison, placeholderWord + QString::number(count));
    memoPiece = piece(comparison, comparison.value);
    if (!stored.isEmpty()) {
        // The memo decides, not the stored text: with an empty memo the piece replaces whatever
        // was stored, without a connector. The numbering still runs on, so the new placeholder
        // matches its value.
        const QString joined = u' ' + comparison.connector + u' ';
        where = memoEmpty ? stored : where + joined + stored;
        if (!memoEmpty)
            memoPiece = joined + memoPiece;
    }
    values << value;
    ++count;
    return Outcome::Added;
}

void CollectCondition::addSymbol(const QString &symbol, const QString &value)
{
    where += symbol;
    // No placeholder refers to this value, but it must take its place in the list to keep index
    // and count in step.
    values << value;
    ++count;
}

void CollectCondition::clear()
{
    where.clear();
    values.clear();
    count = 0;
}

QString CollectCondition::RewriteWords(const QString &condition)
{
    QString text = condition;
    text.replace(condition::andConnector, QStringLiteral(" And "));
    text.replace(condition::orConnector, QStringLiteral(" Or "));
    // This must come before the shorter word, which is part of it; otherwise 不包含 would turn into 不
    // followed by " Like ".
    text.replace(condition::notContainsWord, QStringLiteral(" Not Like "));
    text.replace(condition::containsWord, QStringLiteral(" Like "));
    return text;
}

QString CollectCondition::PutValuesIn(const QString &text) const
{
    static const QRegularExpression placeholder(placeholderWord + QStringLiteral("(\\d+)"));
    QString result;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator found = placeholder.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const qsizetype number = match.captured(1).toLongLong();
        result += text.mid(from, match.capturedStart() - from);
        // A number without a value leaves its placeholder standing: with two values, 查询值1 gives
        // the second one and 查询值7 stays.
        result += number < values.size() ? values[number] : match.captured();
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

} // namespace collect
