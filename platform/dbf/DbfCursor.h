// A forward cursor over the records of a table, with random access by
// record number, that never holds more than a chunk of about 64 KiB of
// records in memory.
//
// The cursor sees the records that the table counted when the cursor was
// made, in the files opened then (a pack or rewrite meanwhile does not
// disturb it). Values are decoded only when asked for, column by column.
// Bytes are copied under the table's locks held shared (TableLock.h), a
// chunk at a time, so a chunk never holds half of a record that a writer,
// in this process or another, was changing.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfTable.h"

#include <memory>
#include <vector>

namespace dbf {

class Cursor {
public:
    explicit Cursor(const Table &table);
    // For a writer that holds the table's lock itself: reads without taking it.
    Cursor(std::shared_ptr<const OpenTable> files, qint64 recordCount);

    qint64 recordCount() const { return count; }

    // Moves to the next record (the first one after construction); false
    // past the last, where the cursor stays.
    bool next();
    // Moves to the record of that number (1-based); throws db::Error when
    // there is none.
    void seek(qint64 recordNumber);

    // The current record; only valid after next() returned true or seek().
    qint64 recordNumber() const { return current; }
    bool isDeleted() const;
    db::Value value(int column) const;
    // The stored bytes of the current record (recordLength of them).
    const char *recordBytes() const { return record; }

private:
    void load(qint64 first);

    std::shared_ptr<const OpenTable> files;
    std::shared_ptr<TableState> state; // null when the owner holds the lock
    qint64 count = 0;
    qint64 current = 0;
    qint64 bufferFirst = 1;
    qint64 bufferCount = 0;
    qint64 chunkRecords = 1;
    std::vector<char> buffer;
    const char *record = nullptr;
};

} // namespace dbf
