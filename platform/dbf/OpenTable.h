// The files of a table as opened at one moment: the table file, its memo
// file and the layout its header gave. Cursors keep the snapshot they started
// with, so a table replaced by a pack or rewrite under them goes on reading
// the files they opened until they end.
#pragma once

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/FileHandle.h"
#include "platform/dbf/MemoFile.h"

#include <memory>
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
};

// Opens the files; the caller holds the table's lock (shared suffices).
std::shared_ptr<OpenTable> openTable(const QString &path, bool writable, quint64 generation);

} // namespace dbf
