// Byte layout of the stream primitives and their behaviour on short streams.
#include "store/RCStream.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray written(const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

} // namespace

TEST(RCStream, PrimitivesAreLittleEndianWithFixedSizes)
{
    EXPECT_EQ(written([](QIODevice &s) { RCStream::WriteSmallInt(s, 143); }), QByteArray("\x8f\x00", 2));
    EXPECT_EQ(written([](QIODevice &s) { RCStream::WriteInteger(s, -2); }), QByteArray("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(written([](QIODevice &s) { RCStream::WriteString(s, QString()); }), QByteArray(4, '\0'));
    EXPECT_EQ(written([](QIODevice &s) { RCStream::WriteString(s, QStringLiteral("工资a")); }),
              QByteArray("\x05\x00\x00\x00\xb9\xa4\xd7\xca" "a", 9));
    EXPECT_EQ(written([](QIODevice &s) { RCStream::WriteRect(s, {}); }).size(), 16);
    EXPECT_EQ(written([](QIODevice &s) { RCStream::WriteLogFont(s, {}); }).size(), 60);
}

TEST(RCStream, EveryPrimitiveReadsBackWhatWasWritten)
{
    RCStream::TRect rect{1, -2, 300, 40000};
    RCStream::TLogFont font;
    font.Height = -12;
    font.Weight = 700;
    font.CharSet = 134;
    std::memcpy(font.FaceName.data(), "\xcb\xce\xcc\xe5", 4); // 宋体
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RCStream::WriteByte(buffer, 200);
    RCStream::WriteSmallInt(buffer, -3);
    RCStream::WriteColor(buffer, 0x00ff00);
    RCStream::WriteDouble(buffer, 2.5e-3);
    RCStream::WriteRect(buffer, rect);
    RCStream::WriteLogFont(buffer, font);
    RCStream::WriteString(buffer, QStringLiteral("报表一"));
    RCStream::Reader stream(buffer.data());

    EXPECT_EQ(stream.ReadByte(), 200);
    EXPECT_EQ(stream.ReadSmallInt(), -3);
    EXPECT_EQ(stream.ReadFlags(), 0x00ff00);
    EXPECT_EQ(stream.ReadDouble(), 2.5e-3);
    RCStream::TRect readRect;
    stream.ReadRect(readRect);
    EXPECT_EQ(readRect, rect);
    RCStream::TLogFont readFont;
    stream.ReadLogFont(readFont);
    EXPECT_EQ(readFont, font);
    EXPECT_EQ(stream.ReadString(), QStringLiteral("报表一"));
    EXPECT_EQ(stream.bytesLeft(), 0);
}

TEST(RCStream, ShortStreamsReadAsZeroAndEmpty)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    for (const Case &c : {Case{"empty", {}}, Case{"two bytes", QByteArray("\x05\x00", 2)},
                          Case{"length beyond the end", QByteArray("\xff\xff\xff\x7f" "abc", 7)},
                          Case{"negative length", QByteArray("\xfe\xff\xff\xff" "abc", 7)}}) {
        RCStream::Reader text(c.bytes);
        EXPECT_EQ(text.ReadString(), QString()) << c.name;
        RCStream::Reader number(c.bytes);
        if (c.bytes.size() < 4) {
            EXPECT_EQ(number.ReadInteger(), 0) << c.name;
            EXPECT_EQ(number.bytesLeft(), 0) << c.name;
        }
        RCStream::TLogFont font;
        font.Weight = 400;
        RCStream::Reader record(c.bytes);
        record.ReadLogFont(font);
        EXPECT_EQ(font, RCStream::TLogFont()) << c.name;
    }
}
