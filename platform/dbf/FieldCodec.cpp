// Field decoding sits in the record loop of every scan, and encoding in that
// of every insert, so the common cases (ASCII text, plain decimal numbers)
// avoid the text codec, QString parsing and number formatting through texts.
#include "platform/dbf/FieldCodec.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/FixedPoint.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

#include <QDateTime>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace dbf {
namespace {

// A stored time of day therefore runs from 0 to 86399999.
constexpr qint64 millisecondsPerDay = 86400000;
// A Y field holds a 64-bit whole number of ten-thousandths: 12.5 is stored as 125000.
constexpr double currencyScale = 10000.0;

// A width of 0 counts as blank, which storedNumber needs when the digits reach the end of the
// field.
bool isBlank(const char *bytes, int width)
{
    for (int i = 0; i < width; ++i) {
        if (bytes[i] != ' ' && bytes[i] != '\0')
            return false;
    }
    return true;
}

// Gives 2 for "AB" followed by blanks, and 0 for a field of blanks alone. Zero bytes are cut only
// on request, since in binary data they can be part of the value.
int lengthWithoutTrailing(const char *bytes, int width, bool zerosToo)
{
    while (width > 0 && (bytes[width - 1] == ' ' || (zerosToo && bytes[width - 1] == '\0')))
        --width;
    return width;
}

// ASCII bytes mean the same in Latin-1 and GBK. A single byte from 0x80 up sends the whole text
// through the codec.
QString textOf(const char *bytes, int length)
{
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return text::fromGbk(QByteArray(bytes, length));
    }
    return QString::fromLatin1(bytes, length);
}

// A right-aligned decimal number. While its digits form an integer below
// 2^53 (15 digits and more, all that N and F hold in practice), dividing it
// by an exact power of ten is one correctly rounded operation and gives what
// a full parser gives; longer and exponent forms take the full parser.
std::optional<double> storedNumber(const char *bytes, int width)
{
    // Up to 10^22 a power of ten is exact in a double, and the fast path never has more than 19
    // digits after the point.
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                             1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    constexpr quint64 exactLimit = quint64(1) << 53;
    constexpr int maxFastLength = 19; // digits that cannot overflow 64 bits
    const char *at = bytes;
    const char *const end = bytes + width;
    // Numbers are right-aligned: most of a wide field is leading blanks.
    static constexpr char eightBlanks[] = "        ";
    // Tests eight bytes only while eight are left, so it never reads past the field; the next loop
    // takes the remaining blanks and any zero bytes.
    while (end - at >= 8 && std::memcmp(at, eightBlanks, 8) == 0)
        at += 8;
    while (at < end && (*at == ' ' || *at == '\0'))
        ++at;
    // An empty number field reads as 0, not as null.
    if (at == end)
        return 0.0;
    // The limit counts sign and point too, so at most 19 digits are summed, and
    // 9999999999999999999 still fits 64 bits.
    if (end - at <= maxFastLength) {
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+')
            ++at;
        const auto isDigit = [](char c) { return unsigned(c - '0') < 10; };
        quint64 mantissa = 0;
        const char *const first = at;
        while (at < end && isDigit(*at))
            mantissa = mantissa * 10 + unsigned(*at++ - '0');
        // A lone sign or point has no digits and is left to the full parser.
        bool digits = at > first;
        int scale = 0;
        if (at < end && *at == '.') {
            const char *const fraction = ++at;
            while (at < end && isDigit(*at))
                mantissa = mantissa * 10 + unsigned(*at++ - '0');
            scale = int(at - fraction);
            digits = digits || scale > 0;
        }
        // "-12.50" gives mantissa 1250 and scale 2, hence -12.5. Only blanks may follow the
        // digits: "1E5" stops at the E and goes to the full parser.
        if (digits && mantissa < exactLimit && isBlank(at, int(end - at))) {
            const double value = double(mantissa) / powersOfTen[scale];
            return negative ? -value : value;
        }
    }
    // Starts again from the whole field, with zero bytes turned into blanks that the parser can be
    // given.
    QByteArray all(bytes, width);
    all.replace('\0', ' ');
    return text::parseNumber(QString::fromLatin1(all));
}

