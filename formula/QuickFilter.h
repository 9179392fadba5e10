// The filter text of a quick query: the rows whose value in a field compares
// with one value by one operator, in the data set's filter language.
//
// Promises: the field stands in brackets and a quoted value has its inner
// quotes doubled, so no value can end its quotes early; a null value tests
// for null ("= null", "<> null"). Nothing is formed (nullopt) for a field
// kind that cannot be compared this way, or for an order operator on a null
// value: the caller keeps the filter it had.
#pragma once

#include "platform/db/FieldValue.h"

#include <QString>
#include <optional>

namespace condition {

// value is the field's text as the program shows it; isNull whether the
// field holds no value.
std::optional<QString> quickFilterText(const QString &field, db::FieldCategory kind, const QString &op,
                                       const QString &value, bool isNull);

// The value between single quotes, inner quotes doubled.
QString quotedFilterValue(const QString &value);

} // namespace condition
