// A data set's sort text and the stable client-side sort of its rows.
//
// The text is a comma-separated list of field names, each optionally
// followed by ASC or DESC (ASCII letter case free; ASC when left out); a
// name may stand in [brackets]. The empty text means natural order.
//
// Order: nulls before every value, texts in GBK byte order, numbers
// numerically, dates, times and date-times chronologically, false before
// true; DESC reverses a key entirely (nulls last). Rows equal on every key
// keep their relative order.
#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <vector>

namespace db {

struct RowStore;

struct SortKey {
    int field = -1;
    bool descending = false;
};

// db::Error for a field the data set does not have or a malformed item.
std::vector<SortKey> parseSortText(const QString &text, const std::vector<FieldDef> &fields);

// Reorders ids (row ids of the store) by the keys. Each row's key values are
// computed once per call.
void sortRows(std::vector<int> &ids, const RowStore &store, const std::vector<SortKey> &keys);

} // namespace db
