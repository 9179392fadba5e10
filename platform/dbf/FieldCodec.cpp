// Field decoding sits in the record loop of every scan, so the common cases
// (ASCII text, plain decimal numbers) avoid the text codec and QString parsing.
#include "platform/dbf/FieldCodec.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

#include <QDateTime>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace dbf {
namespace {

constexpr qint64 millisecondsPerDay = 86400000;
constexpr double currencyScale = 10000.0;

bool isBlank(const char *bytes, int width)
{
    for (int i = 0; i < width; ++i) {
        if (bytes[i] != ' ' && bytes[i] != '\0')
            return false;
    }
    return true;
}

int lengthWithoutTrailing(const char *bytes, int width, bool zerosToo)
{
    while (width > 0 && (bytes[width - 1] == ' ' || (zerosToo && bytes[width - 1] == '\0')))
        --width;
    return width;
}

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
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                             1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    constexpr quint64 exactLimit = quint64(1) << 53;
    constexpr int maxFastLength = 19; // digits that cannot overflow 64 bits
    const char *at = bytes;
    const char *const end = bytes + width;
    // Numbers are right-aligned: most of a wide field is leading blanks.
    static constexpr char eightBlanks[] = "        ";
    while (end - at >= 8 && std::memcmp(at, eightBlanks, 8) == 0)
        at += 8;
    while (at < end && (*at == ' ' || *at == '\0'))
        ++at;
    if (at == end)
        return 0.0;
    if (end - at <= maxFastLength) {
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+')
            ++at;
        const auto isDigit = [](char c) { return unsigned(c - '0') < 10; };
        quint64 mantissa = 0;
        const char *const first = at;
        while (at < end && isDigit(*at))
            mantissa = mantissa * 10 + unsigned(*at++ - '0');
        bool digits = at > first;
        int scale = 0;
        if (at < end && *at == '.') {
            const char *const fraction = ++at;
            while (at < end && isDigit(*at))
                mantissa = mantissa * 10 + unsigned(*at++ - '0');
            scale = int(at - fraction);
            digits = digits || scale > 0;
        }
        if (digits && mantissa < exactLimit && isBlank(at, int(end - at))) {
            const double value = double(mantissa) / powersOfTen[scale];
            return negative ? -value : value;
        }
    }
    QByteArray all(bytes, width);
    all.replace('\0', ' ');
    return text::parseNumber(QString::fromLatin1(all));
}

db::Value storedDate(const char *bytes)
{
    int parts[3] = {0, 0, 0};
    static constexpr int lengths[3] = {4, 2, 2};
    const char *at = bytes;
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < lengths[part]; ++i, ++at) {
            if (*at < '0' || *at > '9')
                return {};
            parts[part] = parts[part] * 10 + (*at - '0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? db::Value(date) : db::Value();
}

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

double requireNumber(const Column &column, const db::Value &value)
{
    const std::optional<double> number = numberOf(value);
    if (!number)
        throw typeMismatch(column);
    if (!std::isfinite(*number))
        throw db::Error(QStringLiteral("字段“%1”的值不是有限的数").arg(column.name));
    return *number;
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

QDate requireDate(const Column &column, const db::Value &value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        throw typeMismatch(column);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw db::Error(QStringLiteral("字段“%1”的日期超出范围").arg(column.name));
    return date;
}

void encodeCharacter(const Column &column, const db::Value &value, char *bytes)
{
    QByteArray stored;
    if (value.typeId() == QMetaType::QString) {
        const QString textValue = value.toString();
        stored = text::toGbk(textValue);
        if (stored.size() > column.width)
            stored = text::toGbk(text::byteCopy(textValue, 1, column.width));
    } else if (value.typeId() == QMetaType::QByteArray) {
        stored = value.toByteArray().left(column.width);
    } else {
        throw typeMismatch(column);
    }
    std::memcpy(bytes, stored.constData(), size_t(stored.size()));
}

// The number with exactly `decimals` decimals, rounded half away from zero
// on its 15 significant digits (all a double holds reliably), as FoxPro
// rounds: 2.675, whose double lies just below it, stores as "2.68".
QByteArray decimalText(double number, int decimals)
{
    constexpr int significant = 15;
    // "d.dddddddddddddde+XX": digits stand for 0.digits times 10 to the power point.
    const QByteArray scientific = QByteArray::number(std::fabs(number), 'e', significant - 1);
    QByteArray digits = scientific.left(1) + scientific.mid(2, significant - 1);
    int point = scientific.mid(scientific.indexOf('e') + 1).toInt() + 1;
    const int keep = point + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < significant) {
        bool carry = digits[keep] >= '5';
        digits.truncate(keep);
        for (int i = keep - 1; carry && i >= 0; --i) {
            carry = digits[i] == '9';
            digits[i] = carry ? '0' : char(digits[i] + 1);
        }
        if (carry) {
            digits.prepend('1');
            ++point;
        }
    }
    QByteArray whole;
    QByteArray fraction;
    if (point <= 0) {
        whole = "0";
        fraction = QByteArray(-point, '0') + digits;
    } else {
        whole = digits.left(point).leftJustified(point, '0');
        fraction = digits.mid(point);
    }
    fraction = fraction.leftJustified(decimals, '0', true);
    return decimals > 0 ? whole + '.' + fraction : whole;
}

void encodeNumber(const Column &column, double number, char *bytes)
{
    QByteArray digits = decimalText(number, column.decimals);
    const auto isZero = [](char c) { return c == '0' || c == '.'; };
    if (number < 0 && !std::all_of(digits.begin(), digits.end(), isZero))
        digits.prepend('-'); // a negative that rounds to zero stores as zero
    if (digits.size() > column.width)
        throw tooLarge(column, number);
    std::memcpy(bytes + column.width - digits.size(), digits.constData(), size_t(digits.size()));
}

} // namespace

