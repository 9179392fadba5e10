// The byte level of the workbook file: little-endian fields, records with
// their CONTINUE pieces, and the file's Unicode strings.
//
// Promises:
// - A record's data is never longer than MaxRecordData in one piece; longer
//   data continues in CONTINUE records, each piece at most that long.
// - Strings are written as UTF-16 code units, little-endian, and a cut
//   string never ends between the two halves of a surrogate pair.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace RC_BifWriters {

constexpr qsizetype MaxRecordData = 8224;
constexpr quint16 ContinueRecord = 0x003C;

// Bytes of the Workbook stream, or the data of one record being built.
//
// The buffer is kept longer than the bytes written, so that a field costs
// a comparison and a store: growing a QByteArray by a few bytes goes
// through a call into Qt (resize, or append's general insert path), a large
// share of writing a big sheet field by field.
class ByteWriter {
public:
    void u8(quint8 value) { put(value); }
    void u16(quint16 value) { put(value); }
    void u32(quint32 value) { put(value); }
    void f64(double value) { put(value); }
    void bytes(const char *data, qsizetype length)
    {
        if (length > 0)
            std::memcpy(extend(length), data, size_t(length));
    }
    void bytes(const QByteArray &data) { bytes(data.constData(), data.size()); }
    // Repeats one byte.
    void fill(char value, qsizetype count)
    {
        if (count > 0)
            std::memset(extend(count), value, size_t(count));
    }

    // Room for count more bytes, for fields written in place; the pointer
    // holds until the writer grows again.
    char *extend(qsizetype count)
    {
        if (count > buffer.size() - used)
            grow(count);
        char *const at = buffer.data() + used;
        used += count;
        return at;
    }
    // Drops the bytes from size on.
    void truncate(qsizetype size) { used = size; }

    void patch16(qsizetype at, quint16 value) { qToLittleEndian(value, buffer.data() + at); }
    void patch32(qsizetype at, quint32 value) { qToLittleEndian(value, buffer.data() + at); }

    qsizetype size() const { return used; }
    const char *data() const { return buffer.constData(); }
    // The bytes written; the room behind them is given up.
    const QByteArray &bytes() const
    {
        buffer.resize(used);
        return buffer;
    }
    // Keeps the room, for buffers reused record after record.
    void clear() { used = 0; }
    void reserve(qsizetype capacity) { buffer.reserve(capacity); }

private:
    template <typename T>
    void put(T value)
    {
        qToLittleEndian(value, extend(qsizetype(sizeof(T))));
    }
    // Doubles the room, within the reserved capacity while that suffices.
    void grow(qsizetype count)
    {
        const qsizetype needed = used + count;
        qsizetype room = std::max(needed, 2 * buffer.size());
        if (needed <= buffer.capacity())
            room = std::min(room, buffer.capacity());
        buffer.resize(room);
    }

    mutable QByteArray buffer; // bytes() cuts it to the bytes written
    qsizetype used = 0;
};

// Fields written into room made with ByteWriter::extend, for the records of
// every cell and row of a sheet, where a call per field would cost more
// than the field.
class InPlaceWriter {
public:
    explicit InPlaceWriter(char *at) : at(at) {}

    void u16(quint16 value) { put(value); }
    void u32(quint32 value) { put(value); }
    void f64(double value) { put(value); }
    char *end() const { return at; }

private:
    template <typename T>
    void put(T value)
    {
        qToLittleEndian(value, at);
        at += sizeof(T);
    }

    char *at;
};

// One record: id, length and data, split into CONTINUE records when the
// data is longer than MaxRecordData; no data gives one record of length 0.
void WriteBiffRecord(ByteWriter &stream, quint16 id, const char *data, qsizetype length);
inline void WriteBiffRecord(ByteWriter &stream, quint16 id, const ByteWriter &data)
{
    WriteBiffRecord(stream, id, data.data(), data.size());
}

// A record whose data is one 16-bit value.
inline void WriteRecord16(ByteWriter &stream, quint16 id, quint16 value)
{
    stream.u16(id);
    stream.u16(2);
    stream.u16(value);
}

// Appends the text's UTF-16 code units, without a terminator, and returns
// their number. The program's texts are Unicode already, so every
// character keeps its identity (none is lost to a code page).
qsizetype AnsiToUtf16Buffer(QStringView text, ByteWriter &buffer);

// The longest start of the text with at most maxUnits code units that does
// not end inside a surrogate pair: the file's string fields have limits.
// It views the caller's text, which must outlive it.
QStringView Utf16Prefix(QStringView text, qsizetype maxUnits);

// A Unicode string field: character count (16 bits), option byte 1
// (16-bit characters), the code units. The text is cut to maxUnits.
void WriteUnicodeString(ByteWriter &buffer, const QString &text, qsizetype maxUnits = 0xFFFF);

// Records kept as hexadecimal text, header included, written as they stand.
void WriteHexRecords(ByteWriter &stream, const char *hex);

} // namespace RC_BifWriters
