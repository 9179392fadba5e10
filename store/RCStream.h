// The stream primitives of the program's own binary files (the system file
// and the report file): little-endian integers, doubles, rectangles, 60-byte
// font records and GBK strings with a 32-bit byte length in front.
//
// Files are written through a device and read back from their bytes in
// memory (a Reader): a report page is thousands of small values, and a
// device call per value would cost more than the values themselves.
//
// Reading past the end yields 0 for numbers, zero bytes for records and the
// empty text for a string, and consumes what was left; a string whose stored
// length is 0, negative or longer than the bytes left reads as empty, so a
// corrupt length never makes a huge allocation. Callers that must tell a
// short file from a good one check `bytesLeft` (or `StringFits` before a
// string) themselves.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace RCStream {

struct TRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    bool operator==(const TRect &) const = default;
};

// A font description in its single-byte-character layout, as stored.
struct TLogFont {
    qint32 Height = 0;
    qint32 Width = 0;
    qint32 Escapement = 0;
    qint32 Orientation = 0;
    qint32 Weight = 0;
    quint8 Italic = 0;
    quint8 Underline = 0;
    quint8 StrikeOut = 0;
    quint8 CharSet = 0;
    quint8 OutPrecision = 0;
    quint8 ClipPrecision = 0;
    quint8 Quality = 0;
    quint8 PitchAndFamily = 0;
    std::array<char, 32> FaceName{}; // zero-terminated bytes
    bool operator==(const TLogFont &) const = default;
};

constexpr qint64 logFontBytes = 60;

// Reads the primitives from bytes that outlive it.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : at(bytes.data()), end(bytes.data() + bytes.size()) {}

    qint64 bytesLeft() const { return end - at; }
    // The next bytes without consuming them; fewer when the bytes end first.
    QByteArrayView Peek(qint64 count) const { return {at, std::min(count, bytesLeft())}; }
    // The next bytes, consumed; fewer when the bytes end first.
    QByteArrayView ReadBytes(qint64 count)
    {
        const QByteArrayView bytes = Peek(count);
        at += bytes.size();
        return bytes;
    }

    // Whether the next string is all there: its four length bytes and, for
    // a positive length, that many bytes after them. Callers that refuse a
    // short file ask before ReadString, which would read such a string as
    // empty.
    bool StringFits() const
    {
        return bytesLeft() >= 4 && qFromLittleEndian<qint32>(at) <= bytesLeft() - 4;
    }

    quint8 ReadByte() { return little<quint8>(); }
    qint16 ReadSmallInt() { return little<qint16>(); }
    qint32 ReadInteger() { return little<qint32>(); }
    qint32 ReadColor() { return ReadInteger(); }
    qint32 ReadFlags() { return ReadInteger(); }
    double ReadDouble()
    {
        const quint64 bits = little<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Inline, as a report page reads two per cell.
    void ReadRect(TRect &rect)
    {
        rect.Left = ReadInteger();
        rect.Top = ReadInteger();
        rect.Right = ReadInteger();
        rect.Bottom = ReadInteger();
    }
    void ReadLogFont(TLogFont &font);
    QString ReadString();

private:
    template <typename T> T little()
    {
        if (bytesLeft() < qint64(sizeof(T))) {
            at = end;
            return 0;
        }
        const T value = qFromLittleEndian<T>(at);
        at += sizeof(T);
        return value;
    }

    const char *at;
    const char *end;
};

void WriteByte(QIODevice &stream, quint8 value);
void WriteSmallInt(QIODevice &stream, qint16 value);
void WriteInteger(QIODevice &stream, qint32 value);
void WriteColor(QIODevice &stream, qint32 value);
void WriteFlags(QIODevice &stream, qint32 value);
void WriteDouble(QIODevice &stream, double value);
void WriteRect(QIODevice &stream, const TRect &rect);
void WriteLogFont(QIODevice &stream, const TLogFont &font);
void WriteString(QIODevice &stream, const QString &text);

} // namespace RCStream