// The first four bytes are the Julian day, the next four the milliseconds since midnight: 2451545
// and 43200000 are noon on 1 January 2000. An empty field has day 0 and gives a null value, as
// does a time outside the day.
db::Value storedDateTime(const char *bytes)
{
    const qint32 day = qint32(format::readLittle32(bytes));
    const qint32 milliseconds = qint32(format::readLittle32(bytes + 4));
    if (day <= 0 || milliseconds < 0 || milliseconds >= millisecondsPerDay)
        return {};
    const QDate date = QDate::fromJulianDay(day);
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(milliseconds));
}

db::Error typeMismatch(const Column &column)
{
    return db::Error(QStringLiteral("字段“%1”的值类型不对").arg(column.name));
}

// Booleans and text are no numbers here; encodeField handles a boolean for an L field before it
// asks.
std::optional<double> numberOf(const db::Value &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// Infinity and NaN have no decimal or integer form, and a B field would otherwise take their bits
// as they are.
double requireFinite(const Column &column, double number)
{
    if (!std::isfinite(number))
        throw db::Error(QStringLiteral("字段“%1”的值不是有限的数").arg(column.name));
    return number;
}

double requireNumber(const Column &column, const db::Value &value)
{
    const std::optional<double> number = numberOf(value);
    if (!number)
        throw typeMismatch(column);
    return requireFinite(column, *number);
}

db::Error tooLarge(const Column &column, double number)
{
    return db::Error(QStringLiteral("数值 %1 超出字段“%2”的范围").arg(text::numberText(number), column.name));
}

qint64 requireWhole(const Column &column, double number, double lowest, double highest)
{
    const double rounded = std::round(number);
    if (rounded < lowest || rounded > highest)
        throw tooLarge(column, number);
    return qint64(rounded);
}

// A date or date-time value as the parts of its date (no valid date for an
// invalid one) and a time (midnight for a date).
std::pair<CalendarDate, QTime> requireMoment(const Column &column, const db::Value &value)
{
    QDate date;
    QTime time(0, 0);
    if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
    } else if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        date = moment.date();
        time = moment.time();
    } else {
        throw typeMismatch(column);
    }
    // Qt sets all three parts to 0 for an invalid date, which encodeMoment then refuses.
    CalendarDate parts {};
    date.getDate(&parts.year, &parts.month, &parts.day);
    return {parts, time};
}

// Stored bytes at the start of a C field, blanks after them.
void placeCharacters(const Column &column, const char *stored, qsizetype length, char *bytes)
{
    // Cuts at the field width by bytes, so text must already end on a whole character when it
    // comes here.
    const qsizetype kept = qMin<qsizetype>(length, column.width);
    std::memcpy(bytes, stored, size_t(kept));
    std::memset(bytes + kept, ' ', size_t(column.width - kept));
}

// The bytes of the whole characters among the first `width` bytes of GBK
// text: a lead byte (0x81 to 0xFE) starts a character of two bytes.
qsizetype wholeCharacters(QByteArrayView gbk, int width)
{
    if (gbk.size() <= width)
        return gbk.size();
    // With width 5 and three characters of two bytes, end moves to 2 and 4; the third would reach
    // 6, so 4 bytes are kept and no half character is stored.
    qsizetype end = 0;
    while (end < width) {
        const quint8 byte = quint8(gbk[end]);
        const qsizetype next = end + (byte >= 0x81 && byte <= 0xFE ? 2 : 1);
        if (next > width)
            break;
        end = next;
    }
    return end;
}

// Fills from the right with leading zeros: 7 in two digits is "07". Digits that do not fit are
// lost, so callers must bound the value.
void putDigits(char *at, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

} // namespace

// The buffer must hold the column's width for N and F, four bytes for I, and eight for B and Y.
// Whole numbers are rounded, and what does not fit throws instead of being cut.
void encodeNumber(const Column &column, double number, char *bytes)
{
    requireFinite(column, number);
    switch (column.type) {
    case 'N':
    case 'F':
        if (!writeFixedPoint(number, column.decimals, column.width, bytes))
            throw tooLarge(column, number);
        return;
    case 'I':
        // The cast to unsigned keeps the bits of a negative number, and decodeInteger casts them
        // back.
        format::writeLittle32(bytes, quint32(requireWhole(column, number, std::numeric_limits<qint32>::min(),
                                                          std::numeric_limits<qint32>::max())));
        return;
    case 'B':
        // Stores the double's own bits, so the value comes back without rounding.
        format::writeLittle64(bytes, std::bit_cast<quint64>(number));
        return;
    case 'Y': {
        // Beyond 2^53 / 10^4 the scaled double no longer holds whole numbers.
        constexpr double limit = 9007199254740992.0;
        // 12.34567 is scaled to 123456.7 and rounded to 123457, which reads back as 12.3457.
        format::writeLittle64(bytes, quint64(requireWhole(column, number * currencyScale, -limit, limit)));
        return;
    }
    default:
        throw typeMismatch(column);
    }
}

