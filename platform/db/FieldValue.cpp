// Conversions between values, texts and the stored types of field kinds.
#include "platform/db/FieldValue.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"

#include <QTime>
#include <cmath>
#include <limits>

namespace db {

// Converts values between texts, the stored types of field kinds and the types that callers ask
// for. toFieldValue is the way in for arbitrary values and hands texts to parseFieldText; the
// valueAs readers go the other way and reuse these two for texts and dates. A failed conversion
// ends in refuseValue, which throws, so the code after a call to it may rely on the value being
// good. The functions share no state, and a null is dealt with before a value's type is looked at.
void refuseValue(const QString &shown, const QString &fieldName)
{
    throw Error(QStringLiteral("“%1”不是字段“%2”的有效值").arg(shown, fieldName));
}

namespace {

// Bool is left out on purpose of the callers' rules: they turn true into -1, where a plain integer
// conversion would give 1.
bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isRealType(int type) { return type == QMetaType::Double || type == QMetaType::Float; }

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. NaN, infinities and magnitudes from
// 9.2e18 up give nothing; that limit lies just below 2^63, so the conversion to qint64 cannot
// overflow.
std::optional<qint64> roundedInteger(double number)
{
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(std::llround(number));
}

// Accepts a fixed list of words after trimming and lowering. Other numbers are not read as flags:
// "2" gives nothing, although the number 2 counts as true elsewhere in these conversions.
std::optional<bool> parseBoolean(const QString &text)
{
    const QString word = text::asciiLower(text.trimmed());
    if (word == u"true" || word == u"t" || word == u".t." || word == u"1" || word == u"-1")
        return true;
    if (word == u"false" || word == u"f" || word == u".f." || word == u"0")
        return false;
    return std::nullopt;
}

} // namespace

FieldCategory categoryOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String: case FieldKind::FixedChar: case FieldKind::WideString:
        return FieldCategory::Text;
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::Word:
    case FieldKind::LargeInt: case FieldKind::AutoInc: case FieldKind::Float:
    case FieldKind::Currency: case FieldKind::BCD:
        return FieldCategory::Numeric;
    case FieldKind::Boolean: return FieldCategory::Logical;
    case FieldKind::Date: return FieldCategory::Date;
    case FieldKind::DateTime: return FieldCategory::DateTime;
    case FieldKind::Time: return FieldCategory::Time;
    case FieldKind::Memo: return FieldCategory::Memo;
    case FieldKind::Blob: case FieldKind::Graphic: case FieldKind::Bytes:
        return FieldCategory::Binary;
    case FieldKind::Guid: case FieldKind::Unknown:
        return FieldCategory::Other;
    }
    // Reached only by a value outside the enumeration, since the switch covers its named kinds.
    return FieldCategory::Other;
}

bool isIntegerKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::Word:
    case FieldKind::LargeInt: case FieldKind::AutoInc:
        return true;
    default:
        return false;
    }
}

QMetaType storedType(FieldKind kind)
{
    // Integer kinds must be picked out first: their category is Numeric too, and the switch below
    // would give them double.
    if (isIntegerKind(kind))
        return QMetaType::fromType<qint64>();
    switch (categoryOf(kind)) {
    case FieldCategory::Text: case FieldCategory::Memo: return QMetaType::fromType<QString>();
    case FieldCategory::Numeric: return QMetaType::fromType<double>();
    case FieldCategory::Logical: return QMetaType::fromType<bool>();
    case FieldCategory::Date: return QMetaType::fromType<QDate>();
    case FieldCategory::DateTime: return QMetaType::fromType<QDateTime>();
    case FieldCategory::Time: return QMetaType::fromType<QTime>();
    case FieldCategory::Binary: return QMetaType::fromType<QByteArray>();
    case FieldCategory::Other:
        // Unknown has no stored type, so it gets an invalid QMetaType; toFieldValue returns such
        // values before it asks for a type.
        return kind == FieldKind::Guid ? QMetaType::fromType<QString>() : QMetaType();
    }
    return QMetaType();
}

