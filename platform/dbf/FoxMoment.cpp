// Reading and writing the dialect's date and date-time texts.
#include "platform/dbf/FoxMoment.h"

#include "platform/text/DateText.h"

#include <QRegularExpression>

namespace dbf {

// The whole text has to match, and then name a real day and time. "2024-02-30" has the right shape
// but gives nullopt, so fox_plus and fox_minus do not take it for a date.
std::optional<FoxMoment> readStoredMoment(const QString &text)
{
    static const QRegularExpression stored(
        QStringLiteral(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})(?: ([0-9]{2}):([0-9]{2}):([0-9]{2}))?$)"));
    const QRegularExpressionMatch match = stored.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    FoxMoment moment;
    moment.date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!moment.date.isValid())
        return std::nullopt;
    // Group 4 exists just when the whole time part matched. Without it moment.time stays unset,
    // which is what marks the result as a plain date.
    if (match.hasCaptured(4)) {
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!time.isValid())
            return std::nullopt;
        moment.time = time;
    }
    return moment;
}

// In the pattern, \2 repeats the first separator, so "2024-1/5" is refused. Groups 1, 3 and 4 hold
// a year-first date, groups 5 to 7 month, day and year.
std::optional<FoxMoment> readTypedMoment(const QString &text)
{
    // year-first with the same separator twice, or month/day/year; then the time
    static const QRegularExpression typed(QStringLiteral(
        R"(^\s*(?:([0-9]{4})([-/])([0-9]{1,2})\2([0-9]{1,2})|([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})))"
        R"((?:[ T]\s*(\S+))?\s*$)"));
    const QRegularExpressionMatch match = typed.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    FoxMoment moment;
    // "3/5/2024" leaves group 1 unset, so groups 7, 5 and 6 give 5 March 2024.
    moment.date = match.hasCaptured(1)
                      ? QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt())
                      : QDate(match.captured(7).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!moment.date.isValid())
        return std::nullopt;
    if (match.hasCaptured(8)) {
        const QTime time = text::parseTime(match.captured(8));
        if (!time.isValid())
            return std::nullopt;
        moment.time = time;
    }
    return moment;
}

QString storedText(const FoxMoment &moment)
{
    const QString date = moment.date.toString(u"yyyy-MM-dd");
    // A set time decides the form, so midnight is still written as "00:00:00".
    return moment.time ? date + u' ' + moment.time->toString(u"hh:mm:ss") : date;
}

} // namespace dbf
