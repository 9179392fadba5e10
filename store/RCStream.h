// The stream primitives of the program's own binary files (the system file
// and the report file): little-endian integers, doubles, rectangles, 60-byte
// font records and GBK strings with a 32-bit byte length in front.
//
// Reading past the end of the stream yields 0 for numbers, zero bytes for
// records and the empty text for a string; a string whose stored length is 0,
// negative or longer than the bytes left reads as empty, so a corrupt length
// never makes a huge allocation. Callers that must tell a short file from a
// good one check `bytesLeft` or the device's position themselves.
#pragma once

#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>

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

qint64 bytesLeft(QIODevice &stream);

quint8 ReadByte(QIODevice &stream);
qint16 ReadSmallInt(QIODevice &stream);
qint32 ReadInteger(QIODevice &stream);
qint32 ReadColor(QIODevice &stream);
qint32 ReadFlags(QIODevice &stream);
double ReadDouble(QIODevice &stream);
void ReadRect(QIODevice &stream, TRect &rect);
void ReadLogFont(QIODevice &stream, TLogFont &font);
QString ReadString(QIODevice &stream);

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
