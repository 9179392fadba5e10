// The remembered sort order of a field table: the MemoTableSort rows of
// its owning table and field, read into sort keys by sub-field name and
// replaced by the keys the sort dialog gives.
//
// Promises: a stored row whose sub-field is gone, or whose sort type is
// neither "asc" nor "desc" (in any letter case), gives no key; a key whose
// name is no sub-field of the field table is neither stored nor returned.
// The old rows are replaced in one transaction; values are bound.
#pragma once

#include "shell/query/Unit_Sort.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace FieldTableSortOrder {

// The field table of one field of a data table, in one store and system.
struct Owner {
    QString connection;
    int systemNumber = 0;
    int tableNumber = 0;
    int fieldNumber = 0;
};

// The sub-fields' names in their designed order.
QStringList SubFieldNames(const Owner &owner);

// The stored keys, in the order the store returns them.
std::vector<SortKeyChoice> Read(const Owner &owner);

// Replaces the stored keys by those of these keys that name sub-fields,
// and returns them.
std::vector<SortKeyChoice> Write(const Owner &owner, const std::vector<SortKeyChoice> &keys);

// The keys as the "order by" list of a statement: names quoted.
QString OrderClause(const std::vector<SortKeyChoice> &keys);

} // namespace FieldTableSortOrder