void encodeLogical(const Column &column, bool value, char *bytes)
{
    if (column.type != 'L')
        throw typeMismatch(column);
    bytes[0] = value ? 'T' : 'F';
}

void encodeGbkText(const Column &column, QByteArrayView gbk, char *bytes)
{
    if (column.type != 'C')
        throw typeMismatch(column);
    // Pads the rest of the field itself, so the buffer needs no clearing first.
    placeCharacters(column, gbk.data(), wholeCharacters(gbk, column.width), bytes);
}

void encodeMoment(const Column &column, const CalendarDate &date, QTime time, char *bytes)
{
    if (column.type != 'D' && column.type != 'T')
        throw typeMismatch(column);
    // The D form has four digits for the year, hence the upper bound; the check runs for T fields
    // as well.
    if (!QDate::isValid(date.year, date.month, date.day) || date.year < 1 || date.year > 9999)
        throw db::Error(QStringLiteral("字段“%1”的日期超出范围").arg(column.name));
    // A date field drops the time: 7 March 2024 becomes "20240307".
    if (column.type == 'D') {
        putDigits(bytes, date.year, 4);
        putDigits(bytes + 4, date.month, 2);
        putDigits(bytes + 6, date.day, 2);
        return;
    }
    // The same two numbers that storedDateTime reads, in the same order.
    format::writeLittle32(bytes, quint32(QDate(date.year, date.month, date.day).toJulianDay()));
    format::writeLittle32(bytes + 4, quint32(time.msecsSinceStartOfDay()));
}

// The view points into the record's bytes and is valid only as long as they are. Text loses
// trailing zero bytes as well as blanks, binary data only the blanks.
QByteArrayView storedCharacters(const Column &column, const char *bytes)
{
    return QByteArrayView(bytes, lengthWithoutTrailing(bytes, column.width, !column.binary));
}

std::optional<double> decodeNumber(const Column &column, const char *bytes)
{
    return storedNumber(bytes, column.width);
}

qint32 decodeInteger(const char *bytes) { return qint32(format::readLittle32(bytes)); }

double decodeDouble(const char *bytes) { return std::bit_cast<double>(format::readLittle64(bytes)); }

// The cast to a signed number comes before the division, or negative amounts would turn into huge
// positive ones.
double decodeCurrency(const char *bytes) { return double(qint64(format::readLittle64(bytes))) / currencyScale; }

// Any other byte, a blank included, is false.
bool decodeLogical(const char *bytes)
{
    return bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y';
}

// All eight bytes must be digits, so a blank date gives no value at the first one. "20230230"
// passes that test but fails the calendar check.
std::optional<CalendarDate> decodeDate(const char *bytes)
{
    int parts[3] = {0, 0, 0};
    static constexpr int lengths[3] = {4, 2, 2};
    const char *at = bytes;
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < lengths[part]; ++i, ++at) {
            if (*at < '0' || *at > '9')
                return std::nullopt;
            parts[part] = parts[part] * 10 + (*at - '0');
        }
    }
    if (!QDate::isValid(parts[0], parts[1], parts[2]))
        return std::nullopt;
    return CalendarDate{parts[0], parts[1], parts[2]};
}

