// A free table (.dbf with its .fpt) opened by path: its columns, its record
// count, and the writes of single records and of batches of them.
//
// Record numbers are 1-based, as FoxPro counts them. The record count is
// the one read at opening, at lock() or at the last refresh(), plus the
// table's own appends.
//
// Writes (only to Visual FoxPro tables of the kind create() makes; see
// OpenTable::requireWritable) hold the table's locks for the whole write
// (TableLock.h) and keep the file sound if the program stops at any point:
// - append writes the memo data, then the records and the end mark, then the
//   record count in the header; a record without its count is not there;
// - update writes new memo data into fresh blocks, never over the old memo,
//   then the record that points at it in one write: the record's write is
//   the one step that changes the row;
// - every write sets the header's last-update date.
// Each write reads the record count and the memo file's next free block
// under the lock, so writers in other processes lose nothing of each other.
// A write that sees the files replaced by another connection's pack or
// rewrite since it opened them opens them again, and refuses (db::Error)
// when the columns changed.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfSchema.h"
#include "platform/dbf/OpenTable.h"
#include "platform/dbf/TableLock.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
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
    const TableLayout &layout() const { return files->layout; }
    int columnIndex(const QString &name) const { return findColumn(files->columns, name); }
    qint64 recordCount() const { return count; }

    void refresh();

    // Locks the table's files for a statement or another unit of work
    // (shared to read, exclusive to write) until the Table ends: the files
    // are the table's current ones then, the record count is the one under
    // the lock, and the table's reads and writes meanwhile take no lock of
    // their own.
    void lock(LockMode mode);
    // The same for one of several tables locked together. False, holding
    // nothing, when a committed replacement of the table waits to be
    // finished: the caller lets go of its other tables' locks, which the
    // replacement's finishing could wait for, finishes it
    // (finishInterruptedReplacement) and begins again.
    bool lockAmongOthers(LockMode mode);
    // Locks the files this Table has open as lock() does, without looking
    // for a replacement of them: for a table kept open between units of
    // work, which sees only its own program's replacements (by generation).
    void lockOpenFiles(LockMode mode);
    // Lets go of what lock() or lockOpenFiles() holds.
    void unlock() { statementLock.reset(); }

    // values parallel to columns(); returns the new record's number.
    qint64 append(const std::vector<db::Value> &values);
    // Writes values (parallel to columns, indexes into columns()).
    void update(qint64 recordNumber, const std::vector<int> &columns, const std::vector<db::Value> &values);
    void setDeleted(qint64 recordNumber, bool deleted);

    // A memo value of a record of a batch, stored when the batch is written.
    struct PendingMemo {
        qint64 record; // index in the batch
        int column;
        db::Value value;
    };
    // Appends a batch of records encoded for encodedFor (each its
    // recordLength bytes, without the end mark; their memo fields are
    // filled in here), refusing it when the table's columns are no longer
    // those. Leaves records changed.
    void appendBatch(QByteArray &records, qint64 recordCount, const std::vector<PendingMemo> &memos,
                     const TableLayout &encodedFor);

private:
    friend class Cursor;

    // What holdCurrentFiles does when the files were replaced meanwhile: a
    // statement's lock gives up where a committed replacement waits (the
    // statement holds other locks that finishing it could wait for), and a
    // write refuses files with other columns than those it was given values for.
    enum class Purpose { Statement, Read, Write };
    // Holds the table's current files in mode, opening them again where
    // another connection replaced them; none for a Statement when a
    // committed replacement waits.
    std::optional<FileHold> holdCurrentFiles(LockMode mode, Purpose purpose);
    void reopen(Purpose purpose);
    // Runs write under the table's locks with the current files and count.
    template <typename Write>
    void writing(Write &&write);
    void checkRecordNumber(qint64 recordNumber) const;
    void checkRoomFor(qint64 recordCount) const;
    // Writes records (with the end mark appended here) after the last
    // record, then the new count and date.
    void writeRecords(QByteArray &records, qint64 recordCount);
    void stamp(quint32 recordCount);

    QString tablePath;
    bool writable;
    std::shared_ptr<TableState> state;
    std::shared_ptr<OpenTable> files;
    std::optional<FileHold> statementLock;
    qint64 count = 0;
};

} // namespace dbf
