// Opening tables and writing records in crash-tolerant order, under the
// locks of TableLock.h.
#include "platform/dbf/DbfTable.h"

#include "platform/db/Error.h"
#include "platform/dbf/RecordCodec.h"
#include "platform/dbf/TableReplacement.h"
#include "platform/dbf/WriteSteps.h"

#include <QFileInfo>

#include <limits>
#include <mutex>
#include <numeric>

namespace dbf {
namespace {

// A Table keeps the open files, the state it shares through tableState and a record count. Every
// write of records goes through writing(), which holds the current files exclusively, takes the
// state's mutex, reads the count afresh and only then runs the caller's step. holdCurrentFiles
// supplies that hold and loops, reopening the files, until those it holds are the table's current
// ones. A lock kept in statementLock ends that search at once, because the files cannot be
// replaced under it.
db::Error structureChanged(const QString &path)
{
    return db::Error(QStringLiteral("表文件“%1”的结构已被修改，请重新打开").arg(path));
}

} // namespace

Table::Table(const QString &path, Access access)
    : tablePath(path), writable(access == Access::ReadWrite), state(tableState(path))
{
    // A committed replacement must be finished before the files are opened, or the Table would
    // start out on files about to be replaced.
    finishInterruptedReplacement(path, *state);
    const std::shared_lock lock(state->mutex);
    files = openTable(path, writable, state->generation);
    count = files->readRecordCount();
}

void Table::create(const QString &path, const std::vector<Column> &columns)
{
    const TableLayout layout = newLayout(checkedNewColumns(columns));
    const std::shared_ptr<TableState> state = tableState(path);
    const ReplacementLock replacing(path, *state);
    const std::unique_lock lock(state->mutex);
    // Checked under the replacement lock, so two callers creating the same table cannot both find
    // it missing.
    if (QFileInfo::exists(path))
        throw db::Error(QStringLiteral("表文件“%1”已经存在").arg(path));
    TableReplacement replacement(path, replacing);
    QByteArray header = headerBytes(layout, 0, QDate::currentDate());
    header.append(format::endOfFile);
    FileHandle(replacement.newTablePath(), FileHandle::Mode::Replace).writeAt(0, header.constData(), header.size());
    const bool withMemo = layout.memoFormat() != MemoFormat::None;
    if (withMemo)
        MemoFile::create(replacement.newMemoPath());
    replacement.commit(withMemo);
    ++state->generation;
}

std::optional<FileHold> Table::holdCurrentFiles(LockMode mode, Purpose purpose)
{
    for (;;) {
        {
            // The hold is taken before the checks, so that what they find still holds when the
            // caller gets it.
            FileHold hold(files, mode);
            if (statementLock)
                return hold; // nobody replaces the files while the statement holds them
            const bool replacementWaits = replacementCommitted(tablePath);
            if (!replacementWaits && files->isCurrent(tablePath, state->generation))
                return hold;
            if (replacementWaits && purpose == Purpose::Statement)
                return std::nullopt;
        }
        // The hold ended with the block above, since finishing a replacement could wait for it.
        // Nothing is held from here to the next round, so the files may change again and the loop
        // checks anew.
        if (purpose != Purpose::Statement)
            finishInterruptedReplacement(tablePath, *state);
        reopen(purpose);
    }
}

void Table::reopen(Purpose purpose)
{
    std::shared_ptr<OpenTable> reopened;
    {
        const std::shared_lock lock(state->mutex);
        reopened = openTable(tablePath, writable, state->generation);
    }
    // A write's values were arranged for the old columns, so other columns refuse it, and files
    // stays as it was. Reads and statements accept the new columns.
    if (purpose == Purpose::Write && reopened->columns != files->columns)
        throw structureChanged(tablePath);
    files = std::move(reopened);
}

void Table::refresh()
{
    const std::optional<FileHold> hold = holdCurrentFiles(LockMode::Shared, Purpose::Read);
    const std::shared_lock lock(state->mutex);
    count = files->readRecordCount();
}

void Table::lock(LockMode mode)
{
    // False means that nothing is held, so the waiting replacement can be finished here before the
    // next try.
    while (!lockAmongOthers(mode))
        finishInterruptedReplacement(tablePath, *state);
}

bool Table::lockAmongOthers(LockMode mode)
{
    std::optional<FileHold> hold = holdCurrentFiles(mode, Purpose::Statement);
    if (!hold)
        return false;
    // Moved into the member, the hold outlives this call and lasts until unlock() or the end of
    // the Table.
    statementLock.emplace(std::move(*hold));
    const std::shared_lock lock(state->mutex);
    count = files->readRecordCount();
    return true;
}

void Table::lockOpenFiles(LockMode mode)
{
    statementLock.emplace(files, mode);
    const std::shared_lock lock(state->mutex);
    count = files->readRecordCount();
}

template <typename Write>
void Table::writing(Write &&write)
{
    const std::optional<FileHold> hold = holdCurrentFiles(LockMode::Exclusive, Purpose::Write);
    const std::unique_lock lock(state->mutex);
    files->requireWritable();
    // The steps run by write() compute offsets and record numbers from count, so it has to be the
    // one under the lock and not the one from opening.
    count = files->readRecordCount();
    write();
}

void Table::checkRecordNumber(qint64 recordNumber) const
{
    if (recordNumber < 1 || recordNumber > count)
        throw db::Error(QStringLiteral("记录号 %1 超出表文件“%2”的记录范围").arg(recordNumber).arg(tablePath));
}

void Table::stamp(quint32 recordCount)
{
    // stampHeader addresses bytes by their place in the whole prefix, so a full one is built, but
    // only the 7 bytes of date and count reach the file. The zeros around them are not written.
    char prefix[format::headerPrefixSize] = {};
    stampHeader(prefix, recordCount, QDate::currentDate());
    files->table.writeAt(format::lastUpdateOffset, prefix + format::lastUpdateOffset, stampSize);
}

void Table::checkRoomFor(qint64 recordCount) const
{
    // The header stores the count in 32 bits. The sum is made in 64 bits, so it cannot wrap before
    // the comparison.
    if (count + recordCount > std::numeric_limits<quint32>::max())
        throw db::Error(QStringLiteral("表文件“%1”的记录数已达上限").arg(tablePath));
}

void Table::writeRecords(QByteArray &records, qint64 recordCount)
{
    const TableLayout &layout = files->layout;
    records.append(format::endOfFile);
    // With a header of 296 bytes and 3 records of 20 bytes the write starts at 356, where the old
    // end mark stood, and overwrites it.
    files->table.writeAt(layout.headerLength + count * layout.recordLength, records.constData(), records.size());
    stamp(quint32(count + recordCount));
    // Raised only after both writes succeeded; a failed append leaves the count at what the header
    // said.
    count += recordCount;
}

qint64 Table::append(const std::vector<db::Value> &values)
{
    // This check still holds inside writing(), which refuses files whose columns changed since.
    if (values.size() != files->columns.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(tablePath));
    writing([&] {
        checkRoomFor(1);
        QByteArray record = blankRecord(files->layout);
        std::vector<int> all(values.size());
        std::iota(all.begin(), all.end(), 0);
        writeValues(*files, record.data(), all, values);
        writeRecords(record, 1);
    });
    // Numbers start at 1, so the count that includes the new record is also its number.
    return count;
}

void Table::appendBatch(QByteArray &records, qint64 recordCount, const std::vector<PendingMemo> &memos,
                        const TableLayout &encodedFor)
{
    if (recordCount == 0)
        return;
    writing([&] {
        const TableLayout &layout = files->layout;
        // The record length is compared too, because the batch is cut into records by it and a
        // difference would shift every record after the first.
        if (files->columns != encodedFor.columns() || layout.recordLength != encodedFor.recordLength)
            throw structureChanged(tablePath);
        checkRoomFor(recordCount);
        // Record 2 of the batch begins at byte 100 when records are 50 bytes long. The memo fields
        // are filled in before the records are written, so no record on disk refers to memo data
        // not yet stored.
        for (const PendingMemo &memo : memos)
            writeValues(*files, records.data() + memo.record * layout.recordLength, {memo.column}, {memo.value});
        writeRecords(records, recordCount);
    });
}

void Table::update(qint64 recordNumber, const std::vector<int> &columns, const std::vector<db::Value> &values)
{
    if (columns.size() != values.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(tablePath));
    writing([&] {
        for (const int column : columns) {
            if (column < 0 || size_t(column) >= files->columns.size())
                throw db::Error(QStringLiteral("表文件“%1”没有第 %2 个字段").arg(tablePath).arg(column + 1));
        }
        checkRecordNumber(recordNumber);
        const TableLayout &layout = files->layout;
        // Record 1 lies right behind the header; record 3 of 20 bytes each begins 40 bytes further
        // on.
        const qint64 offset = layout.headerLength + (recordNumber - 1) * layout.recordLength;
        QByteArray record(layout.recordLength, Qt::Uninitialized);
        // The whole record is read because the fields not being updated are written back with it;
        // a short read would put undefined bytes into them.
        if (files->table.readAt(offset, record.data(), record.size()) < record.size())
            throw db::Error(QStringLiteral("表文件“%1”的记录 %2 不完整").arg(tablePath).arg(recordNumber));
        writeValues(*files, record.data(), columns, values);
        passWriteStep(WriteStep::MemoStored);
        files->table.writeAt(offset, record.constData(), record.size());
        // The count stays the same; the call is for the date.
        stamp(quint32(count));
    });
}

void Table::setDeleted(qint64 recordNumber, bool deleted)
{
    writing([&] {
        checkRecordNumber(recordNumber);
        const TableLayout &layout = files->layout;
        const char flag = deleted ? format::recordDeleted : format::recordLive;
        // Only the flag byte at the start of the record changes. Fields and memo data stay, so the
        // mark can be taken back.
        files->table.writeAt(layout.headerLength + (recordNumber - 1) * layout.recordLength, &flag, 1);
        stamp(quint32(count));
    });
}

} // namespace dbf
