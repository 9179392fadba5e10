// GBK conversion and byte arithmetic: known byte forms, characters GBK cannot
// hold, byte positions that must not land inside a double-byte character,
// and the sort order against the order of the encoded bytes.
#include "platform/text/Gbk.h"

#include "tests/support/CaseNames.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace text;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

int sign(int value) { return (value > 0) - (value < 0); }

struct EncodingCase {
    const char *text;
    QByteArray bytes;
};

void PrintTo(const EncodingCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" -> " << (c.bytes.isEmpty() ? "no bytes" : c.bytes.toHex(' ').toStdString());
}

class GbkEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(GbkEncoding, EncodesToKnownBytes)
{
    EXPECT_EQ(toGbk(u(GetParam().text)).toHex(' '), GetParam().bytes.toHex(' '));
    EXPECT_EQ(byteLength(u(GetParam().text)), GetParam().bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkEncoding,
    testing::Values(EncodingCase{"", ""}, EncodingCase{"Salary 2024", "Salary 2024"},
                    EncodingCase{"中文ab", "\xD6\xD0\xCE\xC4" "ab"},
                    EncodingCase{"工资表", "\xB9\xA4\xD7\xCA\xB1\xED"},
                    EncodingCase{"€", "\x80"},
                    // Characters GBK cannot hold become "?", never nothing.
                    EncodingCase{"a😀b", "a?b"}, EncodingCase{"한", "?"},
                    EncodingCase{"a\u200Bb", "a?b"}, EncodingCase{"a\uFEFF", "a?"}),
    casenames::NumberedName{[](const EncodingCase &c) { return c.bytes.toHex().toStdString(); }});

TEST(Gbk, LoneSurrogatesBecomeQuestionMarks)
{
    EXPECT_EQ(toGbk(QStringLiteral("a") + QChar(0xD800)), "a?");
    EXPECT_EQ(toGbk(QChar(0xDC00) + QStringLiteral("a")), "?a");
}

TEST(Gbk, RoundTripsChineseText)
{
    const QString text = u("工资表 第3季度：张三、李四（合计￥1,234.50）€");
    EXPECT_EQ(fromGbk(toGbk(text)), text);
}

TEST(Gbk, InvalidOrIncompleteBytesDecodeToReplacementCharacters)
{
    EXPECT_EQ(fromGbk("a\xD6"), u("a\uFFFD"));
    EXPECT_EQ(fromGbk("\xD6\xD0\xCE"), u("中\uFFFD"));
}

// Every character of the Basic Multilingual Plane encodes as the codec does
// alone, except that what the codec drops or cannot hold becomes "?".
TEST(Gbk, AgreesWithTheCodecOnEveryCharacter)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString character(QChar{c});
        QByteArray expected = encoder.encode(character);
        if (expected.isEmpty())
            expected = "?";
        ASSERT_EQ(toGbk(character), expected) << "U+" << std::hex << unsigned(c);
    }
}

// Every byte and every pair of bytes decodes as the codec alone decodes it
// when a zero byte behind makes it show a lead byte at the end, to a text
// and straight to UTF-8.
TEST(Gbk, DecodesEveryByteAndPairAsTheCodec)
{
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    for (int first = 0; first < 0x100; ++first) {
        for (int second = -1; second < 0x100; ++second) {
            QByteArray bytes(1, char(first));
            if (second >= 0)
                bytes += char(second);
            QString expected = decoder.decode(bytes + '\0');
            expected.chop(1);
            ASSERT_EQ(fromGbk(bytes), expected) << bytes.toHex(' ').toStdString();
            char utf8[6];
            ASSERT_EQ(QByteArray(utf8, gbkToUtf8(bytes, utf8) - utf8), expected.toUtf8())
                << bytes.toHex(' ').toStdString();
        }
    }
}

struct PosCase {
    const char *needle;
    const char *haystack;
    int position;
};

void PrintTo(const PosCase &c, std::ostream *out)
{
    *out << '"' << c.needle << "\" in \"" << c.haystack << "\" -> " << c.position;
}

class GbkBytePos : public testing::TestWithParam<PosCase> {};

