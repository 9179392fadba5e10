// The byte level of the workbook file.
#include "workbook/RC_BifWriters.h"

#include <algorithm>

namespace RC_BifWriters {

void WriteBiffRecord(ByteWriter &stream, quint16 id, const char *data, qsizetype length)
{
    qsizetype done = 0;
    // The test comes last so that empty data still gets its header. 10000 bytes become 8224 under
    // id, then 1776 under ContinueRecord.
    do {
        const qsizetype piece = std::min(length - done, MaxRecordData);
        stream.u16(done == 0 ? id : ContinueRecord);
        stream.u16(quint16(piece));
        stream.bytes(data + done, piece);
        done += piece;
    } while (done < length);
}

qsizetype AnsiToUtf16Buffer(QStringView text, ByteWriter &buffer)
{
    // UTF-16 in memory already has the file's byte order here, so one copy does; other hosts go
    // unit by unit through u16.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        buffer.bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    } else {
        for (const QChar character : text)
            buffer.u16(character.unicode());
    }
    return text.size();
}

QStringView Utf16Prefix(QStringView text, qsizetype maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    qsizetype units = maxUnits;
    // With maxUnits 0 there is no last unit to look at.
    if (units > 0 && text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

void WriteUnicodeString(ByteWriter &buffer, const QString &text, qsizetype maxUnits)
{
    const QStringView cut = Utf16Prefix(text, maxUnits);
    // Counts the cut text, in code units; a maxUnits above 0xFFFF could wrap this field.
    buffer.u16(quint16(cut.size()));
    buffer.u8(1);
    AnsiToUtf16Buffer(cut, buffer);
}

void WriteHexRecords(ByteWriter &stream, const char *hex) { stream.bytes(QByteArray::fromHex(hex)); }

} // namespace RC_BifWriters
