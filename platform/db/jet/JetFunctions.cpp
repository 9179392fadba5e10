// SQL functions of the metadata store; see JetFunctions.h.
#include "platform/db/jet/JetFunctions.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/jet/JetStoredForm.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace db::jet {
namespace {

// Supplies SQL functions that SQLite calls back while a statement runs, and registers them on a
// connection. Each callback reads its arguments as SQLite values and answers through the context,
// with a result or with an error that fails the statement; this message is the one they share for
// values of the wrong kind. All but the counter function depend on their argument alone.
// Registration has to come before a statement that uses the functions is prepared on that
// connection.
const char *mismatch = "数据类型不匹配。";

// Copies the bytes, because SQLite's own buffer lasts only as long as the value is left alone. A
// number arrives as its text (12 as "12"), so callers that accept only texts check the type first.
QByteArray utf8Of(sqlite3_value *value)
{
    return QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

void resultText(sqlite3_context *context, const QString &text)
{
    // This buffer ends with the function; SQLITE_TRANSIENT makes SQLite take its own copy before
    // that.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void lowerCase(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // Null has to be caught before the bytes are read, as it would otherwise come out as an empty
    // text.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // A byte A-Z is never part of a longer UTF-8 sequence, so folding bytes
    // folds exactly the ASCII letters.
    QByteArray bytes = utf8Of(arguments[0]);
    for (char &byte : bytes) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte + ('a' - 'A'));
    }
    sqlite3_result_text(context, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Counts UTF-16 units straight from the UTF-8 bytes, without converting: "a中" followed by an emoji
// outside the 16-bit range gives 1 + 1 + 2 = 4.
void length(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const QByteArray bytes = utf8Of(arguments[0]);
    sqlite3_int64 units = 0;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Bytes of the form 10xxxxxx continue a character and add nothing, so "中" (E4 B8 AD) is
        // counted once, at E4.
        if ((code & 0xC0) != 0x80)
            units += code >= 0xF0 ? 2 : 1; // four-byte sequences need two UTF-16 units
    }
    sqlite3_result_int64(context, units);
}

void dateValue(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // Without this check a number would be read through its text form instead of being refused.
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT)
        return sqlite3_result_error(context, mismatch, -1);
    const QByteArray bytes = utf8Of(arguments[0]);
    QDate date;
    QTime time;
    if (!readMoment(bytes.constData(), static_cast<int>(bytes.size()), date, time) || !date.isValid())
        return sqlite3_result_error(context, mismatch, -1);
    resultText(context, storedDate(date));
}

// Table and column go in as quoted names, since a placeholder can stand only for a value; the
// number itself is bound.
bool columnHolds(sqlite3 *connection, const QString &table, const QString &column, qint32 number)
{
    sqlite::Statement probe(connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                            .arg(sqlite::quoteName(table), sqlite::quoteName(column)));
    sqlite3_bind_int64(probe.handle(), 1, number);
    return probe.step();
}

// Draws until a number is neither zero nor in the column. The probe runs on the calling
// connection, so it also sees rows that are not committed yet. An Error is turned into an SQL
// error here because a C++ exception must not travel through SQLite's C code.
void counter(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const QString table = QString::fromUtf8(utf8Of(arguments[0]));
    const QString column = QString::fromUtf8(utf8Of(arguments[1]));
    try {
        while (true) {
            // The 32 bits are taken as signed, so about half the numbers are negative: FFFFFFFF
            // becomes -1.
            const auto number = static_cast<qint32>(QRandomGenerator::global()->generate());
            if (number != 0 && !columnHolds(sqlite3_context_db_handle(context), table, column, number))
                return sqlite3_result_int64(context, number);
        }
    } catch (const Error &error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

void logical(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const auto stored = logicalValue(arguments[0]);
    if (!stored)
        return sqlite3_result_error(context, mismatch, -1);
    sqlite3_result_int(context, *stored);
}

void moment(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // A value that is not a text becomes an empty string, so it fails at the same check as a text
    // that cannot be normalized.
    const QString stored = sqlite3_value_type(arguments[0]) == SQLITE_TEXT
        ? normalizedMoment(QString::fromUtf8(utf8Of(arguments[0])))
        : QString();
    if (stored.isEmpty())
        return sqlite3_result_error(context, mismatch, -1);
    resultText(context, stored);
}

void add(sqlite3 *connection, const char *name, int argumentCount, bool deterministic,
         void (*function)(sqlite3_context *, int, sqlite3_value **))
{
    // The deterministic flag lets SQLite reuse a result for equal arguments. A function that must
    // give a new value on each call cannot carry it, or several rows could get the same counter.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(connection, name, argumentCount, flags, nullptr, function, nullptr,
                                   nullptr, nullptr)
        != SQLITE_OK)
        throw Error(sqlite::failureMessage(QString::fromUtf8(sqlite3_errmsg(connection))));
}

} // namespace

// SQLite keeps functions per connection and matches their names without regard to ASCII case, so
// LCASE finds "lcase".
void registerFunctions(sqlite3 *connection)
{
    add(connection, "lcase", 1, true, lowerCase);
    add(connection, "len", 1, true, length);
    add(connection, "datevalue", 1, true, dateValue);
    add(connection, "jet_counter", 2, false, counter);
    add(connection, "jet_logical", 1, true, logical);
    add(connection, "jet_moment", 1, true, moment);
}

} // namespace db::jet