TEST_P(GbkBytePos, FindsFirstWholeCharacterMatch)
{
    EXPECT_EQ(bytePos(u(GetParam().needle), u(GetParam().haystack)), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GbkBytePos,
    testing::Values(PosCase{"文", "中文ab", 3}, PosCase{"b", "中文ab", 6}, PosCase{"ab", "ab", 1},
                    PosCase{"a", "baba", 2}, PosCase{"x", "中文", 0}, PosCase{"", "abc", 0},
                    PosCase{"abc", "ab", 0},
                    // 丂 is 81 40: its trail byte is "@" but holds no "@".
                    PosCase{"@", "丂", 0}, PosCase{"@", "丂@", 3}),
    casenames::NumberedName{[](const PosCase &c) { return std::string(c.needle) + " in " + c.haystack; }});

struct CopyCase {
    const char *text;
    int start;
    int count;
    const char *expected;
};

void PrintTo(const CopyCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" from " << c.start << " count " << c.count << " -> \"" << c.expected << '"';
}

class GbkByteCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(GbkByteCopy, CopiesWholeCharactersInsideTheRange)
{
    const auto &c = GetParam();
    EXPECT_EQ(byteCopy(u(c.text), c.start, c.count), u(c.expected))
        << c.text << " from " << c.start << " count " << c.count;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GbkByteCopy,
    testing::Values(CopyCase{"abcdef", 2, 3, "bcd"}, CopyCase{"中文ab", 1, 2, "中"},
                    CopyCase{"中文ab", 3, 10, "文ab"},
                    // Cuts inside a double-byte character leave it out.
                    CopyCase{"中文ab", 1, 3, "中"}, CopyCase{"中文ab", 2, 2, ""},
                    CopyCase{"中文ab", 2, 3, "文"}, CopyCase{"a中b", 1, 2, "a"},
                    // Starts below 1 count as 1 without shortening the count.
                    CopyCase{"中文ab", 0, 2, "中"}, CopyCase{"abc", -5, 2, "ab"},
                    // Empty results.
                    CopyCase{"中文ab", 7, 1, ""}, CopyCase{"中文ab", 100, 5, ""},
                    CopyCase{"abc", 1, 0, ""}, CopyCase{"abc", 1, -1, ""}, CopyCase{"", 1, 1, ""}),
    casenames::NumberedName{[](const CopyCase &c) {
        return std::string(c.text) + " from " + std::to_string(c.start) + " count " + std::to_string(c.count);
    }});

// Mixed ASCII and Chinese, where code-point order and GBK order disagree
// (中 U+4E2D is D6 D0, 啊 U+554A is B0 A1), prefixes, and characters that
// all become "?".
const char *const sortSample[] = {
    "", "a", "ab", "abc", "aB", "Zebra", "~", "啊", "中", "中文", "中国", "丂", "丂a",
    "€", "é", "ａ", "a中", "a啊", "工资", "工资表", "工资2", "?", "😀", "한", "a😀", "a?b",
};

TEST(Gbk, CompareAgreesWithEncodedBytesForEveryPair)
{
    for (const char *left : sortSample) {
        for (const char *right : sortSample) {
            const QByteArray leftBytes = toGbk(u(left));
            const QByteArray rightBytes = toGbk(u(right));
            const int expected = leftBytes < rightBytes ? -1 : rightBytes < leftBytes ? 1 : 0;
            EXPECT_EQ(sign(compareGbk(u(left), u(right))), expected) << left << " vs " << right;
        }
    }
}

TEST(Gbk, SortingByCompareOrSortKeyMatchesSortingTheBytes)
{
    QStringList texts;
    for (const char *text : sortSample)
        texts << u(text);

    QStringList byCompare = texts;
    std::stable_sort(byCompare.begin(), byCompare.end(),
                     [](const QString &a, const QString &b) { return compareGbk(a, b) < 0; });
    QStringList byKey = texts;
    std::stable_sort(byKey.begin(), byKey.end(), [](const QString &a, const QString &b) {
        return gbkSortKey(a) < gbkSortKey(b);
    });
    QStringList byBytes = texts;
    std::stable_sort(byBytes.begin(), byBytes.end(),
                     [](const QString &a, const QString &b) { return toGbk(a) < toGbk(b); });

    EXPECT_EQ(byCompare, byBytes);
    EXPECT_EQ(byKey, byBytes);
    EXPECT_LT(byBytes.indexOf(u("啊")), byBytes.indexOf(u("中")));
    EXPECT_LT(byBytes.indexOf(u("Zebra")), byBytes.indexOf(u("a")));
}

} // namespace
