// Registration of the dialect's collation and functions, and the plumbing
// they share.
#include "platform/dbf/FoxFunctions.h"

#include "platform/db/Error.h"
#include "platform/dbf/FoxSqliteFunction.h"

namespace dbf {

QString argumentText(sqlite3_value *value)
{
    // The text must be fetched before its length: this call may convert the value, and
    // sqlite3_value_bytes then counts the converted form. SQL null gives a null pointer with
    // length 0, which becomes an empty QString.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}

bool isNumber(sqlite3_value *value)
{
    // Goes by the value's type, not its look: the text "12" is no number.
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// When this returns true the result is already set, and the calling function must return without
// setting another. With no arguments it is false.
bool nullResult(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return true;
        }
    }
    return false;
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which it must, since bytes is destroyed
    // on return.
    sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *context, const QString &message)
{
    const QByteArray bytes = message.toUtf8();
    sqlite3_result_error(context, bytes.constData(), int(bytes.size()));
}

void resultTypeMismatch(sqlite3_context *context)
{
    resultError(context, QStringLiteral("Operator/operand type mismatch."));
}

void registerFoxScalar(sqlite3 *connection, const char *name, int argumentCount, FoxScalar function,
                       bool deterministic)
{
    // The deterministic flag lets SQLite compute a call with constant arguments once and reuse the
    // value, so it suits only functions whose result depends on nothing but their arguments.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(connection, name, argumentCount, flags, nullptr, function, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        throw db::Error(QStringLiteral("The SQL function %1 cannot be registered: %2")
                            .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(connection))));
}

void registerFoxFunctions(sqlite3 *connection)
{
    // Each step throws on failure, and what was registered before it stays on the connection.
    registerFoxCollation(connection);
    registerFoxTextFunctions(connection);
    registerFoxNumberFunctions(connection);
    registerFoxDateFunctions(connection);
}

} // namespace dbf
