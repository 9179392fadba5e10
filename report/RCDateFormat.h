// Dates and times written by the patterns of report formats: "yyyy" or "yy"
// the year, "m"/"mm" the month (the minutes after an hour), "d"/"dd" the
// day, "ddd" the short day name (周日 … 周六), "dddd" the long one (星期日 …
// 星期六), "ddddd" the short date (yyyy-mm-dd), "dddddd" the long date
// (yyyy年M月d日), "h"/"hh" the hour, "n"/"nn" the minutes, "s"/"ss" the
// seconds, "AM/PM" the twelve-hour clock with its marker AM or PM, "tt"
// the marker alone as 上午 or 下午; any
// other character is copied.
#pragma once

#include <QDateTime>
#include <QString>

namespace report {

QString formatDateTime(const QString &pattern, const QDateTime &when);

} // namespace report
