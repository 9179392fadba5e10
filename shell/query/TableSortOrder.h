// The remembered sort order of a data table: its TableSort rows, read into
// the keys the sort dialog shows and replaced by the keys it gives.
//
// Promises: every name is checked before a row goes, so a key that names no
// field of the table leaves the stored order as it was (a stored order the
// table cannot be shown with is never written); the old rows are replaced
// in one transaction. Values enter the statements as bound parameters.
#pragma once

#include "shell/query/Unit_Sort.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace TableSortOrder {

// The table's field names in field order.
QStringList FieldNames(const QString &connection, int systemNumber, int tableNumber);

// The first three stored keys, in the order the store returns them; a key
// whose field is gone shows an empty name, as the name lookup gives it.
std::vector<SortKeyChoice> Read(const QString &connection, int systemNumber, int tableNumber);

// The first key whose name is no field of the table, if any.
std::optional<QString> UnknownField(const QString &connection, int systemNumber, int tableNumber,
                                    const std::vector<SortKeyChoice> &keys);

// Replaces the stored keys by these (all names known).
void Write(const QString &connection, int systemNumber, int tableNumber, const std::vector<SortKeyChoice> &keys);

// "F1 ASC,F2 DESC": the client-side sort of the keys; empty for none.
QString SortText(const std::vector<SortKeyChoice> &keys);

} // namespace TableSortOrder
