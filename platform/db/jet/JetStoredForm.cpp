// Stored forms of values; see JetStoredForm.h.
#include "platform/db/jet/JetStoredForm.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/DateText.h"

#include <QByteArray>

namespace db::jet {
namespace {

// Reads `count` digits at `text`; -1 when one of them is no digit.
int digits(const char *text, int count)
{
    int number = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        // "05" gives 0, then 0 * 10 + 5 = 5.
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

QDate fixedDate(const char *text)
{
    if (text[4] != '-' || text[7] != '-')
        return {};
    return QDate(digits(text, 4), digits(text + 5, 2), digits(text + 8, 2));
}

QTime fixedTime(const char *text)
{
    if (text[2] != ':' || text[5] != ':')
        return {};
    // digits() gives -1 for a non-digit, which is out of range for each part of a QTime, so the
    // time comes out invalid.
    return QTime(digits(text, 2), digits(text + 3, 2), digits(text + 6, 2));
}

} // namespace

QString storedDate(const QDate &date) { return text::dateText(date); }

QString storedTime(const QTime &time) { return text::timeText(time); }

QString storedDateTime(const QDateTime &moment)
{
    // Midnight is dropped: 2024-01-05 00:00 is stored as "2024-01-05". Reading it from a date-time
    // column puts midnight back.
    if (moment.time() == QTime(0, 0))
        return storedDate(moment.date());
    return text::dateTimeText(moment);
}

// Returns true when the text holds a date, a time or both. Callers pass in invalid values and test
// afterwards which of the two was set: "12:30:00" leaves the date invalid. The length counts UTF-8
// bytes.
bool readMoment(const char *utf8, int length, QDate &date, QTime &time)
{
    // The stored forms have fixed positions: read them without building texts.
    if (length == 10) {
        // "2024/01/05" also has 10 characters, but the slashes make this fail and the general
        // parser below gets it.
        date = fixedDate(utf8);
        if (date.isValid())
            return true;
    } else if (length == 19 && utf8[10] == ' ') {
        date = fixedDate(utf8);
        time = fixedTime(utf8 + 11);
        if (date.isValid() && time.isValid())
            return true;
        // One half may have been valid. Both are cleared so that a leftover date is not reported
        // together with a time found below.
        date = QDate();
        time = QTime();
    } else if (length == 8) {
        time = fixedTime(utf8);
        if (time.isValid())
            return true;
    }

    const QString text = QString::fromUtf8(utf8, length);
    const QDateTime moment = text::parseDateTime(text);
    if (moment.isValid()) {
        date = moment.date();
        time = moment.time();
        return true;
    }
    // Tried last, for texts that are only a time. The date is still invalid here, which tells the
    // caller that there was none.
    time = text::parseTime(text);
    return time.isValid();
}

QString normalizedMoment(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QDate date;
    QTime time;
    // An unreadable text gives a null QString, which the caller can tell from a stored form.
    if (!readMoment(utf8.constData(), static_cast<int>(utf8.size()), date, time))
        return {};
    // A time alone stays a time and gets no date added.
    if (!date.isValid())
        return storedTime(time);
    return storedDateTime(QDateTime(date, time.isValid() ? time : QTime(0, 0)));
}

// True is -1 and false is 0, whatever form the value came in. No result means that the value is
// not logical, which is different from false.
std::optional<int> logicalValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value) != 0 ? -1 : 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(value) != 0 ? -1 : 0;
    case SQLITE_TEXT: {
        // Spaces around the word and ASCII case do not matter: " Yes " is compared as "yes".
        const QString word = text::asciiLower(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value)).trimmed());
        if (word == u"true" || word == u"yes" || word == u"on")
            return -1;
        if (word == u"false" || word == u"no" || word == u"off")
            return 0;
        bool isNumber = false;
        // Numbers kept as text count by value: "2" gives -1 and "0.0" gives 0.
        const double number = word.toDouble(&isNumber);
        if (isNumber)
            return number != 0 ? -1 : 0;
        return std::nullopt;
    }
    default:
        // Null and blobs end here, so a caller that accepts null must test for it first.
        return std::nullopt;
    }
}

void bindValue(sqlite3_stmt *statement, int index, const Value &value)
{
    const auto bindText = [&](const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when the lambda
        // returns, before the statement is stepped.
        sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    };
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        sqlite3_bind_null(statement, index);
        return;
    case QMetaType::Bool:
        // The same -1 and 0 that logicalValue() gives, so a bound bool is already in its stored
        // form.
        sqlite3_bind_int64(statement, index, value.toBool() ? -1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QString:
    case QMetaType::QChar:
        bindText(value.toString());
        return;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        // An invalid date is no date: it is stored as null, not as an empty text.
        const QString text = value.typeId() == QMetaType::QDate ? storedDate(value.toDate())
            : value.typeId() == QMetaType::QTime                ? storedTime(value.toTime())
                                                                : storedDateTime(value.toDateTime());
        if (text.isEmpty())
            sqlite3_bind_null(statement, index);
        else
            bindText(text);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // constData() is not null even for an empty array, so that is stored as an empty blob and
        // not as null. The copy is needed because bytes ends with this block.
        sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        // Types without a stored form are refused by name rather than being turned into text or
        // null.
        throw Error(QStringLiteral("参数值的类型“%1”不能写入数据库。")
                        .arg(QString::fromLatin1(value.metaType().name())));
    }
}

} // namespace db::jet
