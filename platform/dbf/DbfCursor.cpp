// The record loop of every scan: next() is an increment and a compare except
// once per chunk.
#include "platform/dbf/DbfCursor.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/RecordCodec.h"

#include <mutex>

namespace dbf {
namespace {

constexpr qint64 chunkBytes = 64 * 1024;

} // namespace

Cursor::Cursor(const Table &table)
    : files(table.files), state(table.state), count(table.count),
      chunkRecords(qMax<qint64>(1, chunkBytes / files->layout.recordLength))
{
}

Cursor::Cursor(std::shared_ptr<const OpenTable> files, qint64 recordCount)
    : files(std::move(files)), count(recordCount),
      chunkRecords(qMax<qint64>(1, chunkBytes / this->files->layout.recordLength))
{
}

bool Cursor::next()
{
    if (current >= count) {
        current = count + 1;
        record = nullptr;
        return false;
    }
    ++current;
    if (current >= bufferFirst + bufferCount)
        load(current);
    record = buffer.data() + (current - bufferFirst) * files->layout.recordLength;
    return true;
}

void Cursor::seek(qint64 recordNumber)
{
    if (recordNumber < 1 || recordNumber > count)
        throw db::Error(QStringLiteral("记录号 %1 超出表文件“%2”的记录范围").arg(recordNumber).arg(files->table.path()));
    current = recordNumber;
    if (current < bufferFirst || current >= bufferFirst + bufferCount)
        load(current);
    record = buffer.data() + (current - bufferFirst) * files->layout.recordLength;
}

void Cursor::load(qint64 first)
{
    const TableLayout &layout = files->layout;
    const qint64 records = qMin(chunkRecords, count - first + 1);
    const qint64 bytes = records * layout.recordLength;
    buffer.resize(size_t(bytes));
    const qint64 offset = layout.headerLength + (first - 1) * layout.recordLength;
    qint64 got = 0;
    if (state) {
        const FileHold hold(files, LockMode::Shared);
        const std::shared_lock lock(state->mutex);
        got = files->table.readAt(offset, buffer.data(), bytes);
    } else {
        got = files->table.readAt(offset, buffer.data(), bytes);
    }
    if (got < bytes)
        throw damagedTable(files->table.path(), QStringLiteral("记录数超出文件长度"));
    bufferFirst = first;
    bufferCount = records;
}

bool Cursor::isDeleted() const { return record[0] == format::recordDeleted; }

db::Value Cursor::value(int column) const
{
    const FieldLayout &field = files->layout.fields[size_t(column)];
    if (state && isMemoType(field.column.type) && !isNullIn(files->layout, field, record)) {
        const FileHold hold(files, LockMode::Shared);
        const std::shared_lock lock(state->mutex);
        return readValue(*files, record, column);
    }
    return readValue(*files, record, column);
}

} // namespace dbf
