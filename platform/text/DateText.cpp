// Date and time texts; the forms are described in DateText.h.
#include "platform/text/DateText.h"

#include <QRegularExpression>

namespace text {
namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss");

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

QString dateText(const QDate &date) { return date.toString(dateFormat); }
QString timeText(const QTime &time) { return time.toString(timeFormat); }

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
