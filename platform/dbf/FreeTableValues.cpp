// Value conversions of the free-table engine; see FreeTableValues.h. Dates
// pass here for every row of a result, so their fixed texts are written and
// read by hand rather than through the general date parsers; and every value
// of an insert, so the common ones go to the field codec without a db::Value.
#include "platform/dbf/FreeTableValues.h"

#include "platform/db/Error.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/text/DateText.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

#include <QDateTime>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace dbf {
namespace {

using Text = std::array<char, 19>;

// Fills from the right and pads with zeros, so 7 in two digits becomes 07. It writes exactly the
// given number of characters and no terminator; digits that do not fit on the left are dropped.
void putDigits(char *at, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

// "yyyy-mm-dd"; returns the length.
int dateText(const CalendarDate &date, Text &text)
{
    // The separators stand at 4 and 7, the positions storedMoment tests when it reads the text
    // back. There is no terminating zero, so users must pass on the returned length.
    putDigits(text.data(), date.year, 4);
    text[4] = '-';
    putDigits(text.data() + 5, date.month, 2);
    text[7] = '-';
    putDigits(text.data() + 8, date.day, 2);
    return 10;
}

// "yyyy-mm-dd", and with time " hh:mm:ss"; returns the length.
int momentText(const QDate &date, const QTime *time, Text &text)
{
    CalendarDate parts {};
    date.getDate(&parts.year, &parts.month, &parts.day); // one calendar conversion, not three
    dateText(parts, text);
    if (!time)
        return 10;
    // The time part fills positions 10 to 18, which uses up the 19 characters of Text exactly.
    text[10] = ' ';
    putDigits(text.data() + 11, time->hour(), 2);
    text[13] = ':';
    putDigits(text.data() + 14, time->minute(), 2);
    text[16] = ':';
    putDigits(text.data() + 17, time->second(), 2);
    return 19;
}

// Refuses anything but digits, so a sign or a space gives no value instead of a wrong number. The
// caller must have checked that the text reaches to at + count.
std::optional<int> digitsAt(const unsigned char *text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Keeps year, month and day apart, so that encodeEngineValue can pass them to the codec without
// going through a QDate; date() builds one where it is wanted.
struct StoredMoment {
    CalendarDate parts; // a valid date
    QTime time;         // midnight for a date

    QDate date() const { return QDate(parts.year, parts.month, parts.day); }
};

// The two stored forms exactly, "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss".
// QDateTime is made only where a date-time is wanted: making one asks the
// system's time zone, which costs more than all the rest.
std::optional<StoredMoment> storedMoment(const unsigned char *text, int length)
{
    // The length is tested first, so no character of a shorter text, or of an empty one, is
    // touched.
    if ((length != 10 && length != 19) || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Digits alone are not enough: 2023-02-29 reads well but is no calendar day and is refused.
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (!year || !month || !day || !QDate::isValid(*year, *month, *day))
        return std::nullopt;
    const CalendarDate date{*year, *month, *day};
    if (length == 10)
        return StoredMoment{date, QTime(0, 0)};
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // An hour of 24 is refused by QTime::isValid, so such a text gives no moment at all rather
    // than the next day.
    const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!hour || !minute || !second || !QTime::isValid(*hour, *minute, *second))
        return std::nullopt;
    return StoredMoment{date, QTime(*hour, *minute, *second)};
}

// Collects the bytes by OR, eight at a time and the rest singly, and tests the top bits once at
// the end. Ten bytes make one block and two single steps; a single byte lands in the lowest byte
// of highBits, which the mask covers too.
bool isAscii(QByteArrayView bytes)
{
    quint64 highBits = 0;
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 eight = 0;
        // memcpy reads the block wherever it starts; a cast to quint64 would need aligned data.
        std::memcpy(&eight, bytes.data() + i, 8);
        highBits |= eight;
    }
    for (; i < bytes.size(); ++i)
        highBits |= quint8(bytes[i]);
    return (highBits & 0x8080808080808080) == 0;
}

// Texts of character fields are short: their conversions go through buffers
// on the stack, not through a QString and a QByteArray of their own.
constexpr qsizetype shortText = 256;

// The text of a C field's stored GBK bytes, as UTF-8.
void characterResult(sqlite3_context *context, QByteArrayView stored)
{
    if (isAscii(stored)) {
        // SQLITE_TRANSIENT makes SQLite copy the text before the call returns, so the record's
        // bytes and the buffers below may change afterwards.
        sqlite3_result_text(context, stored.data(), int(stored.size()), SQLITE_TRANSIENT);
        return;
    }
    // Three UTF-8 bytes are reserved for each stored byte, so 256 stored bytes get 768. Longer
    // values take a heap buffer sized by the same rule.
    char buffer[3 * shortText];
    // Declared outside the branch because utf8 may point into it until the result has been handed
    // over.
    QByteArray wide;
    char *utf8 = buffer;
    if (stored.size() > shortText) {
        wide.resize(3 * stored.size());
        utf8 = wide.data();
    }
    const char *end = text::gbkToUtf8(stored, utf8);
    sqlite3_result_text(context, utf8, int(end - utf8), SQLITE_TRANSIENT);
}

// The UTF-16 units of well-formed UTF-8 at out, one unit a byte at the
// most; null for UTF-8 that is not well-formed, whose replacement
// characters are QString::fromUtf8's to give. Well-formed UTF-8 has one
// decoding, so the two agree on it.
char16_t *decodeWellFormed(QByteArrayView utf8, char16_t *out)
{
    const auto *at = reinterpret_cast<const quint8 *>(utf8.data());
    const auto *const end = at + utf8.size();
    // The bounds test comes first, so a sequence cut off at the end of the text fails instead of
    // reading past it. The limits can be narrowed for the second byte, where some leads allow less
    // than 80 to BF.
    const auto trail = [&](int offset, quint8 low = 0x80, quint8 high = 0xBF) {
        return at + offset < end && at[offset] >= low && at[offset] <= high;
    };
    while (at < end) {
        const quint8 lead = *at;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
            at += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && trail(1)) {
            // The lead gives five bits and the second byte six: C3 A9 becomes 3 << 6 | 29 hex,
            // which is E9. Leads C0 and C1 are not accepted, since they could only spell ASCII in
            // two bytes.
            c = char32_t(lead & 0x1F) << 6 | (at[1] & 0x3F);
            at += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF
                   && trail(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) && trail(2)) {
            // E4 B8 AD gives 4000 | E00 | 2D hex, which is 4E2D. After E0 the second byte must be
            // at least A0, which rules out overlong forms; after ED it may be at most 9F, which
            // rules out surrogates.
            c = char32_t(lead & 0x0F) << 12 | char32_t(at[1] & 0x3F) << 6 | (at[2] & 0x3F);
            at += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4
                   && trail(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) && trail(2) && trail(3)) {
            // F0 9F 98 80 gives 1F000 | 600 hex, which is 1F600. After F0 the second byte starts
            // at 90, against overlong forms; after F4 it ends at 8F, because Unicode stops at
            // 10FFFF.
            c = char32_t(lead & 0x07) << 18 | char32_t(at[1] & 0x3F) << 12 | char32_t(at[2] & 0x3F) << 6
                | (at[3] & 0x3F);
            at += 4;
        } else {
            return nullptr;
        }
        // A character beyond FFFF takes two units but came from four bytes, so the output never
        // outgrows one unit for each input byte.
        if (c < 0x10000) {
            *out++ = char16_t(c);
        } else {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        }
    }
    return out;
}

// Writes an engine text that is not ASCII into a C field: what
// encodeGbkText(column, text::toGbk(QString::fromUtf8(utf8)), bytes) writes.
void encodeNonAsciiText(const Column &column, QByteArrayView utf8, char *bytes)
{
    // 256 units are enough for 256 bytes of UTF-8, so the size test has to come before the
    // decoding. Longer text and malformed text both leave end null and take the general
    // conversion.
    char16_t units[shortText];
    const char16_t *end = utf8.size() <= shortText ? decodeWellFormed(utf8, units) : nullptr;
    if (!end) {
        encodeGbkText(column, text::toGbk(QString::fromUtf8(utf8)), bytes);
        return;
    }
    // Room for two GBK bytes for each UTF-16 unit, so 256 units get 512 bytes.
    char gbk[2 * shortText];
    const char *gbkEnd = text::toGbk(QStringView(units, end - units), gbk);
    encodeGbkText(column, QByteArrayView(gbk, gbkEnd - gbk), bytes);
}

QString textOf(sqlite3_value *value)
{
    // The length comes from SQLite, so a zero character inside the text does not cut it short.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

// The number, logical and date conversions below take such a text as null, not as a wrong value.
bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

// Being noreturn, it can close the value-returning converters below without a return statement
// after it.
[[noreturn]] void mismatch(const Column &column)
{
    throw db::Error(QStringLiteral("字段“%1”的值类型不对").arg(column.name));
}

// Bool is left out on purpose of the callers: a number column turns it into 1 or 0 itself, while a
// text column refuses it.
bool isNumber(const db::Value &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int
        || type == QMetaType::ULongLong || type == QMetaType::UInt || type == QMetaType::Float;
}

QString numberAsText(const db::Value &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return text::numberText(value.toDouble());
    return QString::number(value.toLongLong());
}

// Strings and byte arrays pass unchanged, and dates and numbers become text. Whatever remains, a
// Bool for instance, is refused with the column's name.
db::Value textColumnValue(const Column &column, const db::Value &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QDate:
        return text::dateText(value.toDate());
    case QMetaType::QDateTime:
        return text::dateTimeText(value.toDateTime());
    default:
        if (isNumber(value))
            return numberAsText(value);
        mismatch(column);
    }
}

db::Value numberColumnValue(const Column &column, const db::Value &value)
{
    if (isNumber(value))
        return value.typeId() == QMetaType::Double ? value : db::Value(value.toLongLong());
    if (value.typeId() == QMetaType::Bool)
        return qint64(value.toBool() ? 1 : 0);
    if (value.typeId() == QMetaType::QString) {
        // Blank text becomes null rather than zero. Text that parseNumber cannot read, such as
        // abc, drops through to the mismatch error.
        const QString text = value.toString();
        if (isBlank(text))
            return {};
        if (const std::optional<double> number = text::parseNumber(text))
            return *number;
    }
    mismatch(column);
}

db::Value logicalColumnValue(const Column &column, const db::Value &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value;
    // Any number but zero is true, so -1 counts as true just like 1.
    if (isNumber(value))
        return value.toDouble() != 0;
    // Blank is the only text accepted; a word such as true is a mismatch.
    if (value.typeId() == QMetaType::QString && isBlank(value.toString()))
        return {};
    mismatch(column);
}

// A D column gets a QDate and every other type sent here a QDateTime: a plain date gains midnight,
// and a date-time going into a D column loses its time.
db::Value momentColumnValue(const Column &column, const db::Value &value)
{
    const bool date = column.type == 'D';
    switch (value.typeId()) {
    case QMetaType::QDate:
        return date ? value : db::Value(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return date ? db::Value(value.toDateTime().date()) : value;
    case QMetaType::QString: {
        const QString text = value.toString();
        if (isBlank(text))
            return {};
        // Only a text as long as one of the stored forms is converted. Any other gives an empty
        // array, whose length 0 storedMoment refuses before it looks at the data.
        const QByteArray latin = text.size() == 10 || text.size() == 19 ? text.toLatin1() : QByteArray();
        const auto stored = storedMoment(reinterpret_cast<const unsigned char *>(latin.constData()), int(latin.size()));
        if (stored && date)
            return stored->date();
        if (stored)
            return QDateTime(stored->date(), stored->time);
        // Tried only after the stored forms, for dates written in other ways. If this fails too,
        // the break leads to the mismatch error.
        const QDateTime moment = text::parseDateTime(text);
        if (moment.isValid())
            return date ? db::Value(moment.date()) : db::Value(moment);
        break;
    }
    default:
        break;
    }
    mismatch(column);
}

db::Value binaryColumnValue(const Column &column, const db::Value &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value;
    mismatch(column);
}

} // namespace

// Gives SQLite the same forms that the fields are read in: logicals as 1 or 0 and dates as their
// fixed texts. Comparisons between a parameter and a column depend on the two staying alike.
void bindValue(sqlite3_stmt *statement, int index, const db::Value &value)
{
    Text text;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(statement, index);
        return;
    case QMetaType::Bool:
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QDate:
        if (value.toDate().isValid()) {
            // The length argument is also the call that fills the buffer. Arguments are evaluated
            // before the function is entered, so the text is complete by the time SQLite reads it.
            sqlite3_bind_text(statement, index, text.data(), momentText(value.toDate(), nullptr, text),
                              SQLITE_TRANSIENT);
        } else {
            // An invalid date has no text form, so it is bound as null.
            sqlite3_bind_null(statement, index);
        }
        return;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.isValid()) {
            const QTime time = moment.time();
            sqlite3_bind_text(statement, index, text.data(), momentText(moment.date(), &time, text),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
        return;
    }
    case QMetaType::QTime:
        // The length -1 makes SQLite read up to the terminating zero. The temporary byte array
        // lives until the end of the statement, and SQLite has its copy by then.
        sqlite3_bind_text(statement, index, value.toTime().toString(u"hh:mm:ss").toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        // Double and Float were handled above, so only the integer types arrive here. Every other
        // type is bound as the text that toString gives.
        if (isNumber(value)) {
            sqlite3_bind_int64(statement, index, value.toLongLong());
            return;
        }
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
}

// The references stand in the order of the engine statement's parameters, so reference i is bound
// to SQLite index i + 1, as SQLite counts from 1. Positional values may be used more than once,
// because each reference carries its own position.
void bindParameters(sqlite3_stmt *statement, const std::vector<ParameterRef> &references,
                    const db::Parameters &parameters)
{
    const std::vector<db::Value> &positional = parameters.positional();
    size_t marks = 0;
    for (size_t i = 0; i < references.size(); ++i) {
        const ParameterRef &reference = references[i];
        if (reference.name.isEmpty()) {
            // Tracks the highest position used, not the number of references: positions 0, 1 and 1
            // need two values. The check after the loop then refuses a third value that nothing
            // uses.
            marks = std::max(marks, size_t(reference.position) + 1);
            if (size_t(reference.position) >= positional.size())
                throw db::Error(QStringLiteral("语句中的参数多于给出的值。"));
            bindValue(statement, int(i) + 1, positional[size_t(reference.position)]);
            continue;
        }
        // A null pointer means the name was not given at all; a name given with a null value is
        // bound as null.
        const db::Value *value = parameters.named(reference.name);
        if (!value)
            throw db::Error(QStringLiteral("参数“%1”没有值。").arg(reference.name));
        bindValue(statement, int(i) + 1, *value);
    }
    if (marks < positional.size())
        throw db::Error(QStringLiteral("给出的值多于语句中的参数。"));
}

void setResult(sqlite3_context *context, const db::Value &value)
{
    Text text;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Double:
        sqlite3_result_double(context, value.toDouble());
        return;
    case QMetaType::LongLong:
        sqlite3_result_int64(context, value.toLongLong());
        return;
    case QMetaType::Bool:
        sqlite3_result_int(context, value.toBool() ? 1 : 0);
        return;
    case QMetaType::QDate:
        sqlite3_result_text(context, text.data(), momentText(value.toDate(), nullptr, text), SQLITE_TRANSIENT);
        return;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QTime time = moment.time();
        sqlite3_result_text(context, text.data(), momentText(moment.date(), &time, text), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    // An empty value ends here, and so does every type without a case above: the result is null.
    default:
        sqlite3_result_null(context);
        return;
    }
}

// Turns a record's raw bytes straight into a SQLite result, without a db::Value between. False
// means that no result was set and the caller must produce the value some other way; that goes for
// binary C columns and for the types not listed.
bool setFieldResult(sqlite3_context *context, const Column &column, const char *bytes)
{
    switch (column.type) {
    case 'C':
        if (column.binary)
            return false;
        characterResult(context, storedCharacters(column, bytes));
        return true;
    case 'N':
    case 'F':
        // A field without a number in it gives null, not 0, so the two stay distinct in queries.
        if (const std::optional<double> number = decodeNumber(column, bytes))
            sqlite3_result_double(context, *number);
        else
            sqlite3_result_null(context);
        return true;
    case 'I':
        sqlite3_result_int64(context, decodeInteger(bytes));
        return true;
    case 'B':
        sqlite3_result_double(context, decodeDouble(bytes));
        return true;
    case 'Y':
        sqlite3_result_double(context, decodeCurrency(bytes));
        return true;
    case 'L':
        sqlite3_result_int(context, decodeLogical(bytes) ? 1 : 0);
        return true;
    case 'D':
        // As with numbers, a field that holds no date gives null instead of an empty text.
        if (const std::optional<CalendarDate> date = decodeDate(bytes)) {
            Text text;
            sqlite3_result_text(context, text.data(), dateText(*date, text), SQLITE_TRANSIENT);
        } else {
            sqlite3_result_null(context);
        }
        return true;
    default:
        return false;
    }
}

db::Value engineValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return textOf(value);
    case SQLITE_BLOB:
        // The byte array takes a copy, because SQLite's pointer is not valid beyond the value it
        // belongs to.
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return {};
    }
}