Value parseFieldText(FieldKind kind, const QString &text, const QString &fieldName)
{
    const FieldCategory category = categoryOf(kind);
    // These kinds keep the text untouched, surrounding blanks included. The test stands before the
    // blank check, so an empty text stays an empty text here and does not become null.
    if (category == FieldCategory::Text || category == FieldCategory::Memo || kind == FieldKind::Guid)
        return text;
    if (kind == FieldKind::Unknown)
        return text;
    if (text.trimmed().isEmpty())
        return Value();
    switch (category) {
    case FieldCategory::Numeric: {
        const std::optional<double> number = text::parseNumber(text);
        if (!number)
            refuseValue(text, fieldName);
        if (!isIntegerKind(kind))
            return *number;
        // Whole numbers are read again straight from the text, because a double is exact only up
        // to 2^53: 9007199254740993 would come back as 9007199254740992. A text that is not a
        // plain integer, such as 12.5, falls through to the rounded double and gives 13.
        bool exact = false;
        const qint64 whole = text.trimmed().toLongLong(&exact);
        if (exact)
            return whole;
        const std::optional<qint64> rounded = roundedInteger(*number);
        if (!rounded)
            refuseValue(text, fieldName);
        return *rounded;
    }
    case FieldCategory::Logical: {
        const std::optional<bool> flag = parseBoolean(text);
        if (!flag)
            refuseValue(text, fieldName);
        return *flag;
    }
    case FieldCategory::Date: {
        QDate date = text::parseDate(text);
        // A text with a time part is accepted too, and the time is dropped. If this reading fails
        // as well, the date stays invalid and is refused below.
        if (!date.isValid())
            date = text::parseDateTime(text).date();
        if (!date.isValid())
            refuseValue(text, fieldName);
        return date;
    }
    case FieldCategory::DateTime: {
        const QDateTime moment = text::parseDateTime(text);
        if (!moment.isValid())
            refuseValue(text, fieldName);
        return moment;
    }
    case FieldCategory::Time: {
        const QTime time = text::parseTime(text);
        if (!time.isValid())
            refuseValue(text, fieldName);
        return time;
    }
    case FieldCategory::Binary:
        // UTF-8 matches valueText, which decodes bytes the same way, so a text survives the round
        // trip.
        return text.toUtf8();
    default:
        return text;
    }
}

