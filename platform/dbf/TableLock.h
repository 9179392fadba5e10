// The in-process coordination of everyone who touches one table file.
//
// Scheme: one TableState per table file (keyed by its canonical folder and
// its name), shared by every Table and Cursor of the process. Readers hold
// the lock shared only while they copy bytes (a chunk of records, one memo,
// the header); writers hold it exclusively for one whole write (a record with
// its memos and the header; a whole pack or rewrite). Nobody holds it across
// calls, so one thread may scan a table while it appends to it. A reader
// therefore sees whole records and memos, never half-written ones.
//
// A rewrite or a drop replaces or removes the files and bumps the
// generation; a Table that sees a new generation opens the files again.
//
// Other processes are not coordinated: the order of every write (record and
// end mark before the header's count, memo before the record) keeps a file
// sound after a crash, not against a second program writing at the same time.
#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <shared_mutex>

namespace dbf {

struct TableState {
    std::shared_mutex mutex;
    std::atomic<quint64> generation{0};
};

std::shared_ptr<TableState> tableState(const QString &tablePath);

} // namespace dbf
