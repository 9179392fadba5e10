// The Paradox table reader; see ParadoxTable.h.
#include "platform/db/paradox/ParadoxTable.h"

#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/db/paradox/ParadoxMemo.h"
#include "platform/text/Gbk.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

namespace db::paradox {
namespace {

// Field types as the header writes them.
enum : quint8 {
    alpha = 0x01,
    date = 0x02,
    shortInteger = 0x03,
    longInteger = 0x04,
    money = 0x05,
    number = 0x06,
    logical = 0x09,
    memo = 0x0C,
    binary = 0x0D,
    formattedMemo = 0x0E,
    ole = 0x0F,
    graphic = 0x10,
    time = 0x14,
    timestamp = 0x15,
    autoIncrement = 0x16,
    bcd = 0x17,
    bytes = 0x18,
};

constexpr qsizetype baseHeader = 0x58;   // every version has this much head
constexpr qsizetype extendedHeader = 0x78; // Paradox 4 and later
constexpr quint8 firstExtendedVersion = 5;
constexpr quint8 longNameVersion = 12; // Paradox 7 keeps 261 bytes for the table name
constexpr qsizetype blockHead = 6;
constexpr qsizetype memoTail = 10;
constexpr qint64 millisecondsPerDay = 86400000;

struct Column {
    FieldDef field;
    quint8 type = 0;
    int size = 0;   // bytes in the record
    int offset = 0; // of the field in the record
};

bool isLarge(quint8 type)
{
    return type == memo || type == binary || type == formattedMemo || type == ole || type == graphic;
}

// The kind of a field type and whether a field of that type and size can
// be; nullopt for a type that cannot be read.
std::optional<FieldKind> kindOf(quint8 type, int size)
{
    switch (type) {
    case alpha:
        return size >= 1 && size <= 255 ? std::optional(FieldKind::String) : std::nullopt;
    case bytes:
        return size >= 1 && size <= 255 ? std::optional(FieldKind::Bytes) : std::nullopt;
    case date:
        return size == 4 ? std::optional(FieldKind::Date) : std::nullopt;
    case shortInteger:
        return size == 2 ? std::optional(FieldKind::SmallInt) : std::nullopt;
    case longInteger:
        return size == 4 ? std::optional(FieldKind::Integer) : std::nullopt;
    case autoIncrement:
        return size == 4 ? std::optional(FieldKind::AutoInc) : std::nullopt;
    case money:
        return size == 8 ? std::optional(FieldKind::Currency) : std::nullopt;
    case number:
        return size == 8 ? std::optional(FieldKind::Float) : std::nullopt;
    case logical:
        return size == 1 ? std::optional(FieldKind::Boolean) : std::nullopt;
    case time:
        return size == 4 ? std::optional(FieldKind::Time) : std::nullopt;
    case timestamp:
        return size == 8 ? std::optional(FieldKind::DateTime) : std::nullopt;
    case memo:
    case formattedMemo:
        return size >= memoTail && size <= 250 ? std::optional(FieldKind::Memo) : std::nullopt;
    case binary:
    case ole:
        return size >= memoTail && size <= 250 ? std::optional(FieldKind::Blob) : std::nullopt;
    case graphic:
        return size >= memoTail && size <= 250 ? std::optional(FieldKind::Graphic) : std::nullopt;
    default:
        return std::nullopt;
    }
}

using Decoder = std::function<QString(const QByteArray &)>;

Decoder decoderFor(int codePage, const QString &fileName)
{
    if (codePage == 0 || codePage == 936)
        return [](const QByteArray &bytes) { return text::fromGbk(bytes); };
    QByteArray name;
    switch (codePage) {
    case 932: name = "Shift_JIS"; break;
    case 949: name = "windows-949"; break;
    case 950: name = "Big5"; break;
    default:
        name = (codePage >= 1250 && codePage <= 1258 ? "windows-" : "IBM") + QByteArray::number(codePage);
        break;
    }
    auto decoder = std::make_shared<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder->isValid())
        throw Error(QStringLiteral("Paradox数据表“%1”的代码页%2不能识别。").arg(fileName).arg(codePage));
    return [decoder](const QByteArray &bytes) { return decoder->decode(bytes); };
}

quint16 word(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
quint32 longWord(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// Numbers in records are big-endian with the sign bit flipped, so that
// their bytes sort as the numbers do; all bytes zero is an empty value.
quint64 bigEndian(const char *data, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(data[i]);
    return value;
}

// A double stored with its sign bit set for positive numbers and every bit
// inverted for negative ones.
double storedDouble(const char *data)
{
    quint64 bits = bigEndian(data, 8);
    bits = bits & (quint64(1) << 63) ? bits ^ (quint64(1) << 63) : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool allZero(const char *data, int size)
{
    for (int i = 0; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

class TableFile {
public:
    explicit TableFile(const QString &path);

    std::vector<FieldDef> fields() const;
    std::vector<std::vector<Value>> rows();

private:
    [[noreturn]] void damaged() const;
    QByteArray bytesAt(qint64 position, qint64 count);
    void readHeader();
    Value valueOf(const Column &column, const char *data);
    Value largeValue(const Column &column, const char *data);

    QString path;
    QString fileName;
    QFile file;
    qint64 size = 0;
    int recordSize = 0;
    int headerSize = 0;
    qint64 blockSize = 0;
    quint32 recordCount = 0;
    int firstBlock = 0;
    std::vector<Column> columns;
    Decoder decode;
    std::unique_ptr<MemoFile> memos; // opened with the first value it holds
};

TableFile::TableFile(const QString &path) : path(path), fileName(QFileInfo(path).fileName()), file(path)
{
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("不能打开Paradox数据表“%1”。").arg(fileName));
    size = file.size();
    readHeader();
}

void TableFile::damaged() const
{
    throw Error(QStringLiteral("“%1”不是Paradox数据表，或者已经损坏。").arg(fileName));
}

QByteArray TableFile::bytesAt(qint64 position, qint64 count)
{
    if (position < 0 || count < 0 || position > size || count > size - position || !file.seek(position))
        damaged();
    QByteArray read = file.read(count);
    if (read.size() != count)
        damaged();
    return read;
}

void TableFile::readHeader()
{
    const QByteArray base = bytesAt(0, baseHeader);
    recordSize = word(base, 0x00);
    headerSize = word(base, 0x02);
    const quint8 fileType = quint8(base[0x04]);
    const int kilobytesPerBlock = quint8(base[0x05]);
    recordCount = longWord(base, 0x06);
    firstBlock = word(base, 0x0E);
    const int fieldCount = word(base, 0x21);
    const quint8 version = quint8(base[0x39]);
    // 0 is an indexed data file, 2 one without index; the others are indexes.
    if ((fileType != 0 && fileType != 2) || version < 3 || version > longNameVersion || recordSize == 0
        || kilobytesPerBlock < 1 || kilobytesPerBlock > 32 || fieldCount < 1 || fieldCount > 255
        || headerSize < baseHeader)
        damaged();
    blockSize = qint64(kilobytesPerBlock) * 1024;
    const QByteArray head = bytesAt(0, headerSize);
    const bool extended = version >= firstExtendedVersion;
    if (extended && headerSize < extendedHeader)
        damaged();
    const quint32 encryption = extended ? longWord(head, 0x5C) : longWord(head, 0x25);
    if (encryption != 0)
        throw Error(QStringLiteral("Paradox数据表“%1”已加密，不能读取。").arg(fileName));
    decode = decoderFor(extended ? word(head, 0x6A) : 0, fileName);

    // The field descriptions, the pointers that only the engine uses, the
    // table's name and then the field names, each ended by a zero byte.
    const qsizetype descriptions = extended ? extendedHeader : baseHeader;
    qsizetype at = descriptions + qsizetype(fieldCount) * 2 + 4 + qsizetype(fieldCount) * 4
        + (version >= longNameVersion ? 261 : 79);
    if (at > headerSize)
        damaged();
    int offset = 0;
    for (int index = 0; index < fieldCount; ++index) {
        const qsizetype end = head.indexOf('\0', at);
        if (end < 0)
            damaged();
        Column column;
        column.type = quint8(head[descriptions + index * 2]);
        column.size = quint8(head[descriptions + index * 2 + 1]);
        column.offset = offset;
        column.field.name = decode(head.mid(at, end - at));
        column.field.readOnly = true;
        const std::optional<FieldKind> kind = kindOf(column.type, column.size);
        if (column.type == bcd)
            throw Error(QStringLiteral("Paradox数据表“%1”的字段“%2”是BCD类型，不能读取。").arg(fileName, column.field.name));
        if (!kind || column.field.name.isEmpty())
            damaged();
        column.field.kind = *kind;
        if (column.type == alpha || column.type == bytes)
            column.field.size = column.size;
        else if (column.type == number || column.type == money)
            column.field.precision = 15;
        offset += column.size;
        columns.push_back(column);
        at = end + 1;
    }
    if (offset != recordSize)
        damaged();
}

std::vector<FieldDef> TableFile::fields() const
{
    std::vector<FieldDef> result;
    for (const Column &column : columns)
        result.push_back(column.field);
    return result;
}

Value TableFile::largeValue(const Column &column, const char *data)
{
    const int leader = column.size - int(memoTail);
    const QByteArray tail(data + leader, memoTail);
    MemoReference reference{longWord(tail, 0), longWord(tail, 4), word(tail, 8)};
    if (reference.length == 0)
        return {};
    QByteArray value;
    if (reference.offset == 0) {
        // Short enough to live in the record alone.
        if (reference.length > quint32(leader))
            damaged();
        value = QByteArray(data, qsizetype(reference.length));
    } else {
        if (!memos) {
            const QString memoPath = existingFileIgnoringCase(path.left(path.size() - 2) + QStringLiteral("mb"));
            if (memoPath.isEmpty())
                throw Error(QStringLiteral("Paradox数据表“%1”的备注文件不存在。").arg(fileName));
            memos = std::make_unique<MemoFile>(memoPath);
        }
        value = memos->read(reference);
    }
    if (column.field.kind == FieldKind::Memo)
        return decode(value);
    return value;
}

Value TableFile::valueOf(const Column &column, const char *data)
{
    if (isLarge(column.type))
        return largeValue(column, data);
    if (allZero(data, column.size))
        return {};
    switch (column.type) {
    case alpha: {
        const char *end = static_cast<const char *>(std::memchr(data, 0, size_t(column.size)));
        return decode(QByteArray(data, end ? end - data : column.size));
    }
    case bytes:
        return QByteArray(data, column.size);
    case shortInteger:
        return qint64(qint16(quint16(bigEndian(data, 2)) ^ 0x8000));
    case longInteger:
    case autoIncrement:
        return qint64(qint32(quint32(bigEndian(data, 4)) ^ 0x80000000u));
    case money:
    case number:
        return storedDouble(data);
    case logical:
        return quint8(data[0]) != 0x80;
    case date: {
        // Days counted from 1 January of the year 1, that day being 1.
        const qint64 days = qint32(quint32(bigEndian(data, 4)) ^ 0x80000000u);
        const QDate day = QDate(1, 1, 1).addDays(days - 1);
        if (days < 1 || !day.isValid())
            damaged();
        return day;
    }
    case time: {
        const qint64 milliseconds = qint32(quint32(bigEndian(data, 4)) ^ 0x80000000u);
        if (milliseconds < 0 || milliseconds >= millisecondsPerDay)
            damaged();
        return QTime::fromMSecsSinceStartOfDay(int(milliseconds));
    }
    case timestamp: {
        // Milliseconds since the start of the day before 1 January of the year 1.
        const double stored = storedDouble(data);
        if (!(stored >= millisecondsPerDay && stored < 1e17))
            damaged();
        const qint64 milliseconds = qint64(stored);
        const QDate day = QDate(1, 1, 1).addDays(milliseconds / millisecondsPerDay - 1);
        return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(milliseconds % millisecondsPerDay)));
    }
    default:
        damaged();
    }
}

std::vector<std::vector<Value>> TableFile::rows()
{
    std::vector<std::vector<Value>> result;
    const qint64 blocks = size < headerSize ? 0 : (size - headerSize) / blockSize;
    std::unordered_set<int> visited;
    for (int block = firstBlock; block != 0;) {
        if (block > blocks || !visited.insert(block).second)
            damaged();
        const QByteArray data = bytesAt(headerSize + (block - 1) * blockSize, blockSize);
        const int next = word(data, 0);
        const qint16 lastRecordOffset = qint16(word(data, 4));
        // A negative offset is an empty block.
        const qint64 records = lastRecordOffset < 0 ? 0 : lastRecordOffset / recordSize + 1;
        if (lastRecordOffset >= 0
            && (lastRecordOffset % recordSize != 0 || blockHead + records * recordSize > blockSize))
            damaged();
        if (qint64(result.size()) + records > qint64(recordCount))
            damaged();
        for (qint64 record = 0; record < records; ++record) {
            const char *bytes = data.constData() + blockHead + record * recordSize;
            std::vector<Value> row;
            row.reserve(columns.size());
            for (const Column &column : columns)
                row.push_back(valueOf(column, bytes + column.offset));
            result.push_back(std::move(row));
        }
        block = next;
    }
    if (result.size() != recordCount)
        damaged();
    return result;
}

} // namespace

std::vector<FieldDef> readFields(const QString &path) { return TableFile(path).fields(); }

ResultSet readTable(const QString &path)
{
    TableFile table(path);
    ResultSet result;
    result.fields = table.fields();
    result.rows = table.rows();
    return result;
}

} // namespace db::paradox
