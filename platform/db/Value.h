// The value of a field, a cell or a bound parameter.
//
// Null is an invalid QVariant (a default-constructed one). A value that is
// not null holds one of: bool, qint64, double, QString, QDate, QTime,
// QDateTime, QByteArray. Providers and data sets convert to these types on
// entry, so code above the data layer never meets int, float or QChar values.
#pragma once

#include <QVariant>

namespace db {

using Value = QVariant;

inline bool isNull(const Value &value) { return !value.isValid(); }

} // namespace db