// The checks run from general to specific: null, the Unknown kind, texts, values already of the
// stored type, then conversions between types. A pair of types that no step handles is refused at
// the end.
Value toFieldValue(FieldKind kind, const Value &value, const QString &fieldName)
{
    if (isNull(value))
        return Value();
    const int type = value.typeId();
    if (kind == FieldKind::Unknown)
        return value;
    // Comes before the stored type is compared, so texts follow the rules of parseFieldText for
    // text kinds as well.
    if (type == QMetaType::QString) {
        return parseFieldText(kind, value.toString(), fieldName);
    }
    const QMetaType target = storedType(kind);
    if (type == target.id())
        return value;
    // What is left for text, memo and GUID kinds is stored as its shown text: true becomes "True".
    if (target.id() == QMetaType::QString)
        return valueText(value);
    if (isIntegerKind(kind)) {
        if (isIntegerType(type))
            return value.toLongLong();
        if (type == QMetaType::Bool)
            return qint64(value.toBool() ? -1 : 0);
        // A real number that is not finite or is too large leaves this block without a result and
        // is refused below, as is a date or a byte array.
        if (isRealType(type)) {
            if (const std::optional<qint64> rounded = roundedInteger(value.toDouble()))
                return *rounded;
        }
        refuseValue(valueText(value), fieldName);
    }
    // A source type that a case does not accept breaks out to the refusal after the switch. Binary
    // kinds have no case, so only byte arrays and texts, both handled above, can reach them.
    switch (target.id()) {
    case QMetaType::Double:
        if (isIntegerType(type) || isRealType(type))
            return value.toDouble();
        if (type == QMetaType::Bool)
            return value.toBool() ? -1.0 : 0.0;
        break;
    case QMetaType::Bool:
        if (isIntegerType(type) || isRealType(type))
            return value.toDouble() != 0.0;
        break;
    case QMetaType::QDate:
        if (type == QMetaType::QDateTime)
            return value.toDateTime().date();
        break;
    case QMetaType::QDateTime:
        // A date alone becomes midnight at the start of that day; in the opposite direction,
        // above, the time is lost.
        if (type == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        if (type == QMetaType::QDateTime)
            return value.toDateTime().time();
        break;
    default:
        break;
    }
    refuseValue(valueText(value), fieldName);
}

// Null and an empty text both give an empty string, so the result cannot tell them apart. A type
// without a branch of its own relies on QVariant's conversion, which yields an empty string when
// there is none.
QString valueText(const Value &value)
{
    if (isNull(value))
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isIntegerType(type))
        return QString::number(value.toLongLong());
    if (isRealType(type))
        return text::numberText(value.toDouble());
    switch (type) {
    case QMetaType::QDate: return text::dateText(value.toDate());
    case QMetaType::QDateTime: return text::dateTimeText(value.toDateTime());
    case QMetaType::QTime: return text::timeText(value.toTime());
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

qint64 valueAsInteger(const Value &value, const QString &fieldName)
{
    if (isNull(value))
        return 0;
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isIntegerType(type))
        return value.toLongLong();
    if (isRealType(type)) {
        if (const std::optional<qint64> rounded = roundedInteger(value.toDouble()))
            return *rounded;
    }
    if (type == QMetaType::QString) {
        // LargeInt is used because it makes parseFieldText return a qint64, with its exact reading
        // of large whole numbers. A blank text parses to null and so reads as 0.
        const Value number = parseFieldText(FieldKind::LargeInt, value.toString(), fieldName);
        return isNull(number) ? 0 : number.toLongLong();
    }
    refuseValue(valueText(value), fieldName);
}

double valueAsFloat(const Value &value, const QString &fieldName)
{
    if (isNull(value))
        return 0.0;
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isIntegerType(type) || isRealType(type))
        return value.toDouble();
    if (type == QMetaType::QString) {
        // Float keeps the fraction that an integer kind would round away.
        const Value number = parseFieldText(FieldKind::Float, value.toString(), fieldName);
        return isNull(number) ? 0.0 : number.toDouble();
    }
    refuseValue(valueText(value), fieldName);
}

bool valueAsBoolean(const Value &value, const QString &fieldName)
{
    if (isNull(value))
        return false;
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool();
    if (isIntegerType(type) || isRealType(type))
        return value.toDouble() != 0.0;
    if (type == QMetaType::QString) {
        const Value flag = parseFieldText(FieldKind::Boolean, value.toString(), fieldName);
        // A blank text parses to null and reads as false; a text that parseBoolean does not know
        // has already thrown.
        return !isNull(flag) && flag.toBool();
    }
    refuseValue(valueText(value), fieldName);
}

QDate valueAsDate(const Value &value, const QString &fieldName)
{
    if (isNull(value))
        return QDate();
    // Takes dates, date-times (the time is dropped) and texts; a number is refused. A blank text
    // converts to null, whose toDate() is an invalid date, the same answer as for a null value.
    return toFieldValue(FieldKind::Date, value, fieldName).toDate();
}

QDateTime valueAsDateTime(const Value &value, const QString &fieldName)
{
    if (isNull(value))
        return QDateTime();
    // A plain date reads as midnight of that day, by the same rule as when it is written to a
    // date-time field.
    return toFieldValue(FieldKind::DateTime, value, fieldName).toDateTime();
}

} // namespace db
