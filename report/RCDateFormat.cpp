// The date and time pattern writer.
#include "report/RCDateFormat.h"

namespace report {

namespace {

// Writes a date and time by walking the pattern once from left to right. runOf measures how often
// a letter repeats, ignoring case, and formatDateTime chooses what to write by the letter and the
// length of its run. Two things reach beyond the current run: an AM/PM marker anywhere in the
// pattern puts all its hours on the twelve-hour clock, and an hour turns the next run of m into
// minutes.
int runOf(const QString &pattern, int at, QChar letter)
{
    int end = at;
    while (end < pattern.size() && pattern[end].toLower() == letter)
        ++end;
    return end - at;
}

QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

QString dayName(const QDate &date, bool longName)
{
    // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 = 0 picks 日 at the front.
    static const char16_t *const days = u"日一二三四五六";
    const QChar day(days[date.dayOfWeek() % 7]);
    return (longName ? QStringLiteral("星期") : QStringLiteral("周")) + day;
}

} // namespace

QString formatDateTime(const QString &pattern, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const QString marker = QStringLiteral("AM/PM");
    const bool twelveHours = pattern.contains(marker, Qt::CaseInsensitive);
    QString text;
    bool afterHour = false;
    for (int at = 0; at < pattern.size();) {
        // The marker is tested before the letters; otherwise its M would be read as a month.
        if (pattern.mid(at, marker.size()).compare(marker, Qt::CaseInsensitive) == 0) {
            text += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            at += int(marker.size());
            continue;
        }
        const QChar letter = pattern[at].toLower();
        const int run = runOf(pattern, at, letter);
        const auto number = [&](int value) { return run >= 2 ? twoDigits(value) : QString::number(value); };
        if (letter == u'y') {
            text += run >= 3 ? QString::number(date.year()) : twoDigits(date.year() % 100);
        } else if (letter == u'm') {
            // In "yyyy-mm-dd hh:mm" the first mm is the month and the second, after hh, the
            // minutes. Separators leave the flag set; only an m clears it.
            text += number(afterHour ? time.minute() : date.month());
            afterHour = false;
        } else if (letter == u'n') {
            text += number(time.minute());
        } else if (letter == u'd') {
            if (run >= 6)
                text += QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
            else if (run == 5)
                text += QStringLiteral("%1-%2-%3").arg(date.year()).arg(twoDigits(date.month()), twoDigits(date.day()));
            else if (run >= 3)
                text += dayName(date, run == 4);
            else
                text += number(date.day());
        } else if (letter == u'h') {
            // Maps 0 to 12, 12 to 12 and 13 to 1: (13 + 11) % 12 + 1 = 1.
            const int hour = twelveHours ? (time.hour() + 11) % 12 + 1 : time.hour();
            text += number(hour);
            afterHour = true;
        } else if (letter == u's') {
            text += number(time.second());
        } else if (letter == u't' && run == 2) {
            text += time.hour() < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
        } else {
            // A run is at least one character long, so the loop moves on here too.
            text += pattern.mid(at, run);
        }
        at += run;
    }
    return text;
}

} // namespace report
