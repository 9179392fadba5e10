// The readings of value texts that operators and functions share, and the
// errors thrown where the language leaves a failure to the caller.
#include "formula/TransExpressionInternal.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace TransExpression::Internal {

namespace {

// Plain decimals of at most 15 digits ("-12.5"), the numbers formulas are
// made of and produce: the digits as an integer, divided by an exact power
// of ten, which rounds exactly as the full parser does. nullopt for
// anything else, which the full parser then reads.
std::optional<double> plainDecimal(const QString &text)
{
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = text.front() == u'-' || text.front() == u'+' ? 1 : 0;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else if (c >= u'0' && c <= u'9' && count < 15) {
            digits = digits * 10 + (c.unicode() - u'0');
            ++count;
            decimals += decimals >= 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = double(digits) / powers[std::max(decimals, 0)];
    return text.front() == u'-' ? -value : value;
}

// The number that the text of a finite value reads back as: the value
// rounded to 15 significant digits. Most results lie on a decimal D of at
// most 15 digits: scaled by a power of ten (exact up to 10^22) they round
// to a whole number below 10^15. That rounding moved them by at most 2^-52
// of themselves, less than half a unit of D's 15th digit, so D is the
// value's rounding, and D scaled back (a correctly rounded division) is
// the double that D's text reads as. Only the other values are written out
// and read back.
double fifteenDigits(double value)
{
    static constexpr double powers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    for (const double power : powers) {
        const double scaled = value * power;
        if (std::fabs(scaled) >= 1e15)
            break;
        // Below 10^15 the conversion to a whole number is exact and cheap.
        if (scaled == static_cast<double>(static_cast<long long>(scaled)))
            return scaled / power;
    }
    char buffer[32];
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    double rounded = value;
    std::from_chars(buffer, end, rounded);
    return rounded;
}

} // namespace

std::optional<double> numberOf(const QString &text)
{
    // References and literals, the usual non-numbers, fail at their first
    // character without a trip through the parser.
    const char16_t first = text.isEmpty() ? 0 : text.front().unicode();
    if (!(first >= u'0' && first <= u'9') && first != u'+' && first != u'-' && first != u'.' && first != u' ' &&
        first != u'\t')
        return std::nullopt;
    if (const std::optional<double> plain = plainDecimal(text))
        return plain;
    return text::parseNumber(text);
}

std::optional<double> numberOfValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return double(value.toLongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Negative zero is written "0", which reads as zero.
        return std::isfinite(number) ? std::optional<double>(fifteenDigits(number) + 0.0) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<double> integerOf(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    qsizetype i = trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? 1 : 0;
    if (i == trimmed.size())
        return std::nullopt;
    for (; i < trimmed.size(); ++i)
        if (trimmed[i] < u'0' || trimmed[i] > u'9')
            return std::nullopt;
    const std::optional<double> number = numberOf(trimmed);
    if (!number || std::fabs(*number) > integerLimit)
        return std::nullopt;
    return number;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

QString literalText(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

bool isNumericField(const db::Field &field) { return db::categoryOf(field.kind()) == db::FieldCategory::Numeric; }

double numberInField(const db::Field &field) { return numberInField(field, field.value()); }

double numberInField(const db::Field &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: return qvariant_cast<double>(value);
    case QMetaType::LongLong: return double(qvariant_cast<qlonglong>(value));
    case QMetaType::Int: return qvariant_cast<int>(value);
    default: return db::valueAsFloat(value, field.name());
    }
}

bool booleanOf(const QString &text)
{
    if (text::equalsIgnoringAsciiCase(text, QStringLiteral("true")))
        return true;
    if (text::equalsIgnoringAsciiCase(text, QStringLiteral("false")))
        return false;
    if (const std::optional<double> number = numberOf(text))
        return *number != 0;
    throw db::Error(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

double checkedNumber(double value)
{
    if (std::isnan(value))
        throw db::Error(QStringLiteral("Invalid floating point operation"));
    if (std::isinf(value))
        throw db::Error(QStringLiteral("Floating point overflow"));
    return fifteenDigits(value);
}

void throwDivisionByZero() { throw db::Error(QStringLiteral("Floating point division by zero")); }

void throwNotADate(const QString &text) { throw db::Error(QStringLiteral("'%1' is not a valid date").arg(text)); }

} // namespace TransExpression::Internal
