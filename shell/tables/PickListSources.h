// Where the items of a pick list come from, for the columns of a data
// table's grid and of a field table's editor alike: the items of an
// enumeration text, the values of a field of another data table in that
// table's sort order, or the values of a sub-field of a field table in the
// rows that hang off owner rows matching the current row.
//
// A field-table condition is a list of pairs "[O.f]=[T.g];": field f of the
// field table's owner table O equals field g of the current table T, whose
// value is read from the current row and bound. A condition that is not
// such a list, or a source naming a table, field table or field that is
// gone, offers nothing rather than every row.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace PickListSources {

// Each item ends with "|"; a last piece without one is an item too. A null
// or empty text gives none.
QStringList EnumerationItems(const QString &value);

// The values of a field of a data table of the open system, in the order
// of that table's remembered sort.
QStringList TableValues(int tableNumber, int fieldNumber);

struct FieldTableSource {
    int memoTableNumber = 0;
    int subFieldNumber = 0;
    QString condition; // stored number form
};

// Which owner rows meeting the condition give their field-table rows.
enum class OwnerRows {
    Every, // all of them, in file order
    First, // the first, its rows in the field table's remembered sort order
};

// The values of the sub-field; `current` is the current table's data set
// on the row the condition reads.
QStringList FieldTableValues(const FieldTableSource &source, const db::DataSet &current, OwnerRows which);

} // namespace PickListSources
