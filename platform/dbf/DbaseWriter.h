// Writes a new dBase table: the level-5 layout that dBase III to 5 and the
// dBase drivers read (version byte 0x03, or 0x83 with a .dbt memo file;
// 32-byte descriptors, no null flags, GBK code page mark), filled by
// appending records.
//
// dBase knows the column types C, N, F, L, D and M only, so the other
// free-table types are mapped (dbaseColumn): I to N(11,0), B and Y to
// N(20,4), T to D (the date part), G and the other memo-like types to M,
// V to C; C is at most 254 wide, and binary flags are dropped. Memo fields
// hold their first block as ten right-aligned digits; each memo starts on a
// 512-byte block of the .dbt and ends with two 0x1A bytes, as dBase III
// writes it.
//
// Promises: the columns are checked (names and widths as for free tables)
// before any file is made, and an existing table file is never replaced.
// Records reach the file in batches, each followed by the end mark and then
// the header's record count, so the table read at any moment holds whole
// records only. Values are converted to their columns as the free-table
// engine converts them (FreeTableValues.h); one that cannot be raises
// db::Error naming the column, and the records before it stay.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfSchema.h"
#include "platform/dbf/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace dbf {

Column dbaseColumn(const Column &column);

// The columns a dBase table gets for these, mapped and checked; db::Error
// naming the first column that cannot be written.
std::vector<Column> checkedDbaseColumns(const std::vector<Column> &columns);

class DbaseWriter {
public:
    // Makes the table (and its memo file when a column needs one).
    DbaseWriter(const QString &path, const std::vector<Column> &columns);
    DbaseWriter(const DbaseWriter &) = delete;
    DbaseWriter &operator=(const DbaseWriter &) = delete;

    const std::vector<Column> &columns() const { return dbaseColumns; }
    // values parallel to columns().
    void append(const std::vector<db::Value> &values);
    // Writes the records still held back.
    void finish();

private:
    void encode(const std::vector<db::Value> &values, char *record);
    QByteArray memoBlockNumber(const db::Value &value, const Column &column);
    void flush();

    std::vector<Column> dbaseColumns;
    TableLayout layout;
    FileHandle table;
    std::optional<FileHandle> memo;
    quint32 nextMemoBlock = 1;
    quint32 written = 0;
    QByteArray held; // encoded records not yet in the file
    quint32 heldCount = 0;
};

} // namespace dbf
