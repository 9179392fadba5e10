// The value rules of fields: which stored type each field kind holds, how
// values and texts convert to it, and the text form the program shows.
//
// Promises: toFieldValue and parseFieldText return null or a value of the
// kind's stored type (see storedType below), or raise db::Error naming the
// field and the refused value. valueText never raises.
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {

// The groups that filters, sorts, locate and the program's own dispatch
// treat alike. Counters and 64-bit integers count as numbers.
enum class FieldCategory { Text, Numeric, Logical, Date, DateTime, Time, Memo, Binary, Other };

FieldCategory categoryOf(FieldKind kind);
bool isIntegerKind(FieldKind kind);

// The type a value of the kind is held as: QString for texts, memos and
// GUIDs, qint64 for integer kinds, double for float, currency and BCD, bool,
// QDate, QTime, QDateTime, and QByteArray for binary kinds. Unknown holds
// whatever it is given.
QMetaType storedType(FieldKind kind);

// Converts any value to the kind's stored type. Texts go through
// parseFieldText; Booleans become -1/0 in numeric kinds; a non-integral
// number rounds half away from zero into an integer kind.
Value toFieldValue(FieldKind kind, const Value &value, const QString &fieldName);

// Reads a text as the kind: numbers in the program's number form, dates and
// times in the forms text/DateText.h accepts, Booleans as True/False, T/F,
// .T./.F., -1/1/0 (ASCII letter case free). For every kind but the text
// kinds an empty or blank text is null.
Value parseFieldText(FieldKind kind, const QString &text, const QString &fieldName);

// Raises the db::Error that names a value a field cannot take.
[[noreturn]] void refuseValue(const QString &shown, const QString &fieldName);

// The program's text of a stored value (see Field::asString).
QString valueText(const Value &value);

// Reads a value as T: in place when it is held as T (rows hold their
// fields' stored types, so this is the common case in loops over many rows),
// through QVariant's conversion otherwise.
template <typename T>
T readAs(const Value &value)
{
    if (const T *held = heldAs<T>(value))
        return *held;
    return value.value<T>();
}

// Readers of a stored value as another type; null reads as 0, false, an
// invalid date. db::Error (naming the field) when the value has no such reading.
qint64 valueAsInteger(const Value &value, const QString &fieldName);
double valueAsFloat(const Value &value, const QString &fieldName);
bool valueAsBoolean(const Value &value, const QString &fieldName);
QDate valueAsDate(const Value &value, const QString &fieldName);
QDateTime valueAsDateTime(const Value &value, const QString &fieldName);

} // namespace db
