// What the translators between the name form and the number form of stored
// texts share: the numbered names they read from the metadata store and
// the rewriting pass itself.
//
// Rows without a name are left out of every list: such a row cannot be
// referenced, and an empty pattern would match everywhere.
#pragma once

#include "store/MetadataQuery.h"

#include <QString>
#include <vector>

namespace nameforms {

using metadata::NumberedName;

// (TableNumber, TableName) of the system's data tables, in store order.
std::vector<NumberedName> systemTables(const QString &connection, int systemNumber);
// (FieldNumber, Field_Name) of a data table, in store order.
std::vector<NumberedName> tableFields(const QString &connection, int systemNumber, int tableNumber);
// (MemoTableFieldNumber, MemoTableFieldName) of the field table of a field.
std::vector<NumberedName> memoTableFields(const QString &connection, int systemNumber, int tableNumber,
                                          int fieldNumber);
// The distinct match tables of a table's input conditions, in the order
// they first occur; the i-th (from 0) has the alias letter aliasLetter(i).
std::vector<int> matchTables(const QString &connection, int systemNumber, int tableNumber);
QString aliasLetter(std::size_t index);

// One pattern and what it becomes. A rule whose replacement equals its
// pattern keeps a reference as it is and so shields the shorter patterns
// that lie inside it.
struct Rewrite {
    QString pattern;
    QString replacement;
};

// One pass over the text from left to right: at each place the longest
// pattern that matches there is replaced (the first of equally long ones in
// rule order) and the pass goes on after it, so a name that contains
// another name wins over it, no replacement is looked at again and the pass
// always ends. A pattern that begins or ends with a digit matches only
// where no further digit stands before or after it, so the number 12 is
// never found inside 123. Empty patterns are ignored.
QString rewrite(const QString &text, std::vector<Rewrite> rules);

// Every occurrence of the pattern, found without regard to the case of
// Latin letters, replaced in one pass from left to right.
QString replaceIgnoringAsciiCase(const QString &text, const QString &pattern, const QString &replacement);

} // namespace nameforms
