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

// Qt 6.4 answers "which type does this QVariant hold" only through calls into
// its library (isValid(), metaType()); in loops over the cells of a column
// those calls cost more than the comparisons themselves. The type lives in
// the variant's own data, so these read it there, as Qt's inline code does.

inline bool isNull(const Value &value) { return value.data_ptr().typeInterface() == nullptr; }

// The T the value holds, or null when it holds none. A type registered twice
// (by two libraries) may also give null for a value that holds T: callers
// fall back to QVariant's own conversion then, never treat null as "not a T".
template <typename T>
const T *heldAs(const Value &value)
{
    const Value::Private &data = value.data_ptr();
    return data.typeInterface() == QMetaType::fromType<T>().iface() ? &data.get<T>() : nullptr;
}

} // namespace db
