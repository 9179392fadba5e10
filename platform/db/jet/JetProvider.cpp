// The metadata store's provider; see JetProvider.h.
#include "platform/db/jet/JetProvider.h"

#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/db/jet/JetColumnType.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/db/jet/JetResolver.h"
#include "platform/db/jet/JetResultReader.h"
#include "platform/db/jet/JetSchema.h"
#include "platform/db/jet/JetStoredForm.h"
#include "platform/db/jet/JetTranslator.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/stat.h>

namespace db {
namespace {

// Long enough for another connection's statement, short enough that a
// stuck writer shows up as an error instead of a frozen window.
constexpr int busyTimeoutMilliseconds = 10000;

// Device and inode together identify the file itself rather than its path; `stat` follows symbolic
// links to the target. On failure the two outputs are left as they were.
bool identify(const QString &path, dev_t &device, ino_t &inode)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

// Walks SQLite's parameter indexes, which start at 1. Positional values are used up in order and
// named ones looked up: for "a = ? AND b = :x AND c = ?" with the values 1 and 2 and x = 5, the
// indexes get 1, 5 and 2. A name used twice is one parameter to SQLite and is bound once.
void bindParameters(sqlite3_stmt *statement, const Parameters &parameters)
{
    const auto &positional = parameters.positional();
    size_t next = 0;
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char *name = sqlite3_bind_parameter_name(statement, index);
        // SQLite reports no name for a bare "?", and a name beginning with "?" for a numbered one.
        if (!name || name[0] == '?') {
            if (next >= positional.size())
                throw Error(QStringLiteral("语句中的参数多于给出的值。"));
            jet::bindValue(statement, index, positional[next++]);
            continue;
        }
        const QString parameter = QString::fromUtf8(name + 1); // without the ":"
        const Value *value = parameters.named(parameter);
        if (!value)
            throw Error(QStringLiteral("参数“%1”没有值。").arg(parameter));
        jet::bindValue(statement, index, *value);
    }
    // Only left-over positional values are refused; named values the statement does not use go
    // unnoticed.
    if (next < positional.size())
        throw Error(QStringLiteral("给出的值多于语句中的参数。"));
}

} // namespace

// `path` holds the file as found, whose letters may differ in case from `file`. The checks run
// from cheapest to last: existence, size, key; functions are registered only once the key has been
// accepted.
JetProvider::JetProvider(const QString &file, const QString &password) : path(existingFileIgnoringCase(file))
{
    if (path.isEmpty())
        throw Error(QStringLiteral("无法打开数据库“%1”：文件不存在。").arg(file));
    const QFileInfo info(path);
    const QString refused = QStringLiteral("无法打开数据库“%1”：密码不正确，或者文件不是数据库。").arg(path);
    // An empty file would pass for an empty database and be written as one.
    if (info.size() == 0)
        throw Error(refused);
    // Opened without SQLITE_OPEN_CREATE, so a file that vanished since the lookup is an error and
    // not a new database.
    database = std::make_shared<sqlite::Database>(path, SQLITE_OPEN_READWRITE, password);
    sqlite3_busy_timeout(database->handle(), busyTimeoutMilliseconds);
    if (!database->verifyKey())
        throw Error(refused);
    jet::registerFunctions(database->handle());
    // Remembers which file was opened, for the comparison in isStale.
    if (!identify(path, device, inode))
        throw Error(QStringLiteral("无法打开数据库“%1”：文件不存在。").arg(path));
}

// Translates with a row key first, so that rows can be written back through a resolver, and falls
// back to a plain translation when the key cannot be used. The statement must be in its final form
// before parameters are bound, since the fallback prepares a new one.
ResultSet JetProvider::query(const QString &sql, const Parameters &parameters)
{
    jet::Translation translation = jet::translate(sql, true);
    auto statement = std::make_unique<sqlite::Statement>(database->handle(), translation.sql);
    // A statement without result columns is refused before its first step, so it has changed
    // nothing.
    if (statement->columnCount() == 0)
        throw Error(QStringLiteral("这条语句不返回数据。"));
    if (translation.hasRowKey) {
        // A column named like the row key hides it; such rows stay read-only.
        const char *origin = sqlite3_column_origin_name(statement->handle(), statement->columnCount() - 1);
        // The key is expected as the last column. SQLite gives a null origin for a column that
        // does not come straight from a table column.
        if (!origin || std::strcmp(origin, "rowid") != 0) {
            translation = jet::translate(sql, false);
            statement = std::make_unique<sqlite::Statement>(database->handle(), translation.sql);
        }
    }
    bindParameters(statement->handle(), parameters);
    const QString table = translation.hasRowKey ? translation.table : QString();
    jet::FetchedRows fetched = jet::fetchRows(*statement, table, translation.hasRowKey);
    if (translation.hasRowKey)
        fetched.result.resolver = std::make_shared<jet::JetResolver>(database, table, std::move(fetched.columns));
    // A member of a local object is not moved implicitly on return; without std::move the rows
    // would be copied.
    return std::move(fetched.result);
}

