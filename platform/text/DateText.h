// Date and time texts: the program's short date form "yyyy-mm-dd", the time
// form "hh:mm:ss" (24 hours) and the two together, and the parsers for what
// users type.
//
// The writers give the empty text for an invalid value. The parsers accept
// blanks around the text, a four-digit year, one- or two-digit month, day,
// hour, minute and second, "-" or "/" between the date parts (the same one
// twice), and ":" between the time parts; the seconds may be left out. A
// date-time text is a date, optionally followed by blanks and a time; without
// a time it is midnight. Anything else gives an invalid value.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace text {

QString dateText(const QDate &date);
QString timeText(const QTime &time);
QString dateTimeText(const QDateTime &dateTime);

QDate parseDate(const QString &text);
QTime parseTime(const QString &text);
QDateTime parseDateTime(const QString &text);

} // namespace text