db::Value decodeField(const Column &column, const char *bytes, bool lengthBitSet)
{
    const int width = column.width;
    switch (column.type) {
    case 'C': {
        const int length = lengthWithoutTrailing(bytes, width, !column.binary);
        if (column.binary)
            return QByteArray(bytes, length);
        return textOf(bytes, length);
    }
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
        const std::optional<double> number = storedNumber(bytes, width);
        return number ? db::Value(*number) : db::Value();
    }
    case 'I': return qint64(qint32(format::readLittle32(bytes)));
    case 'B': return std::bit_cast<double>(format::readLittle64(bytes));
    case 'Y': return double(qint64(format::readLittle64(bytes))) / currencyScale;
    case 'L': return bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y';
    case 'D': return storedDate(bytes);
    case 'T': return storedDateTime(bytes);
    default: return {};
    }
}

void encodeField(const Column &column, const db::Value &value, char *bytes)
{
    const int width = column.width;
    const bool textual = column.type == 'C' || column.type == 'N' || column.type == 'F' || column.type == 'D';
    std::memset(bytes, textual ? ' ' : '\0', size_t(width));
    if (column.type == 'L')
        bytes[0] = 'F';
    if (db::isNull(value))
        return;
    switch (column.type) {
    case 'C':
        encodeCharacter(column, value, bytes);
        return;
    case 'N':
    case 'F':
        encodeNumber(column, requireNumber(column, value), bytes);
        return;
    case 'I':
        format::writeLittle32(bytes, quint32(requireWhole(column, requireNumber(column, value),
                                                          std::numeric_limits<qint32>::min(),
                                                          std::numeric_limits<qint32>::max())));
        return;
    case 'B':
        format::writeLittle64(bytes, std::bit_cast<quint64>(requireNumber(column, value)));
        return;
    case 'Y': {
        const double number = requireNumber(column, value);
        // Beyond 2^53 / 10^4 the scaled double no longer holds whole numbers.
        constexpr double limit = 9007199254740992.0;
        const qint64 scaled = requireWhole(column, number * currencyScale, -limit, limit);
        format::writeLittle64(bytes, quint64(scaled));
        return;
    }
    case 'L':
        if (value.typeId() == QMetaType::Bool)
            bytes[0] = value.toBool() ? 'T' : 'F';
        else
            bytes[0] = requireNumber(column, value) != 0 ? 'T' : 'F';
        return;
    case 'D': {
        const QDate date = requireDate(column, value);
        const QByteArray digits = QByteArray::number(date.year()).rightJustified(4, '0')
            + QByteArray::number(date.month()).rightJustified(2, '0')
            + QByteArray::number(date.day()).rightJustified(2, '0');
        std::memcpy(bytes, digits.constData(), 8);
        return;
    }
    case 'T': {
        const QDate date = requireDate(column, value);
        const QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : QTime(0, 0);
        format::writeLittle32(bytes, quint32(date.toJulianDay()));
        format::writeLittle32(bytes + 4, quint32(time.msecsSinceStartOfDay()));
        return;
    }
    default:
        throw db::Error(QStringLiteral("字段“%1”的类型“%2”不能写入").arg(column.name, QChar::fromLatin1(column.type)));
    }
}

quint32 decodeMemoBlock(const Column &column, const char *bytes)
{
    if (column.width == 4)
        return format::readLittle32(bytes);
    // The older formats write the block number as right-aligned digits.
    quint64 block = 0;
    for (int i = 0; i < column.width; ++i) {
        if (bytes[i] >= '0' && bytes[i] <= '9')
            block = qMin<quint64>(block * 10 + quint64(bytes[i] - '0'), std::numeric_limits<quint32>::max());
        else if (bytes[i] != ' ' && bytes[i] != '\0')
            return 0;
    }
    return quint32(block);
}

void encodeMemoBlock(char *bytes, quint32 block) { format::writeLittle32(bytes, block); }

db::Value memoValue(const Column &column, const QByteArray &data)
{
    if (column.type == 'M' && !column.binary)
        return text::fromGbk(data);
    return data;
}

QByteArray memoData(const Column &column, const db::Value &value)
{
    if (db::isNull(value))
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == QMetaType::QString && column.type == 'M')
        return text::toGbk(value.toString());
    throw typeMismatch(column);
}

} // namespace dbf