// Returns the number of changed rows for insert, update and delete, and 0 for every other
// statement.
int JetProvider::execute(const QString &sql, const Parameters &parameters)
{
    const jet::Translation translation = jet::translate(sql, false);
    sqlite::Statement statement(database->handle(), translation.sql);
    bindParameters(statement.handle(), parameters);
    switch (translation.kind) {
    case jet::Translation::Kind::CreateTable:
        // Table and triggers appear together or not at all. A savepoint, unlike BEGIN, also works
        // inside a transaction that is already open.
        database->run(QStringLiteral("SAVEPOINT jet_create_table"));
        try {
            statement.step();
            jet::installTriggers(database->handle(), translation.table);
            database->run(QStringLiteral("RELEASE jet_create_table"));
        } catch (...) {
            // ROLLBACK TO undoes the work but leaves the savepoint in place; the RELEASE after it
            // removes it, or the transaction would stay open.
            database->run(QStringLiteral("ROLLBACK TO jet_create_table"));
            database->run(QStringLiteral("RELEASE jet_create_table"));
            throw;
        }
        return 0;
    case jet::Translation::Kind::Insert:
    case jet::Translation::Kind::Update:
    case jet::Translation::Kind::Delete:
        while (statement.step()) {
        }
        // Counts the rows the statement changed itself, without those changed by triggers. It has
        // to be read before another change runs on this connection.
        return sqlite3_changes(database->handle());
    case jet::Translation::Kind::Select:
    case jet::Translation::Kind::Other:
        break;
    }
    // Runs the statement to its end; any rows it yields are discarded.
    while (statement.step()) {
    }
    return 0;
}

QStringList JetProvider::tables()
{
    // In LIKE a bare underscore matches any character, so it is escaped; otherwise a table called
    // "sqlitex1" would be hidden along with SQLite's own.
    sqlite::Statement statement(database->handle(),
                                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (statement.step())
        names << sqlite::columnText(statement.handle(), 0);
    return names;
}

std::vector<ColumnInfo> JetProvider::columns(const QString &table)
{
    sqlite::Statement statement(database->handle(),
                                QStringLiteral("PRAGMA table_info(%1)").arg(sqlite::quoteName(table)));
    std::vector<ColumnInfo> result;
    while (statement.step()) {
        sqlite3_stmt *row = statement.handle();
        // Columns of table_info used here: 1 is the name, 2 the declared type, 3 the NOT NULL flag
        // and 5 the position in the primary key, 0 if not part of it.
        const jet::ColumnType type =
            jet::columnType(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(row, 2))));
        ColumnInfo column;
        column.name = sqlite::columnText(row, 1);
        column.type = type.adoType;
        column.precision = type.precision;
        column.scale = type.scale;
        column.definedSize = type.size;
        // A primary key column is reported as not nullable even when declared without NOT NULL.
        column.nullable = sqlite3_column_int(row, 3) == 0 && sqlite3_column_int(row, 5) == 0;
        result.push_back(std::move(column));
    }
    if (result.empty())
        throw Error(QStringLiteral("表“%1”不存在。").arg(table));
    return result;
}

bool JetProvider::isStale() const
{
    // Autocommit is off while a transaction is open; the connection then never counts as stale,
    // whatever has happened to the file.
    if (!sqlite3_get_autocommit(database->handle()))
        return false;
    dev_t nowDevice = 0;
    ino_t nowInode = 0;
    // Stale means that the path is gone or leads to another file, as after a replacement by
    // rename: same path, different inode. Changed contents in the same file do not count.
    return !identify(path, nowDevice, nowInode) || nowDevice != device || nowInode != inode;
}

void JetProvider::transaction(TransactionStep step)
{
    // The outermost savepoint begins the transaction and its release commits it.
    switch (step) {
    case TransactionStep::Begin:
        // Savepoints of one name stack, and RELEASE and ROLLBACK TO act on the newest. After two
        // Begins, the first Commit closes only the inner one and nothing is final until the
        // second.
        database->run(QStringLiteral("SAVEPOINT tablinum_transaction"));
        break;
    case TransactionStep::Commit:
        database->run(QStringLiteral("RELEASE tablinum_transaction"));
        break;
    case TransactionStep::Rollback:
        // Both statements are needed: the first undoes the changes but keeps the savepoint, the
        // second takes it off the stack and, at the outermost level, ends the transaction.
        database->run(QStringLiteral("ROLLBACK TO tablinum_transaction"));
        database->run(QStringLiteral("RELEASE tablinum_transaction"));
        break;
    }
}

} // namespace db
