// The metadata rows of field tables: who owns a field table, reading its
// MemoTableName and MemoTableField rows, writing a new sub-field's rows and
// deleting every row of a field table.
//
// A field table belongs to one string field of a data table, the owner,
// named by its system, table and field numbers; the rows of its sub-fields
// carry these three numbers and the field table's own MemoTableNumber.
// Values enter every statement as bound parameters.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <vector>

namespace fieldtables {

struct FieldTableOwner {
    QString dataConnection; // the system's Data.mdb
    QString dbfConnection;  // the system's folder of free tables
    int systemNumber = 0;
    int tableNumber = 0;
    int fieldNumber = 0;

    // The field of the working state's current system and table.
    static FieldTableOwner OfCurrentTable(int fieldNumber);
};

struct StoredFieldTable {
    int number = 0; // MemoTableNumber
    QString name;
};

// The owner's MemoTableName rows in the order the store returns them: one
// when the field owns a field table, none when it owns none; more only in a
// store written by hand.
std::vector<StoredFieldTable> FieldTablesOf(const FieldTableOwner &owner);

struct StoredSubField {
    int number = 0; // MemoTableFieldNumber
    QString name;
    int width = 0;    // MFieldwidth
    int decimals = 0; // MFieldDigital
};

// The field table's file in the owner's system folder, found without regard
// to the case of its name and extension; empty when there is none. A stored
// name that is no table name (TableNames.h) raises its refusal, so no path
// is ever built from it.
QString FieldTablePath(const FieldTableOwner &owner, const QString &name);

// The sub-fields of the owner's field table in display order (MFieldOrder).
std::vector<StoredSubField> SubFieldsOf(const FieldTableOwner &owner, int memoTableNumber);

// Inserts the MemoTableField row of a new sub-field (its title the name,
// its display width the width) and its MemoTableInput row, which holds the
// five key numbers only; returns its MemoTableFieldNumber. `store` is a
// connection on owner.dataConnection.
int InsertSubFieldRows(const db::Connection &store, const FieldTableOwner &owner, int memoTableNumber,
                       const QString &name, int width, int decimals, int order);

// Deletes the owner's MemoTableSort, MemoTableInput, MemoTableField and
// MemoTableName rows, in this order, together or not at all.
void DeleteFieldTableRows(const FieldTableOwner &owner);

} // namespace fieldtables
