// Date and time texts; the forms are described in DateText.h.
#include "platform/text/DateText.h"

#include <QRegularExpression>

namespace text {
namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// [0-9] rather than \d, which would also take full-width and other digits.
// Year, month, day: captures 1, 3 and 4 (2 is the separator, used twice).
const QString datePattern = QStringLiteral("([0-9]{4})([-/])([0-9]{1,2})\\2([0-9]{1,2})");
// Hour, minute and optional second: captures 1 to 3.
const QString timePattern = QStringLiteral("([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?");
constexpr int dateTimeTimeCapture = 5;

// Expressions are compiled once; matching a shared expression is thread-safe.
QRegularExpressionMatch matchWhole(const QRegularExpression &expression, const QString &text)
{
    return expression.match(text.trimmed());
}

const QRegularExpression &dateExpression()
{
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(datePattern));
    return expression;
}

const QRegularExpression &timeExpression()
{
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(timePattern));
    return expression;
}

const QRegularExpression &dateTimeExpression()
{
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(
        datePattern + QStringLiteral("(?:\\s+") + timePattern + QStringLiteral(")?")));
    return expression;
}

QDate dateOf(const QRegularExpressionMatch &match)
{
    return QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
}

QTime timeOf(const QRegularExpressionMatch &match, int first)
{
    return QTime(match.captured(first).toInt(), match.captured(first + 1).toInt(),
                 match.captured(first + 2).toInt());
}

} // namespace

namespace {

// Writes value in `digits` decimal digits, leading zeros kept.
QChar *putDigits(QChar *at, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = QChar(u'0' + value % 10);
    return at + digits;
}

} // namespace

// By hand for the common years: QDate::toString goes through the locale
// and the calendar, which made dates the dearest values of a large export.
QString dateText(const QDate &date)
{
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return date.toString(dateFormat);
    QString result(10, Qt::Uninitialized);
    QChar *at = putDigits(result.data(), date.year(), 4);
    *at++ = u'-';
    at = putDigits(at, date.month(), 2);
    *at++ = u'-';
    putDigits(at, date.day(), 2);
    return result;
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return {};
    QString result(8, Qt::Uninitialized);
    QChar *at = putDigits(result.data(), time.hour(), 2);
    *at++ = u':';
    at = putDigits(at, time.minute(), 2);
    *at++ = u':';
    putDigits(at, time.second(), 2);
    return result;
}

QString dateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return dateText(dateTime.date()) + u' ' + timeText(dateTime.time());
}

QDate parseDate(const QString &text)
{
    const auto match = matchWhole(dateExpression(), text);
    return match.hasMatch() ? dateOf(match) : QDate();
}

QTime parseTime(const QString &text)
{
    const auto match = matchWhole(timeExpression(), text);
    return match.hasMatch() ? timeOf(match, 1) : QTime();
}

QDateTime parseDateTime(const QString &text)
{
    const auto match = matchWhole(dateTimeExpression(), text);
    if (!match.hasMatch())
        return {};
    const QDate date = dateOf(match);
    const QTime time = match.hasCaptured(dateTimeTimeCapture) ? timeOf(match, dateTimeTimeCapture)
                                                              : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace text
