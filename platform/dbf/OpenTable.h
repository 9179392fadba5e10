// The files of a table as opened at one moment: the table file, its memo
// file and the layout its header gave. Cursors keep the snapshot they started
// with, so a table replaced by a pack or rewrite under them goes on reading
// the files they opened until they end.
//
// The advisory lock of the table file (TableLock.h) is held through these
// files by FileHolds, counted: the first hold locks the file, the last one to
// end unlocks it, so a statement's lock covers the reads and writes made
// through the same files meanwhile. A shared hold under an exclusive one is
// covered by it; an exclusive hold under a shared one is refused, because
// changing a lock's mode lets another writer in between.
#pragma once

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/FileHandle.h"
#include "platform/dbf/MemoFile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dbf {

struct OpenTable {
    FileHandle table;
    std::optional<MemoFile> memo;
    TableLayout layout;
    std::vector<Column> columns;
    quint64 generation = 0;

    // The record count of the header now, checked against the file's length.
    quint32 readRecordCount() const;
    // Throws db::Error unless this layer may write the table: opened for
    // writing, a Visual FoxPro table of the kind it creates, without an
    // index file it cannot keep up to date.
    void requireWritable() const;
    // Whether these are the files of the table at path now: no rewrite in
    // this process (generation) or in another (a file renamed over) replaced them.
    bool isCurrent(const QString &path, quint64 currentGeneration) const;

private:
    friend class FileHold;
    mutable std::mutex holdMutex;
    mutable int holds = 0;
    mutable LockMode heldMode = LockMode::Shared;
};

class FileHold {
public:
    FileHold(std::shared_ptr<const OpenTable> files, LockMode mode);
    ~FileHold();
    FileHold(FileHold &&other) noexcept = default;
    FileHold &operator=(FileHold &&) = delete;
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

private:
    std::shared_ptr<const OpenTable> files; // null once moved from
};

// Opens the files; the caller holds the table's lock (shared suffices).
std::shared_ptr<OpenTable> openTable(const QString &path, bool writable, quint64 generation);

} // namespace dbf
