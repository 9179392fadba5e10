// Dates and date-times inside the dialect's SQL: the texts "yyyy-mm-dd"
// and "yyyy-mm-dd hh:mm:ss" that the virtual tables give and the functions
// take and return, and the looser forms ctod and ctot read.
#pragma once

#include <QDate>
#include <QTime>
#include <optional>

namespace dbf {

struct FoxMoment {
    QDate date;
    std::optional<QTime> time; // set for a date-time
};

// Only the two stored forms, exactly: telling a date from any other text is
// what fox_plus and fox_minus need this for.
std::optional<FoxMoment> readStoredMoment(const QString &text);

// What ctod and ctot accept: a date "yyyy-mm-dd", "yyyy/mm/dd" (one-digit
// month and day allowed) or "mm/dd/yyyy", optionally followed by a blank or
// "T" and a time "hh:mm" or "hh:mm:ss"; blanks around are ignored.
std::optional<FoxMoment> readTypedMoment(const QString &text);

// The stored form: a date-time when moment.time is set, a date otherwise.
QString storedText(const FoxMoment &moment);

} // namespace dbf
