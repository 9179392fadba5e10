// How values are held in the metadata store, and how they enter statements.
//
// Logical values are stored as -1 (true) and 0 (false). Dates and times are
// stored as texts that sort in time order: "yyyy-MM-dd", "HH:mm:ss" and
// "yyyy-MM-dd HH:mm:ss" (to the second); a date-time at midnight is stored as
// its date alone, so a date and the same day's midnight compare equal. The
// shell of the engine shows these texts as they are.
#pragma once

#include "platform/db/Value.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace db::jet {

QString storedDate(const QDate &date);
QString storedTime(const QTime &time);
QString storedDateTime(const QDateTime &moment);

// A stored date, time or date-time text (also the forms users type, see
// platform/text/DateText.h) read into its parts. Returns false when the text
// is none of them; a part the text does not carry stays invalid.
bool readMoment(const char *utf8, int length, QDate &date, QTime &time);

// The stored form of a text that names a moment; empty when it names none.
QString normalizedMoment(const QString &text);

// The stored form of a logical value given as a number or a text ("True",
// "False", "Yes", "No", "On", "Off" in any case, or a number: non-zero is
// true); nothing when the value is no logical value.
std::optional<int> logicalValue(sqlite3_value *value);

// Binds a value of the data layer (Value.h) to parameter `index`; a value of
// another type raises db::Error.
void bindValue(sqlite3_stmt *statement, int index, const Value &value);

} // namespace db::jet
