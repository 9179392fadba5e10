// A free table (.dbf with its .fpt) opened by path: its columns, its record
// count, and the writes of single records.
//
// Record numbers are 1-based, as FoxPro counts them. The record count is
// the one read at opening or at the last refresh() (a statement calls it at
// its start to see what other connections appended), plus the table's own
// appends.
//
// Writes (only to Visual FoxPro tables of the kind create() makes; see
// OpenTable::requireWritable) hold the table's lock for the whole write
// (TableLock.h) and keep the file sound if the program stops at any point:
// - append writes the memo data, then the record and the end mark, then the
//   record count in the header; a record without its count is not there;
// - update writes new memo data into fresh blocks, never over the old memo,
//   then the record that points at it in one write: the record's write is
//   the one step that changes the row;
// - every write sets the header's last-update date.
// A write that sees the files replaced by another connection's pack or
// rewrite since it opened them opens them again, and refuses (db::Error)
// when the columns changed.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfSchema.h"
#include "platform/dbf/OpenTable.h"
#include "platform/dbf/TableLock.h"

#include <QString>
#include <memory>
#include <vector>

namespace dbf {

class Table {
public:
    enum class Access { Read, ReadWrite };

    explicit Table(const QString &path, Access access = Access::Read);

    // Creates an empty Visual FoxPro table (and its memo file when a column
    // needs one) from columns that checkedNewColumns accepts. Refuses when
    // the table file exists.
    static void create(const QString &path, const std::vector<Column> &columns);

    const QString &path() const { return tablePath; }
    // Valid until the next refresh() or write, which may open new files.
    const std::vector<Column> &columns() const { return files->columns; }
    int columnIndex(const QString &name) const { return findColumn(files->columns, name); }
    qint64 recordCount() const { return count; }

    void refresh();

    // values parallel to columns(); returns the new record's number.
    qint64 append(const std::vector<db::Value> &values);
    // Writes values (parallel to columns, indexes into columns()).
    void update(qint64 recordNumber, const std::vector<int> &columns, const std::vector<db::Value> &values);
    void setDeleted(qint64 recordNumber, bool deleted);

private:
    friend class Cursor;

    // Under the exclusive lock: the current files and count, ready to write.
    void prepareWrite();
    void checkRecordNumber(qint64 recordNumber) const;
    void stamp(quint32 recordCount);

    QString tablePath;
    bool writable;
    std::shared_ptr<TableState> state;
    std::shared_ptr<OpenTable> files;
    qint64 count = 0;
};

} // namespace dbf
