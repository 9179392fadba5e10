// Byte layout of the stream primitives; everything is little-endian.
#include "store/RCStream.h"

#include "platform/text/Gbk.h"

#include <QtEndian>
#include <cstring>

namespace RCStream {

namespace {

// Writes values to a device in a fixed byte order and holds the two longer reads, fonts and
// strings. Integers go through writeLittle, and doubles reach it as their 64 raw bits; the
// composite writers call the simple ones field by field. No tags or padding are stored, so a
// reader must take the same fields in the same order and widths.
template <typename T> void writeLittle(QIODevice &stream, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    stream.write(bytes, sizeof(T));
}

} // namespace

void Reader::ReadLogFont(TLogFont &font)
{
    // The record is read whole or not at all: with fewer than 60 bytes left the buffer stays zero
    // and the rest is consumed.
    char raw[logFontBytes] = {};
    if (bytesLeft() >= logFontBytes)
        std::memcpy(raw, ReadBytes(logFontBytes).data(), sizeof raw);
    else
        at = end;
    // Five 32-bit numbers fill bytes 0 to 19, eight single bytes follow at 20 to 27, and the face
    // name takes 28 to 59.
    const auto int32At = [&raw](int offset) { return qFromLittleEndian<qint32>(raw + offset); };
    font.Height = int32At(0);
    font.Width = int32At(4);
    font.Escapement = int32At(8);
    font.Orientation = int32At(12);
    font.Weight = int32At(16);
    font.Italic = quint8(raw[20]);
    font.Underline = quint8(raw[21]);
    font.StrikeOut = quint8(raw[22]);
    font.CharSet = quint8(raw[23]);
    font.OutPrecision = quint8(raw[24]);
    font.ClipPrecision = quint8(raw[25]);
    font.Quality = quint8(raw[26]);
    font.PitchAndFamily = quint8(raw[27]);
    std::memcpy(font.FaceName.data(), raw + 28, font.FaceName.size());
}

QString Reader::ReadString()
{
    const qint32 length = ReadInteger();
    if (length <= 0)
        return {};
    // The length is checked before any bytes are taken: a length of 10 with 4 bytes left skips
    // those 4 and gives the empty text.
    if (length > bytesLeft()) {
        at = end;
        return {};
    }
    return text::fromGbk(ReadBytes(length));
}

void WriteByte(QIODevice &stream, quint8 value) { writeLittle<quint8>(stream, value); }
void WriteSmallInt(QIODevice &stream, qint16 value) { writeLittle<qint16>(stream, value); }
void WriteInteger(QIODevice &stream, qint32 value) { writeLittle<qint32>(stream, value); }
void WriteColor(QIODevice &stream, qint32 value) { WriteInteger(stream, value); }
void WriteFlags(QIODevice &stream, qint32 value) { WriteInteger(stream, value); }

void WriteDouble(QIODevice &stream, double value)
{
    // Copying the bits avoids a numeric conversion, so ReadDouble gets back the same value.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittle<quint64>(stream, bits);
}

void WriteRect(QIODevice &stream, const TRect &rect)
{
    WriteInteger(stream, rect.Left);
    WriteInteger(stream, rect.Top);
    WriteInteger(stream, rect.Right);
    WriteInteger(stream, rect.Bottom);
}

void WriteLogFont(QIODevice &stream, const TLogFont &font)
{
    // The order must match the offsets in ReadLogFont; 20 + 8 + 32 bytes make the 60 of a record.
    for (qint32 value : {font.Height, font.Width, font.Escapement, font.Orientation, font.Weight})
        WriteInteger(stream, value);
    for (quint8 value : {font.Italic, font.Underline, font.StrikeOut, font.CharSet, font.OutPrecision,
                         font.ClipPrecision, font.Quality, font.PitchAndFamily})
        WriteByte(stream, value);
    stream.write(font.FaceName.data(), qint64(font.FaceName.size()));
}

void WriteString(QIODevice &stream, const QString &text)
{
    const QByteArray bytes = text::toGbk(text);
    // The length counts GBK bytes, not characters, so two Chinese characters of two bytes each
    // store 4. An empty text is a length of 0 alone.
    WriteInteger(stream, qint32(bytes.size()));
    if (!bytes.isEmpty())
        stream.write(bytes);
}

} // namespace RCStream
