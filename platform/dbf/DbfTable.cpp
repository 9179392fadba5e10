// Opening tables and writing single records in crash-tolerant order.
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

Table::Table(const QString &path, Access access)
    : tablePath(path), writable(access == Access::ReadWrite), state(tableState(path))
{
    finishInterruptedReplacement(path, *state);
    const std::shared_lock lock(state->mutex);
    files = openTable(path, writable, state->generation);
    count = files->readRecordCount();
}

void Table::create(const QString &path, const std::vector<Column> &columns)
{
    const TableLayout layout = newLayout(checkedNewColumns(columns));
    const std::shared_ptr<TableState> state = tableState(path);
    finishInterruptedReplacement(path, *state);
    const std::unique_lock lock(state->mutex);
    if (QFileInfo::exists(path))
        throw db::Error(QStringLiteral("表文件“%1”已经存在").arg(path));
    TableReplacement replacement(path);
    QByteArray header = headerBytes(layout, 0, QDate::currentDate());
    header.append(format::endOfFile);
    FileHandle(replacement.newTablePath(), FileHandle::Mode::Replace).writeAt(0, header.constData(), header.size());
    const bool withMemo = layout.memoFormat() != MemoFormat::None;
    if (withMemo)
        MemoFile::create(replacement.newMemoPath());
    replacement.commit(withMemo);
    ++state->generation;
}

void Table::refresh()
{
    const std::shared_lock lock(state->mutex);
    if (files->generation != state->generation)
        files = openTable(tablePath, writable, state->generation);
    count = files->readRecordCount();
}

void Table::prepareWrite()
{
    if (files->generation != state->generation) {
        std::shared_ptr<OpenTable> reopened = openTable(tablePath, writable, state->generation);
        if (reopened->columns != files->columns)
            throw db::Error(QStringLiteral("表文件“%1”的结构已被修改，请重新打开").arg(tablePath));
        files = std::move(reopened);
    }
    files->requireWritable();
    count = files->readRecordCount();
}

void Table::checkRecordNumber(qint64 recordNumber) const
{
    if (recordNumber < 1 || recordNumber > count)
        throw db::Error(QStringLiteral("记录号 %1 超出表文件“%2”的记录范围").arg(recordNumber).arg(tablePath));
}

void Table::stamp(quint32 recordCount)
{
    char prefix[format::headerPrefixSize] = {};
    stampHeader(prefix, recordCount, QDate::currentDate());
    files->table.writeAt(format::lastUpdateOffset, prefix + format::lastUpdateOffset, stampSize);
}

qint64 Table::append(const std::vector<db::Value> &values)
{
    if (values.size() != files->columns.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(tablePath));
    const std::unique_lock lock(state->mutex);
    prepareWrite();
    if (count >= std::numeric_limits<quint32>::max())
        throw db::Error(QStringLiteral("表文件“%1”的记录数已达上限").arg(tablePath));
    const TableLayout &layout = files->layout;
    QByteArray record = blankRecord(layout);
    std::vector<int> all(values.size());
    std::iota(all.begin(), all.end(), 0);
    writeValues(*files, record.data(), all, values);
    record.append(format::endOfFile);
    files->table.writeAt(layout.headerLength + count * layout.recordLength, record.constData(), record.size());
    stamp(quint32(count + 1));
    return ++count;
}

void Table::update(qint64 recordNumber, const std::vector<int> &columns, const std::vector<db::Value> &values)
{
    if (columns.size() != values.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(tablePath));
    const std::unique_lock lock(state->mutex);
    prepareWrite();
    for (const int column : columns) {
        if (column < 0 || size_t(column) >= files->columns.size())
            throw db::Error(QStringLiteral("表文件“%1”没有第 %2 个字段").arg(tablePath).arg(column + 1));
    }
    checkRecordNumber(recordNumber);
    const TableLayout &layout = files->layout;
    const qint64 offset = layout.headerLength + (recordNumber - 1) * layout.recordLength;
    QByteArray record(layout.recordLength, Qt::Uninitialized);
    if (files->table.readAt(offset, record.data(), record.size()) < record.size())
        throw db::Error(QStringLiteral("表文件“%1”的记录 %2 不完整").arg(tablePath).arg(recordNumber));
    writeValues(*files, record.data(), columns, values);
    passWriteStep(WriteStep::MemoStored);
    files->table.writeAt(offset, record.constData(), record.size());
    stamp(quint32(count));
}

void Table::setDeleted(qint64 recordNumber, bool deleted)
{
    const std::unique_lock lock(state->mutex);
    prepareWrite();
    checkRecordNumber(recordNumber);
    const TableLayout &layout = files->layout;
    const char flag = deleted ? format::recordDeleted : format::recordLive;
    files->table.writeAt(layout.headerLength + (recordNumber - 1) * layout.recordLength, &flag, 1);
    stamp(quint32(count));
}

} // namespace dbf
