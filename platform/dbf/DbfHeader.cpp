// Parsing and writing table headers; the checks here are what makes every
// later index into a record safe.
#include "platform/dbf/DbfHeader.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfError.h"
#include "platform/text/Gbk.h"

#include <cstring>

namespace dbf {
namespace {

using namespace format;

bool isVisualFoxPro(quint8 version)
{
    return version == versionVisualFoxPro || version == versionVisualFoxProAutoIncrement
        || version == versionVisualFoxProVarchar;
}

bool isKnownVersion(quint8 version)
{
    return isVisualFoxPro(version) || version == versionDbase3 || version == versionDbase3Memo
        || version == versionDbase4Memo || version == versionFoxPro2Memo;
}

// Width a type must have, 0 when the descriptor chooses it. Memo pointers are
// 4 binary bytes in Visual FoxPro tables and 10 digits in the older formats.
int requiredWidth(char type, bool visualFoxPro)
{
    switch (type) {
    case 'L': return 1;
    case 'I': return 4;
    case 'B': case 'Y': case 'T': case 'D': return 8;
    case 'M': case 'G': case 'W': case 'P': return visualFoxPro ? 4 : 10;
    default: return 0;
    }
}

bool allowedType(char type, bool visualFoxPro)
{
    static const char older[] = "CNFLDMGP";
    static const char foxPro[] = "CNFLDMGPIBYTVQW0";
    return type != '\0' && std::strchr(visualFoxPro ? foxPro : older, type) != nullptr;
}

QString fieldName(const char *descriptor)
{
    const char *end = static_cast<const char *>(std::memchr(descriptor, '\0', nameSize));
    const QByteArray bytes(descriptor, end ? end - descriptor : nameSize);
    return text::fromGbk(bytes.trimmed());
}

// Gives the null and length bits in field order and checks that the
// null-flags column holds them all.
void assignFlagBits(TableLayout &layout, const QString &fileName)
{
    int next = 0;
    for (FieldLayout &field : layout.fields) {
        if (field.column.nullable)
            field.nullBit = next++;
        if (field.column.type == 'V' || field.column.type == 'Q')
            field.lengthBit = next++;
    }
    if (next > layout.nullFlagsWidth * 8)
        throw damagedTable(fileName, QStringLiteral("空值标志列太短"));
}

} // namespace

bool TableLayout::visualFoxPro() const { return isVisualFoxPro(version); }

MemoFormat TableLayout::memoFormat() const
{
    for (const FieldLayout &field : fields) {
        if (isMemoType(field.column.type))
            return version == versionDbase3Memo || version == versionDbase4Memo ? MemoFormat::Dbt : MemoFormat::Fpt;
    }
    return MemoFormat::None;
}

std::vector<Column> TableLayout::columns() const
{
    std::vector<Column> result;
    result.reserve(fields.size());
    for (const FieldLayout &field : fields)
        result.push_back(field.column);
    return result;
}

int announcedHeaderLength(const char *prefix) { return readLittle16(prefix + headerLengthOffset); }

TableLayout parseHeader(const QByteArray &header, const QString &fileName)
{
    if (header.size() < headerPrefixSize)
        throw damagedTable(fileName, QStringLiteral("文件头不完整"));
    const char *bytes = header.constData();
    TableLayout layout;
    layout.version = quint8(bytes[0]);
    if (!isKnownVersion(layout.version))
        throw db::Error(QStringLiteral("表文件“%1”的格式不认识（版本 0x%2）")
                            .arg(fileName).arg(layout.version, 2, 16, QLatin1Char('0')));
    layout.headerLength = announcedHeaderLength(bytes);
    layout.recordLength = readLittle16(bytes + recordLengthOffset);
    layout.tableFlags = quint8(bytes[tableFlagsOffset]);
    if (layout.headerLength != header.size() || layout.headerLength < headerPrefixSize + 1)
        throw damagedTable(fileName, QStringLiteral("文件头长度不对"));
    if (layout.recordLength < 2)
        throw damagedTable(fileName, QStringLiteral("记录长度不对"));

    const bool foxPro = layout.visualFoxPro();
    int nextOffset = 1; // the older formats store no displacement: fields follow each other
    int position = headerPrefixSize;
    for (;; position += descriptorSize) {
        if (position < layout.headerLength && bytes[position] == char(descriptorTerminator))
            break;
        if (position + descriptorSize > layout.headerLength)
            throw damagedTable(fileName, QStringLiteral("字段说明超出文件头"));
        const char *descriptor = bytes + position;
        FieldLayout field;
        Column &column = field.column;
        column.name = fieldName(descriptor);
        column.type = descriptor[typeOffset];
        column.width = quint8(descriptor[widthOffset]);
        column.decimals = quint8(descriptor[decimalsOffset]);
        const quint8 flags = foxPro ? quint8(descriptor[fieldFlagsOffset]) : 0;
        column.nullable = flags & fieldFlagNullable;
        column.binary = flags & fieldFlagBinary;
        if (!allowedType(column.type, foxPro))
            throw db::Error(QStringLiteral("表文件“%1”的字段“%2”的类型“%3”不认识")
                                .arg(fileName, column.name, QString::fromLatin1(&column.type, 1)));
        // Older tools store character widths above 255 in the decimals byte.
        if (!foxPro && column.type == 'C') {
            column.width |= column.decimals << 8;
            column.decimals = 0;
        }
        field.offset = foxPro ? int(readLittle32(descriptor + displacementOffset)) : nextOffset;
        nextOffset += column.width;
        const int required = requiredWidth(column.type, foxPro);
        if (column.width < 1 || (required != 0 && column.width != required))
            throw damagedTable(fileName, QStringLiteral("字段“%1”的宽度不对").arg(column.name));
        if (field.offset < 1 || qint64(field.offset) + column.width > layout.recordLength)
            throw damagedTable(fileName, QStringLiteral("字段“%1”超出记录").arg(column.name));
        if (column.type == nullFlagsType) {
            layout.nullFlagsOffset = field.offset;
            layout.nullFlagsWidth = column.width;
        } else if (!(flags & fieldFlagSystem)) {
            layout.fields.push_back(field);
        }
    }
    if (layout.fields.empty())
        throw damagedTable(fileName, QStringLiteral("没有字段"));
    assignFlagBits(layout, fileName);
    return layout;
}

quint32 checkedRecordCount(const TableLayout &layout, const char *prefix, qint64 fileSize,
                           const QString &fileName)
{
    const quint32 count = readLittle32(prefix + recordCountOffset);
    if (layout.headerLength + qint64(count) * layout.recordLength > fileSize)
        throw damagedTable(fileName, QStringLiteral("记录数超出文件长度"));
    return count;
}

TableLayout newLayout(const std::vector<Column> &columns)
{
    TableLayout layout;
    int offset = 1;
    int nullable = 0;
    for (const Column &column : columns) {
        layout.fields.push_back({column, offset, -1, -1});
        offset += column.width;
        nullable += column.nullable ? 1 : 0;
    }
    if (nullable > 0) {
        layout.nullFlagsOffset = offset;
        layout.nullFlagsWidth = (nullable + 7) / 8;
        offset += layout.nullFlagsWidth;
    }
    layout.recordLength = offset;
    const int descriptors = int(columns.size()) + (nullable > 0 ? 1 : 0);
    layout.headerLength = headerPrefixSize + descriptors * descriptorSize + 1 + backlinkSize;
    if (layout.memoFormat() != MemoFormat::None)
        layout.tableFlags = tableFlagMemo;
    assignFlagBits(layout, QString());
    return layout;
}

QByteArray headerBytes(const TableLayout &layout, quint32 recordCount, const QDate &lastUpdate)
{
    QByteArray header(layout.headerLength, '\0');
    char *bytes = header.data();
    bytes[0] = char(layout.version);
    stampHeader(bytes, recordCount, lastUpdate);
    writeLittle16(bytes + headerLengthOffset, quint16(layout.headerLength));
    writeLittle16(bytes + recordLengthOffset, quint16(layout.recordLength));
    bytes[tableFlagsOffset] = char(layout.tableFlags);
    bytes[codePageOffset] = char(codePageGbk);

    char *descriptor = bytes + headerPrefixSize;
    const auto describe = [&](const QByteArray &name, char type, int offset, int width, int decimals, quint8 flags) {
        std::memcpy(descriptor, name.constData(), size_t(qMin<qsizetype>(name.size(), maxNameBytes)));
        descriptor[typeOffset] = type;
        writeLittle32(descriptor + displacementOffset, quint32(offset));
        descriptor[widthOffset] = char(width);
        descriptor[decimalsOffset] = char(decimals);
        descriptor[fieldFlagsOffset] = char(flags);
        descriptor += descriptorSize;
    };
    for (const FieldLayout &field : layout.fields) {
        const Column &column = field.column;
        const quint8 flags = (column.nullable ? fieldFlagNullable : 0) | (column.binary ? fieldFlagBinary : 0);
        describe(text::toGbk(column.name), column.type, field.offset, column.width, column.decimals, flags);
    }
    if (layout.nullFlagsWidth > 0)
        describe(QByteArray(nullFlagsName), nullFlagsType, layout.nullFlagsOffset, layout.nullFlagsWidth, 0,
                 nullFlagsFieldFlags);
    *descriptor = char(descriptorTerminator);
    return header;
}

void stampHeader(char *prefix, quint32 recordCount, const QDate &lastUpdate)
{
    prefix[lastUpdateOffset] = char(lastUpdate.year() % 100);
    prefix[lastUpdateOffset + 1] = char(lastUpdate.month());
    prefix[lastUpdateOffset + 2] = char(lastUpdate.day());
    writeLittle32(prefix + recordCountOffset, recordCount);
}

} // namespace dbf
