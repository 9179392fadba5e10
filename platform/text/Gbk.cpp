// GBK conversion through code tables that the text codec fills once, one
// for each direction.
//
// Encoding character by character through the table keeps the promises of
// Gbk.h that the encoder alone does not: it drops some characters without a
// trace (zero-width and other "ignorable" ones) and swallows a lone high
// surrogate at the end. The table also lets compareGbk and the byte
// arithmetic work on characters without encoding whole texts.
//
// Decoding through a table is what makes reading many short fields cheap:
// making a decoder costs more than decoding a field with it. The table holds
// what the decoder gives for every byte and every pair, so the two agree.
#include "platform/text/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace text {
namespace {

constexpr char unencodable = '?';

// A character's GBK form: values below 0x100 are one byte, others two bytes,
// the lead byte (0x81 to 0xFE) in the high half.
using GbkCode = quint16;

bool isSingleByte(GbkCode code) { return code < 0x100; }

using CodeTable = std::array<GbkCode, 0x10000>;

// One encoder call for the whole Basic Multilingual Plane, each character
// followed by U+0000: GBK never uses a zero byte inside a double-byte
// character, so the zero bytes split the output into the characters' forms.
std::unique_ptr<CodeTable> buildCodeTable()
{
    QString all;
    all.reserve(2 * 0x10000);
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        all += QChar(c);
        all += QChar(0);
    }
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(all);

    auto table = std::make_unique<CodeTable>();
    table->fill(GbkCode(unencodable));
    (*table)[0] = 0;
    qsizetype at = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const qsizetype end = bytes.indexOf('\0', at);
        const auto length = end - at;
        if (length == 1)
            (*table)[c] = quint8(bytes[at]);
        else if (length == 2)
            (*table)[c] = GbkCode(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
        at = end + 1;
    }
    return table;
}

const CodeTable &codeTable()
{
    static const std::unique_ptr<CodeTable> table = buildCodeTable();
    return *table;
}

// What the decoder gives for each byte from 0x80 on standing alone (U+FFFD
// for a lead byte without its trail byte), and for each such byte followed by
// another when the two make one character; noPair where the decoder takes
// them as two. Bytes below 0x80 are ASCII.
constexpr char16_t noPair = 0;

struct DecodeTable {
    std::array<char16_t, 0x80> singles;
    std::array<std::array<char16_t, 0x100>, 0x80> pairs;
};

// Two decoder calls, each byte or pair in them followed by a zero byte,
// which never ends a pair. A byte alone gives its character and U+0000 (the
// zero byte also keeps the decoder from dropping a lead byte as a character
// cut off at the end). A pair gives one character and U+0000 where its bytes
// make one, else the characters of both and U+0000: its second byte is
// never zero, so only the zero byte behind it decodes to U+0000.
std::unique_ptr<DecodeTable> buildDecodeTable()
{
    QByteArray singles;
    QByteArray pairs;
    for (int first = 0x80; first < 0x100; ++first) {
        singles += char(first);
        singles += '\0';
        for (int second = 1; second < 0x100; ++second) {
            pairs += char(first);
            pairs += char(second);
            pairs += '\0';
        }
    }
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    const QString single = decoder.decode(singles);
    const QString pair = decoder.decode(pairs);

    auto table = std::make_unique<DecodeTable>();
    for (auto &row : table->pairs)
        row.fill(noPair);
    qsizetype at = 0;
    for (int first = 0; first < 0x80; ++first) {
        table->singles[size_t(first)] = single[2 * first].unicode();
        for (int second = 1; second < 0x100 && at + 1 < pair.size(); ++second) {
            if (pair[at + 1].isNull()) {
                table->pairs[size_t(first)][size_t(second)] = pair[at].unicode();
                at += 2;
            } else {
                at += 3;
            }
        }
    }
    return table;
}

const DecodeTable &decodeTable()
{
    static const std::unique_ptr<DecodeTable> table = buildDecodeTable();
    return *table;
}

// The code of the character starting at index, which moves past it. GBK has
// no characters outside the Basic Multilingual Plane, so a surrogate pair,
// like a lone surrogate, is one unencodable character.
GbkCode nextCode(QStringView text, qsizetype &index)
{
    const char16_t unit = text[index].unicode();
    ++index;
    if (unit < 0x80)
        return unit;
    if (QChar::isHighSurrogate(unit)) {
        if (index < text.size() && text[index].isLowSurrogate())
            ++index;
        return GbkCode(unencodable);
    }
    if (QChar::isLowSurrogate(unit))
        return GbkCode(unencodable);
    return codeTable()[unit];
}

int codeLength(GbkCode code) { return isSingleByte(code) ? 1 : 2; }

// Writes the code's bytes at out (two bytes of room) and returns their end.
char *putCode(char *out, GbkCode code)
{
    if (!isSingleByte(code))
        *out++ = char(code >> 8);
    *out++ = char(code & 0xFF);
    return out;
}

