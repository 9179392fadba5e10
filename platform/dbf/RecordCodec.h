// Values of whole records: the null flags, the memo indirection and the
// field codec together. The caller holds the table's lock and passes a
// buffer of recordLength bytes.
//
// A nullable column whose null bit is set reads as null whatever its field
// holds; a null value sets the bit and writes the field's empty form. A null
// written to a column that is not nullable writes the empty form alone (see
// FieldCodec.h for what that reads back as).
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/OpenTable.h"

#include <QByteArray>
#include <vector>

namespace dbf {

bool isNullIn(const TableLayout &layout, const FieldLayout &field, const char *record);
// Sets or clears the null flag of a nullable column; nothing for another.
void setNullFlag(const TableLayout &layout, const FieldLayout &field, char *record, bool null);
db::Value readValue(const OpenTable &files, const char *record, int column);

// A live record with every column empty (null where nullable).
QByteArray blankRecord(const TableLayout &layout);

// Writes values into the columns of the record. Every value is checked
// before the first memo is stored, and memo data is stored before the field
// points at it, so a refused value leaves the record and its memos as they were.
void writeValues(OpenTable &files, char *record, const std::vector<int> &columns,
                 const std::vector<db::Value> &values);

// Both columns keep values in the same bytes: type, width, decimals and
// binary flag agree.
bool sameStorage(const Column &a, const Column &b);

// Copies a field between columns of the same storage byte for byte (memo
// data too, into the target's memo file), and its null flag.
void copyField(const OpenTable &from, const char *fromRecord, int fromColumn, OpenTable &to, char *toRecord,
               int toColumn);

} // namespace dbf
