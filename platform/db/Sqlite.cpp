// Owning wrappers for SQLite handles; see Sqlite.h.
#include "platform/db/Sqlite.h"

#include "platform/db/Error.h"

#include <QFile>

namespace db::sqlite {

// Opens and keys a connection, runs plain SQL on it and steps prepared statements, turning engine
// status codes into db::Error. Constructing a Database does not prove that the key fits, so
// verifyKey() belongs before other work. A Statement borrows the raw connection for its error
// texts, so the Database has to outlive its use.
QString failureMessage(const QString &engineText)
{
    return QStringLiteral("数据库操作失败：%1").arg(engineText);
}

Database::Database(const QString &path, int flags, const QString &key)
{
    sqlite3 *opened = nullptr;
    const int status = sqlite3_open_v2(QFile::encodeName(path).constData(), &opened, flags, nullptr);
    connection.reset(opened); // closed by the owner even when opening failed
    if (status != SQLITE_OK)
        throw Error(QStringLiteral("无法打开数据库“%1”。").arg(path));
    if (!key.isEmpty()) {
        const QByteArray bytes = key.toUtf8();
        // The key has to be set before anything reads the file, hence directly after opening.
        if (sqlite3_key(opened, bytes.constData(), static_cast<int>(bytes.size())) != SQLITE_OK)
            throw Error(QStringLiteral("无法打开数据库“%1”。").arg(path));
    }
}

bool Database::verifyKey()
{
    const int status = sqlite3_exec(handle(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // Only these two codes count as a failed key; a locked file, for example, raises instead.
    if (status == SQLITE_NOTADB || status == SQLITE_CORRUPT)
        return false;
    if (status != SQLITE_OK)
        throw Error(failureMessage(lastError()));
    return true;
}

void Database::run(const QString &sql)
{
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(failureMessage(lastError()));
}

QString Database::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(handle()));
}

Statement::Statement(sqlite3 *connection, const QString &sql) : owner(connection)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    const int status = sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()),
                                          &prepared, &tail);
    // Owned before the checks below, so a throw from any of them still finalizes the statement.
    statement.reset(prepared);
    if (status != SQLITE_OK)
        throw Error(failureMessage(QString::fromUtf8(sqlite3_errmsg(connection))));
    // Success without a statement means the text held only blanks or comments.
    if (!prepared)
        throw Error(QStringLiteral("语句为空。"));
    // tail points just past the first statement: "SELECT 1; " passes, "SELECT 1; SELECT 2" raises.
    if (!QByteArray(tail).trimmed().isEmpty())
        throw Error(QStringLiteral("一次只能执行一条语句。"));
}

bool Statement::step()
{
    const int status = sqlite3_step(statement.get());
    if (status == SQLITE_ROW)
        return true;
    if (status == SQLITE_DONE)
        return false;
    // The statement's own failure text; resetting keeps the handle usable.
    const QString message = QString::fromUtf8(sqlite3_errmsg(owner));
    // The message is copied before this call, which may itself change the connection's error text.
    sqlite3_reset(statement.get());
    throw Error(failureMessage(message));
}

} // namespace db::sqlite
