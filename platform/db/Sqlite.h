// Owning wrappers for the SQLite (SQLCipher) handles of the data layer.
//
// A Database owns one sqlite3 connection and closes it when destroyed; a
// Statement owns one prepared statement and finalizes it. Every failure of
// the engine becomes a db::Error whose text comes from the engine's message
// and never repeats a key. Nothing here knows of any SQL dialect.
#pragma once

#include "platform/db/Value.h"

#include <sqlcipher/sqlite3.h>

#include <QString>
#include <memory>

namespace db::sqlite {

class Database {
public:
    // Opens an existing file (flags as for sqlite3_open_v2) and, when the key
    // is not empty, keys it. The key is not checked here; see verifyKey().
    Database(const QString &path, int flags, const QString &key);

    sqlite3 *handle() const { return connection.get(); }

    // Reads the schema, which fails when the key is wrong or the file holds
    // no database: returns false then. Other failures raise.
    bool verifyKey();
    // Runs statements that take no parameters and return nothing (our own
    // schema and transaction statements).
    void run(const QString &sql);
    // The engine's text for its last failure, for building messages.
    QString lastError() const;

private:
    struct Closer {
        void operator()(sqlite3 *handle) const { sqlite3_close_v2(handle); }
    };
    std::unique_ptr<sqlite3, Closer> connection;
};

class Statement {
public:
    // Prepares exactly one statement: text after it raises db::Error.
    Statement(sqlite3 *connection, const QString &sql);

    sqlite3_stmt *handle() const { return statement.get(); }
    int columnCount() const { return sqlite3_column_count(statement.get()); }

    // Advances to the next row: true while there is one. Failures raise.
    bool step();
    void reset() { sqlite3_reset(statement.get()); }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt *handle) const { sqlite3_finalize(handle); }
    };
    sqlite3 *owner;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement;
};

// The engine's text of a UTF-8 value, without copying twice.
inline QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
}

// A name as a quoted identifier and a text as a string literal, for the
// statements the data layer builds itself.
inline QString quoteName(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
inline QString quoteText(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The message of a db::Error raised for an engine failure.
QString failureMessage(const QString &engineText);

} // namespace db::sqlite