// Converts where the engine's value suits the kind. Where it does not, the case breaks out to the
// last line and the value is returned as the engine holds it, so reading a row raises no type
// error here.
db::Value fieldValue(db::FieldKind kind, sqlite3_value *value)
{
    using db::FieldKind;
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    // For number, logical and date kinds an empty text stands for no value and becomes null; for
    // text kinds it stays an empty text.
    const bool emptyText = type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString:
    case FieldKind::Memo:
        // Numbers are taken as well and come out as SQLite's text for them; only binary values
        // keep their own type.
        if (type != SQLITE_BLOB)
            return textOf(value);
        break;
    case FieldKind::BCD:
    case FieldKind::Float:
    case FieldKind::Currency:
        if (number)
            return sqlite3_value_double(value);
        if (emptyText)
            return {};
        break;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
        if (type == SQLITE_INTEGER)
            return qint64(sqlite3_value_int64(value));
        // Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        if (type == SQLITE_FLOAT)
            return qint64(std::llround(sqlite3_value_double(value)));
        if (emptyText)
            return {};
        break;
    case FieldKind::Boolean:
        if (number)
            return sqlite3_value_double(value) != 0;
        if (emptyText)
            return {};
        break;
    case FieldKind::Date:
    case FieldKind::DateTime:
        if (type == SQLITE_TEXT) {
            // A text in any other form than the two stored ones is no moment; unless it is empty,
            // it is returned as text.
            const auto moment = storedMoment(sqlite3_value_text(value), sqlite3_value_bytes(value));
            if (moment && kind == FieldKind::Date)
                return moment->date();
            if (moment)
                return QDateTime(moment->date(), moment->time);
            if (emptyText)
                return {};
        }
        break;
    default:
        break;
    }
    return engineValue(value);
}