// Two codes in byte order. Their first bytes differ unless both are double
// (a single byte is never a lead byte), so comparing them as numbers with a
// single byte moved to the high half gives the byte order.
int compareCodes(GbkCode a, GbkCode b)
{
    const unsigned keyA = isSingleByte(a) ? unsigned(a) << 8 : a;
    const unsigned keyB = isSingleByte(b) ? unsigned(b) << 8 : b;
    return keyA < keyB ? -1 : keyA > keyB ? 1 : 0;
}

// Calls put with each UTF-16 unit that the GBK bytes decode to, one unit
// for each character (the decoder gives none outside the Basic Multilingual Plane).
template <typename Put>
void decodeGbk(QByteArrayView bytes, Put &&put)
{
    const DecodeTable &table = decodeTable();
    const auto *at = reinterpret_cast<const quint8 *>(bytes.data());
    const auto *const end = at + bytes.size();
    while (at < end) {
        const quint8 byte = *at++;
        if (byte < 0x80) {
            put(char16_t(byte));
            continue;
        }
        const char16_t pair = at < end ? table.pairs[byte - 0x80][*at] : noPair;
        if (pair != noPair) {
            put(pair);
            ++at;
        } else {
            put(table.singles[byte - 0x80]);
        }
    }
}

} // namespace

QByteArray toGbk(const QString &text)
{
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    bytes.truncate(toGbk(text, bytes.data()) - bytes.data());
    return bytes;
}

char *toGbk(QStringView text, char *out)
{
    for (qsizetype i = 0; i < text.size();)
        out = putCode(out, nextCode(text, i));
    return out;
}

QString fromGbk(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    decodeGbk(bytes, [&](char16_t unit) { *out++ = QChar(unit); });
    text.truncate(out - text.data());
    return text;
}

char *gbkToUtf8(QByteArrayView bytes, char *out)
{
    decodeGbk(bytes, [&](char16_t unit) {
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xC0 | unit >> 6);
            *out++ = char(0x80 | (unit & 0x3F));
        } else {
            *out++ = char(0xE0 | unit >> 12);
            *out++ = char(0x80 | (unit >> 6 & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        }
    });
    return out;
}

int byteLength(const QString &text)
{
    int length = 0;
    for (qsizetype i = 0; i < text.size();)
        length += codeLength(nextCode(text, i));
    return length;
}

int bytePos(const QString &needle, const QString &haystack)
{
    const QByteArray pattern = toGbk(needle);
    if (pattern.isEmpty())
        return 0;
    QByteArray bytes(2 * haystack.size(), Qt::Uninitialized);
    char *out = bytes.data();
    std::vector<bool> startsCharacter;
    startsCharacter.reserve(2 * haystack.size());
    for (qsizetype i = 0; i < haystack.size();) {
        const GbkCode code = nextCode(haystack, i);
        out = putCode(out, code);
        startsCharacter.push_back(true);
        if (!isSingleByte(code))
            startsCharacter.push_back(false);
    }
    bytes.truncate(out - bytes.data());
    // A hit that starts on a trail byte is no occurrence: trail bytes can
    // look like ASCII ("@" is the trail byte of several characters).
    for (qsizetype at = bytes.indexOf(pattern); at >= 0; at = bytes.indexOf(pattern, at + 1)) {
        if (startsCharacter[at])
            return int(at + 1);
    }
    return 0;
}

QString byteCopy(const QString &text, int bytePosition, int byteCount)
{
    if (byteCount < 1)
        return {};
    const qint64 first = bytePosition < 1 ? 1 : bytePosition;
    const qint64 last = first + byteCount - 1;
    QString result;
    qint64 position = 1;
    for (qsizetype i = 0; i < text.size() && position <= last;) {
        const qsizetype start = i;
        const int length = codeLength(nextCode(text, i));
        if (position >= first && position + length - 1 <= last)
            result += QStringView(text).sliced(start, i - start);
        position += length;
    }
    return result;
}

int compareGbk(const QString &a, const QString &b)
{
    // Equal code units are equal characters, hence equal bytes: skip the
    // common prefix without looking at characters, but never split a
    // surrogate pair at its end.
    const QStringView left(a);
    const QStringView right(b);
    qsizetype i = std::mismatch(left.begin(), left.end(), right.begin(), right.end()).first
        - left.begin();
    if (i > 0 && left[i - 1].isHighSurrogate())
        --i;
    qsizetype j = i;
    // Past the first difference, ASCII compares as it stands; everything else
    // by its code, where different characters can still meet as "?".
    while (i < left.size() && j < right.size()) {
        const char16_t unitA = left[i].unicode();
        const char16_t unitB = right[j].unicode();
        if (unitA < 0x80 && unitB < 0x80) {
            if (unitA != unitB)
                return unitA < unitB ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const int order = compareCodes(nextCode(left, i), nextCode(right, j));
        if (order != 0)
            return order;
    }
    if (i < left.size())
        return 1;
    return j < right.size() ? -1 : 0;
}

QByteArray gbkSortKey(const QString &text) { return toGbk(text); }

} // namespace text
