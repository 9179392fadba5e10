// The byte layout of dBase and Visual FoxPro table and memo files, as
// constants and the integer readers and writers that every other file of this
// folder uses to touch those bytes.
//
// Table files are little-endian, memo (.fpt) headers and block headers are
// big-endian. Nothing here checks bounds: callers pass pointers to buffers
// they have already sized.
#pragma once

#include <QtGlobal>

namespace dbf::format {

// Version bytes (byte 0 of a table file).
constexpr quint8 versionDbase3 = 0x03;          // dBase III / FoxBASE+, no memo
constexpr quint8 versionDbase3Memo = 0x83;      // dBase III with .dbt memo
constexpr quint8 versionDbase4Memo = 0x8B;      // dBase IV/5 with .dbt memo
constexpr quint8 versionFoxPro2Memo = 0xF5;     // FoxPro 2 with .fpt memo
constexpr quint8 versionVisualFoxPro = 0x30;    // what this layer writes
constexpr quint8 versionVisualFoxProAutoIncrement = 0x31;
constexpr quint8 versionVisualFoxProVarchar = 0x32;

// Table header.
constexpr int headerPrefixSize = 32;
constexpr int lastUpdateOffset = 1;   // YY MM DD, YY = year modulo 100 as FoxPro writes it
constexpr int recordCountOffset = 4;  // uint32
constexpr int headerLengthOffset = 8; // uint16
constexpr int recordLengthOffset = 10;// uint16
constexpr int tableFlagsOffset = 28;
constexpr int codePageOffset = 29;
constexpr quint8 tableFlagIndex = 0x01;   // a structural .cdx belongs to the table
constexpr quint8 tableFlagMemo = 0x02;
constexpr quint8 codePageGbk = 0x7A;      // code page 936
constexpr quint8 descriptorTerminator = 0x0D;
constexpr int backlinkSize = 263;         // Visual FoxPro only: the owning database, zeros for a free table

// Field descriptor (32 bytes each, after the header prefix).
constexpr int descriptorSize = 32;
constexpr int nameSize = 11;              // up to 10 bytes and a terminating zero
constexpr int maxNameBytes = 10;
constexpr int typeOffset = 11;
constexpr int displacementOffset = 12;    // uint32, Visual FoxPro
constexpr int widthOffset = 16;
constexpr int decimalsOffset = 17;
constexpr int fieldFlagsOffset = 18;
constexpr quint8 fieldFlagSystem = 0x01;
constexpr quint8 fieldFlagNullable = 0x02;
constexpr quint8 fieldFlagBinary = 0x04;

constexpr char nullFlagsType = '0';
constexpr char nullFlagsName[] = "_NullFlags";
constexpr quint8 nullFlagsFieldFlags = fieldFlagSystem | fieldFlagBinary;

// Records.
constexpr char recordLive = ' ';
constexpr char recordDeleted = '*';
constexpr char endOfFile = 0x1A;

// Memo (.fpt) file.
constexpr int memoHeaderSize = 512;
constexpr int memoNextFreeOffset = 0;     // uint32 big-endian, in blocks
constexpr int memoBlockSizeOffset = 6;    // uint16 big-endian, in bytes
constexpr int defaultMemoBlockSize = 64;
constexpr int memoBlockHeaderSize = 8;    // type and length, both uint32 big-endian
constexpr quint32 memoTypePicture = 0;    // binary data (general fields)
constexpr quint32 memoTypeText = 1;

// dBase memo (.dbt) files, read only.
constexpr int dbtBlockSize = 512;
constexpr int dbtBlockSizeOffset = 20;    // uint16 little-endian, dBase IV
constexpr int dbtBlockHeaderSize = 8;     // FF FF 08 00 and the length (little-endian, header included)

inline quint32 readLittle32(const char *bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

inline quint16 readLittle16(const char *bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes);
    return quint16(u[0] | u[1] << 8);
}

inline quint64 readLittle64(const char *bytes)
{
    return quint64(readLittle32(bytes)) | quint64(readLittle32(bytes + 4)) << 32;
}

inline quint32 readBig32(const char *bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

inline quint16 readBig16(const char *bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes);
    return quint16(u[0] << 8 | u[1]);
}

inline void writeLittle32(char *bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
}

inline void writeLittle16(char *bytes, quint16 value)
{
    bytes[0] = char(value);
    bytes[1] = char(value >> 8);
}

inline void writeLittle64(char *bytes, quint64 value)
{
    writeLittle32(bytes, quint32(value));
    writeLittle32(bytes + 4, quint32(value >> 32));
}

inline void writeBig32(char *bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * (3 - i)));
}

inline void writeBig16(char *bytes, quint16 value)
{
    bytes[0] = char(value >> 8);
    bytes[1] = char(value);
}

} // namespace dbf::format
