// How everyone who touches one table file takes turns: the other programs
// on the folder, the other connections of this program, and the code of one
// connection.
//
// Between processes, and between connections of one process, an advisory
// lock on the table file (FileHandle::lock) held through the files that a
// Table opened (OpenTable.h): shared to read, exclusive to write. A statement
// holds it on every table it reads or writes for as long as it runs
// (Table::lock), taking the locks of its tables in the order of their file
// names so that no two statements wait for each other; a write outside a
// statement holds it exclusively for that write, a cursor outside one
// shared for each chunk of records or memo it copies. Locks are taken per
// statement or per write, never per row of a statement. Having the lock, a
// holder makes sure its files are still the table's (another process's pack
// renames new files over them) and reads the record count, and a writer the
// memo file's next free block, again: what it read before may be stale.
// Replacements (create, pack, rewrite, select into, drop) take turns per
// folder (ReplacementLock, TableReplacement.h) and hold the table's lock
// exclusively while they replace it.
//
// Within the process, one TableState per table file (keyed by its canonical
// folder and its name), shared by every Table and Cursor of the process.
// Readers hold its mutex shared only while they copy bytes (a chunk of
// records, one memo, the header); writers hold it exclusively for one whole
// write (a record with its memos and the header; a whole pack or rewrite).
// Nobody holds it across calls, so one thread may scan a table while it
// appends to it. A reader therefore sees whole records and memos, never
// half-written ones. A rewrite or a drop replaces or removes the files and
// bumps the generation; a Table that sees a new generation opens the files
// again.
//
// The order of taking them: the folder's replacement lock, then the table
// file's lock, then the state's mutex. The order of every write (record and
// end mark before the header's count, memo before the record) keeps a file
// sound after a crash.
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
