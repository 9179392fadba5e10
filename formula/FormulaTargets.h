// What the formula editor offers to write a formula with: the targets a
// formula of the current table may have and the column entries of a table
// of the system, read from the metadata store.
//
// Promises:
// - A target is one of the table's own fields (a match table's column shown
//   beside a match field, and the row key, are none), or, for a field that
//   owns a field table, one of its sub-fields as "F@S" (never the field
//   itself): a formula writes into the table's own rows only.
// - Sub-fields come in MFieldOrder order, fields in FieldOrder order.
// Widget-free; every call asks the store again.
#pragma once

#include <QString>
#include <QStringList>

namespace formulas {

// The sub-fields of the field table hanging off the field; empty when the
// field owns none.
QStringList subFieldNames(const QString &connection, int systemNumber, int tableNumber, int fieldNumber);

// The targets of the table's formulas, for the fields of the grid's
// columns in column order.
QStringList targetFields(const QString &connection, int systemNumber, int tableNumber,
                         const QStringList &columnFields);

// "{T}", then for every field of the table "T.F", or "T.F@S" for each
// sub-field of a field that owns a field table; empty for a table the
// system does not have.
QStringList columnEntries(const QString &connection, int systemNumber, const QString &tableName);

} // namespace formulas
