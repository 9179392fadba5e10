// Pack and rewrite share one copy loop: records are read through a cursor
// that relies on the exclusive lock held here, and written in chunks to the
// new files.
#include "platform/dbf/DbfRewrite.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/OpenTable.h"
#include "platform/dbf/RecordCodec.h"
#include "platform/dbf/TableFiles.h"
#include "platform/dbf/TableLock.h"
#include "platform/dbf/TableReplacement.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <numeric>
#include <optional>

namespace dbf {
namespace {

// Each operation takes the table's replacement lock first, then the lock on the table file, then
// the state's mutex, and raises the state's generation once the table file has changed. copyTable
// serves both pack and rewrite: without new columns it maps each column to itself and skips
// deleted records, with them it follows the given source list and keeps every record. Each copied
// record starts blank and receives byte copies where the storage is unchanged and converted values
// elsewhere. The header is written last, when the number of copied records is known.
constexpr qsizetype writeChunkBytes = 64 * 1024;

db::Value converted(const db::Value &value, const Column &target)
{
    // The catch covers the conversion alone. An error that writeValues throws later for the same
    // value is not caught, so it ends the rewrite before the commit.
    try {
        return db::toFieldValue(fieldKind(target), value, target.name);
    } catch (const db::Error &) {
        return {}; // the documented rule: what the new type cannot hold becomes empty
    }
}

// Copies the table into new files: with the given columns fed from
// sources, or (pack) with its own columns unchanged and without the deleted
// records.
void copyTable(const QString &path, const std::optional<std::vector<Column>> &newColumns,
               const std::vector<int> &sources)
{
    const std::shared_ptr<TableState> state = tableState(path);
    const ReplacementLock replacing(path, *state);
    // Nobody replaces the table while this holds the folder's replacement
    // lock, so the files opened now stay the table's.
    const std::shared_ptr<OpenTable> old = openTable(path, true, state->generation);
    old->table.lock(LockMode::Exclusive);
    // The mutex comes after the file lock, as in Table's writes; two threads taking them in
    // opposite orders could wait for each other.
    const std::unique_lock lock(state->mutex);
    old->requireWritable();
    const qint64 count = old->readRecordCount();
    const bool dropDeleted = !newColumns;
    const std::vector<Column> columns = newColumns ? *newColumns : old->columns;
    std::vector<int> from = sources;
    // Pack gets the identity mapping: three columns give the sources 0, 1, 2.
    if (dropDeleted) {
        from.resize(columns.size());
        std::iota(from.begin(), from.end(), 0);
    }
    if (from.size() != columns.size())
        throw db::Error(QStringLiteral("改写表文件“%1”时字段的来源个数不对").arg(path));
    // Sources index old->columns unchecked in the loop below, so they are checked here, before any
    // new file is made. -1 stands for no source.
    for (const int source : from) {
        if (source < -1 || source >= int(old->columns.size()))
            throw db::Error(QStringLiteral("改写表文件“%1”时字段的来源不对").arg(path));
    }

    TableReplacement replacement(path, replacing);
    OpenTable target;
    target.layout = newLayout(columns);
    target.columns = columns;
    target.table = FileHandle(replacement.newTablePath(), FileHandle::Mode::Replace);
    const bool withMemo = target.layout.memoFormat() != MemoFormat::None;
    if (withMemo) {
        // The new memo file keeps the old block size; the default serves a table that had no memo
        // file until now.
        MemoFile::create(replacement.newMemoPath(), old->memo ? old->memo->blockSize() : format::defaultMemoBlockSize);
        target.memo.emplace(replacement.newMemoPath(), MemoFormat::Fpt, true);
    }

    Cursor cursor(old, count);
    QByteArray chunk;
    // Records go in behind the space of the header, which stays unwritten until the count is
    // final.
    qint64 offset = target.layout.headerLength;
    quint32 written = 0;
    std::vector<int> convertedColumns;
    std::vector<db::Value> convertedValues;
    while (cursor.next()) {
        if (dropDeleted && cursor.isDeleted())
            continue;
        QByteArray record = blankRecord(target.layout);
        convertedColumns.clear();
        convertedValues.clear();
        for (size_t i = 0; i < columns.size(); ++i) {
            const int source = from[i];
            if (source < 0)
                continue;
            if (sameStorage(old->columns[size_t(source)], columns[i])) {
                copyField(*old, cursor.recordBytes(), source, target, record.data(), int(i));
            } else {
                convertedColumns.push_back(int(i));
                convertedValues.push_back(converted(cursor.value(source), columns[i]));
            }
        }
        writeValues(target, record.data(), convertedColumns, convertedValues);
        record[0] = cursor.isDeleted() ? format::recordDeleted : format::recordLive;
        chunk += record;
        ++written;
        // With records of 100 bytes the chunk is written at 656 records (65600 bytes), the first
        // multiple to reach 65536.
        if (chunk.size() >= writeChunkBytes) {
            target.table.writeAt(offset, chunk.constData(), chunk.size());
            offset += chunk.size();
            chunk.clear();
        }
    }
    // The end mark keeps the last chunk from being empty, so even a table without records gets it
    // right after the header.
    chunk.append(format::endOfFile);
    target.table.writeAt(offset, chunk.constData(), chunk.size());
    const QByteArray header = headerBytes(target.layout, written, QDate::currentDate());
    target.table.writeAt(0, header.constData(), header.size());

    replacement.commit(withMemo);
    ++state->generation;
}

} // namespace

void pack(const QString &tablePath)
{
    copyTable(tablePath, std::nullopt, {});
}

void rewrite(const QString &tablePath, const std::vector<Column> &columns, const std::vector<int> &sources)
{
    copyTable(tablePath, checkedNewColumns(columns), sources);
}

void dropTable(const QString &tablePath)
{
    const std::shared_ptr<TableState> state = tableState(tablePath);
    const ReplacementLock replacing(tablePath, *state);
    const std::optional<FileHandle> held = lockedTableFile(tablePath);
    if (!held)
        throw db::Error(QStringLiteral("找不到表文件“%1”").arg(tablePath));
    const std::unique_lock lock(state->mutex);
    const auto remove = [](const QString &path) {
        if (!QFile::remove(path))
            throw db::Error(QStringLiteral("删除文件“%1”失败").arg(path));
    };
    remove(tablePath);
    // Raised before the companion files go, so a failure to remove one of them still leaves the
    // files opened earlier outdated.
    ++state->generation;
    for (const QString &extension : {QStringLiteral("fpt"), QStringLiteral("cdx")}) {
        // The lookup repeats until it finds nothing, so several matching files all go. A failed
        // removal throws, which keeps the loop from finding the same file forever.
        for (QString companion = companionPath(tablePath, extension); !companion.isEmpty();
             companion = companionPath(tablePath, extension))
            remove(companion);
    }
}

} // namespace dbf
