// Puts new files in place of a table's files (create, pack, rewrite) so
// that a stop at any moment leaves either the old table or the new one.
//
// The new files are written beside the old ones under hidden names. commit
// makes them durable, writes a marker file under a draft name, syncs it and
// renames it into place (from then on the new table wins), renames the new
// files over the old ones, removes an old memo file that the new table no
// longer needs, and removes the marker. Opening a table finishes a
// replacement that stopped after its marker and discards the new files of
// one that stopped before it; a marker that is not whole (an older writer
// made it in place and stopped before its text) counts as not there.
//
// Replacements of the tables of one folder take turns, across processes: a
// ReplacementLock (an exclusive advisory lock on the folder) is held from
// before the new files are made until they are in place, and what a stopped
// replacement left is finished or discarded only under it, so one program
// never takes another's unfinished files for left-overs.
#pragma once

#include "platform/dbf/FileHandle.h"
#include "platform/dbf/TableLock.h"

#include <QString>

#include <optional>

namespace dbf {

class ReplacementLock {
public:
    // Waits for the replacements of other tables of the folder and finishes
    // or discards what a stopped replacement of this table left.
    ReplacementLock(const QString &tablePath, TableState &state);

private:
    FileHandle folder;
};

class TableReplacement {
public:
    // The caller holds the folder's replacement lock, and the table's file
    // lock exclusively when the table exists, until commit returns.
    TableReplacement(const QString &tablePath, const ReplacementLock &held);
    ~TableReplacement(); // discards the new files unless committed
    TableReplacement(const TableReplacement &) = delete;
    TableReplacement &operator=(const TableReplacement &) = delete;

    const QString &newTablePath() const { return newTable; }
    const QString &newMemoPath() const { return newMemo; }

    // withMemo: the new table has a memo file at newMemoPath().
    void commit(bool withMemo);

private:
    QString tablePath;
    QString newTable;
    QString newMemo;
    bool committed = false;
};

// Completes or discards what a stopped replacement left; takes the folder's
// replacement lock itself when there is anything to do. The caller holds no
// table file lock, which a replacement waits for while it holds the folder's.
void finishInterruptedReplacement(const QString &tablePath, TableState &state);

// A replacement of the table is committed but not yet installed: the files
// at its path are about to be replaced.
bool replacementCommitted(const QString &tablePath);

// The table file opened and locked exclusively, for as long as it stays
// open: for a replacement or removal that waits for the statements and
// writes on the table and keeps new ones out. None when there is no table.
std::optional<FileHandle> lockedTableFile(const QString &tablePath);

} // namespace dbf
