// The dBase table writer; see DbaseWriter.h.
#include "platform/dbf/DbaseWriter.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/TableFiles.h"

#include <QDate>
#include <QFileInfo>

#include <cstring>

namespace dbf {
namespace {

constexpr int maxDbaseCharWidth = 254;
constexpr int memoFieldWidth = 10;
constexpr char memoEnd[] = {format::endOfFile, format::endOfFile};
constexpr quint32 heldRecordsLimit = 4096;

} // namespace

Column dbaseColumn(const Column &column)
{
    Column mapped{column.name, column.type, column.width, column.decimals, false, false};
    switch (column.type) {
    case 'C':
    case 'V':
        mapped.type = 'C';
        mapped.width = qMin(column.width, maxDbaseCharWidth);
        break;
    case 'I':
        mapped = {column.name, 'N', 11, 0, false, false};
        break;
    case 'B':
    case 'Y':
        mapped = {column.name, 'N', 20, 4, false, false};
        break;
    case 'T':
    case 'D':
        mapped = {column.name, 'D', 0, 0, false, false};
        break;
    case 'L':
        mapped = {column.name, 'L', 0, 0, false, false};
        break;
    case 'N':
    case 'F':
        break;
    default: // M, G, W, P, Q: data kept in the memo file
        mapped = {column.name, 'M', 0, 0, false, false};
        break;
    }
    return mapped;
}

std::vector<Column> checkedDbaseColumns(const std::vector<Column> &columns)
{
    std::vector<Column> mapped;
    mapped.reserve(columns.size());
    for (const Column &column : columns)
        mapped.push_back(dbaseColumn(column));
    mapped = checkedNewColumns(std::move(mapped));
    for (Column &column : mapped) {
        if (column.type == 'M')
            column.width = memoFieldWidth;
    }
    return mapped;
}

DbaseWriter::DbaseWriter(const QString &path, const std::vector<Column> &columns)
    : dbaseColumns(checkedDbaseColumns(columns))
{
    if (QFileInfo::exists(path))
        throw db::Error(QStringLiteral("表文件“%1”已经存在").arg(path));
    bool memoColumns = false;
    int offset = 1;
    for (const Column &column : dbaseColumns) {
        layout.fields.push_back({column, offset, -1, -1});
        offset += column.width;
        memoColumns = memoColumns || column.type == 'M';
    }
    layout.version = memoColumns ? format::versionDbase3Memo : format::versionDbase3;
    layout.recordLength = offset;
    layout.headerLength = format::headerPrefixSize + int(dbaseColumns.size()) * format::descriptorSize + 1;
    if (memoColumns) {
        memo.emplace(newCompanionPath(path, QStringLiteral("dbt")), FileHandle::Mode::Replace);
        char header[format::dbtBlockSize] = {};
        format::writeLittle32(header, nextMemoBlock);
        header[16] = char(format::versionDbase3); // the dBase III memo mark
        memo->writeAt(0, header, sizeof header);
    }
    table = FileHandle(path, FileHandle::Mode::Replace);
    QByteArray start = headerBytes(layout, 0, QDate::currentDate());
    start.append(format::endOfFile);
    table.writeAt(0, start.constData(), start.size());
}

void DbaseWriter::append(const std::vector<db::Value> &values)
{
    if (values.size() != dbaseColumns.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(table.path()));
    const qsizetype at = held.size();
    held.resize(at + layout.recordLength);
    try {
        encode(values, held.data() + at);
    } catch (...) {
        held.truncate(at);
        throw;
    }
    if (++heldCount == heldRecordsLimit)
        flush();
}

void DbaseWriter::encode(const std::vector<db::Value> &values, char *record)
{
    record[0] = format::recordLive;
    for (size_t i = 0; i < values.size(); ++i) {
        const FieldLayout &field = layout.fields[i];
        char *bytes = record + field.offset;
        if (field.column.type == 'M') {
            const QByteArray digits = memoBlockNumber(values[i], field.column);
            std::memcpy(bytes, digits.constData(), memoFieldWidth);
        } else {
            encodeField(field.column, columnValue(field.column, values[i]), bytes);
        }
    }
}

QByteArray DbaseWriter::memoBlockNumber(const db::Value &value, const Column &column)
{
    const db::Value converted = db::isNull(value) || value.typeId() == QMetaType::QByteArray
                                    ? value
                                    : columnValue(column, value);
    QByteArray data = memoData(column, converted);
    if (data.isEmpty())
        return QByteArray(memoFieldWidth, ' ');
    const quint32 block = nextMemoBlock;
    data.append(memoEnd, sizeof memoEnd);
    const qint64 blocks = (data.size() + format::dbtBlockSize - 1) / format::dbtBlockSize;
    data.resize(blocks * format::dbtBlockSize, '\0');
    // The data first, then the header's next free block: a memo file cut
    // short in between still describes itself.
    memo->writeAt(qint64(block) * format::dbtBlockSize, data.constData(), data.size());
    nextMemoBlock = quint32(block + blocks);
    char next[4];
    format::writeLittle32(next, nextMemoBlock);
    memo->writeAt(0, next, sizeof next);
    return QByteArray::number(block).rightJustified(memoFieldWidth, ' ');
}

void DbaseWriter::flush()
{
    if (heldCount == 0)
        return;
    held.append(format::endOfFile);
    table.writeAt(layout.headerLength + qint64(written) * layout.recordLength, held.constData(), held.size());
    written += heldCount;
    char prefix[format::headerPrefixSize] = {};
    stampHeader(prefix, written, QDate::currentDate());
    table.writeAt(format::lastUpdateOffset, prefix + format::lastUpdateOffset, stampSize);
    held.clear();
    heldCount = 0;
}

void DbaseWriter::finish() { flush(); }

} // namespace dbf