// Expects the null test to have been made already, as an empty field may still give a value. The
// length bit matters only to V and Q fields.
db::Value decodeField(const Column &column, const char *bytes, bool lengthBitSet)
{
    const int width = column.width;
    switch (column.type) {
    case 'C': {
        const QByteArrayView stored = storedCharacters(column, bytes);
        if (column.binary)
            return stored.toByteArray();
        return textOf(stored.data(), int(stored.size()));
    }
    // When the length bit is set, the last byte tells how much of the field is used: with width 10
    // and a last byte of 4, the value is the first 4 bytes. Without it the value fills the whole
    // field.
    case 'V':
    case 'Q': {
        // The length byte is the last of the field, so it never exceeds width - 1.
        const int length = lengthBitSet ? qMin(int(quint8(bytes[width - 1])), width - 1) : width;
        if (column.type == 'Q' || column.binary)
            return QByteArray(bytes, length);
        return textOf(bytes, length);
    }
    case 'N':
    case 'F': {
        const std::optional<double> number = decodeNumber(column, bytes);
        return number ? db::Value(*number) : db::Value();
    }
    case 'I': return qint64(decodeInteger(bytes));
    case 'B': return decodeDouble(bytes);
    case 'Y': return decodeCurrency(bytes);
    case 'L': return decodeLogical(bytes);
    case 'D': {
        const std::optional<CalendarDate> date = decodeDate(bytes);
        return date ? db::Value(QDate(date->year, date->month, date->day)) : db::Value();
    }
    case 'T': return storedDateTime(bytes);
    // Memo columns end here with a null value; their text takes decodeMemoBlock and memoValue.
    default: return {};
    }
}

void encodeField(const Column &column, const db::Value &value, char *bytes)
{
    const int width = column.width;
    const bool textual = column.type == 'C' || column.type == 'N' || column.type == 'F' || column.type == 'D';
    // The whole field is given its empty form first: blanks for the types kept as characters,
    // zeros for the others, and F for a logical one. No old bytes survive under a null or a short
    // value.
    std::memset(bytes, textual ? ' ' : '\0', size_t(width));
    if (column.type == 'L')
        bytes[0] = 'F';
    // Leaves before the type is looked at, so a null is accepted even for types that cannot be
    // written below. Only the field's bytes are set here, no null flag.
    if (db::isNull(value))
        return;
    switch (column.type) {
    case 'C':
        if (value.typeId() == QMetaType::QString) {
            encodeGbkText(column, text::toGbk(value.toString()), bytes);
        } else if (value.typeId() == QMetaType::QByteArray) {
            // Raw bytes are cut at the width without regard to characters, unlike text.
            const QByteArray stored = value.toByteArray();
            placeCharacters(column, stored.constData(), stored.size(), bytes);
        } else {
            throw typeMismatch(column);
        }
        return;
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y':
        encodeNumber(column, requireNumber(column, value), bytes);
        return;
    case 'L':
        // A number is accepted too: 0 is stored as F, anything else as T.
        encodeLogical(column, value.typeId() == QMetaType::Bool ? value.toBool() : requireNumber(column, value) != 0,
                      bytes);
        return;
    case 'D':
    case 'T': {
        const auto [date, time] = requireMoment(column, value);
        encodeMoment(column, date, time, bytes);
        return;
    }
    default:
        throw db::Error(QStringLiteral("字段“%1”的类型“%2”不能写入").arg(column.name, QChar::fromLatin1(column.type)));
    }
}

// Gives 0 for a blank field and for one with any byte that is not a digit, a blank or a zero byte.
quint32 decodeMemoBlock(const Column &column, const char *bytes)
{
    if (column.width == 4)
        return format::readLittle32(bytes);
    // The older formats write the block number as right-aligned digits.
    quint64 block = 0;
    for (int i = 0; i < column.width; ++i) {
        // Capping at the largest 32-bit number also keeps the next multiplication by ten within 64
        // bits, however many digits follow.
        if (bytes[i] >= '0' && bytes[i] <= '9')
            block = qMin<quint64>(block * 10 + quint64(bytes[i] - '0'), std::numeric_limits<quint32>::max());
        else if (bytes[i] != ' ' && bytes[i] != '\0')
            return 0;
    }
    return quint32(block);
}

// Writes only the four-byte binary form, so it suits only columns of width 4.
void encodeMemoBlock(char *bytes, quint32 block) { format::writeLittle32(bytes, block); }

// Only a memo column that is not binary becomes text; everything else keeps its bytes.
db::Value memoValue(const Column &column, const QByteArray &data)
{
    if (column.type == 'M' && !column.binary)
        return text::fromGbk(data);
    return data;
}

// Null and empty text both give an empty array, so the caller must tell them apart beforehand if
// it matters.
QByteArray memoData(const Column &column, const db::Value &value)
{
    if (db::isNull(value))
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    // Text is taken only for M columns, where it becomes GBK; other columns accept nothing but
    // bytes.
    if (value.typeId() == QMetaType::QString && column.type == 'M')
        return text::toGbk(value.toString());
    throw typeMismatch(column);
}

} // namespace dbf