// The gate for values on their way into a column: null passes for every type, and the rest is
// converted or refused with a mismatch error. FreeTableResolver::apply and the slow path of
// encodeEngineValue both use it, so the two accept the same values.
db::Value columnValue(const Column &column, const db::Value &value)
{
    if (db::isNull(value))
        return {};
    switch (column.type) {
    case 'C':
    case 'V':
        return textColumnValue(column, value);
    case 'M':
        return column.binary ? binaryColumnValue(column, value) : textColumnValue(column, value);
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
    case 'I':
        return numberColumnValue(column, value);
    case 'L':
        return logicalColumnValue(column, value);
    case 'D':
    case 'T':
        return momentColumnValue(column, value);
    // Types without a case of their own accept byte arrays only.
    default:
        return binaryColumnValue(column, value);
    }
}

// Writes the value into the column's bytes in the record and returns false when it was null. The
// switch covers the common pairs of column and value directly; each break leads to the general
// conversion at the end, which also raises the mismatch errors.
bool encodeEngineValue(const Column &column, sqlite3_value *value, char *bytes)
{
    const int type = sqlite3_value_type(value);
    const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    switch (column.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y':
        if (number) {
            encodeNumber(column, sqlite3_value_double(value), bytes);
            return true;
        }
        // A text meant for a number column goes on to the general conversion: blank becomes null
        // and 12 becomes the number 12.
        break;
    case 'L':
        if (number) {
            encodeLogical(column, sqlite3_value_double(value) != 0, bytes);
            return true;
        }
        break;
    case 'C':
        if (type == SQLITE_TEXT) {
            // ASCII is its own GBK form.
            const QByteArrayView utf8(sqlite3_value_text(value), sqlite3_value_bytes(value));
            if (isAscii(utf8))
                encodeGbkText(column, utf8, bytes);
            else
                encodeNonAsciiText(column, utf8, bytes);
            return true;
        }
        break;
    case 'D':
        if (type == SQLITE_TEXT) {
            // Other spellings of a date fail this test without an error, and columnValue then
            // tries the general parser on them.
            if (const auto moment = storedMoment(sqlite3_value_text(value), sqlite3_value_bytes(value))) {
                encodeMoment(column, moment->parts, moment->time, bytes);
                return true;
            }
        }
        break;
    default:
        break;
    }
    // Both steps can throw: the first for a value of the wrong type, the second for one that the
    // field cannot take.
    const db::Value converted = columnValue(column, engineValue(value));
    encodeField(column, converted, bytes);
    // The field has been encoded in either case; the result only tells the caller whether a null
    // went in.
    return !db::isNull(converted);
}

// Runs the real encoding for its errors alone and throws the bytes away, so a value can be refused
// before any record is touched. It expects a value that columnValue has already converted.
void checkStorable(const Column &column, const db::Value &converted)
{
    // A memo value is not held in the record's own field, so it is tested by building its memo
    // data instead.
    if (isMemoType(column.type)) {
        memoData(column, converted);
        return;
    }
    // encodeField writes into memory the caller provides, so the scratch buffer must have the
    // column's full width.
    QByteArray scratch(column.width, '\0');
    encodeField(column, converted, scratch.data());
}

} // namespace dbf
