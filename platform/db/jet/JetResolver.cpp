// Write-back of single-table selects; see JetResolver.h.
#include "platform/db/jet/JetResolver.h"

#include "platform/db/Error.h"
#include "platform/db/jet/JetResultReader.h"
#include "platform/db/jet/JetStoredForm.h"
#include "platform/db/jet/JetTranslator.h"

#include <QStringList>

namespace db::jet {

// Turns one changed row into an insert, update or delete on its table and, when asked, fetches the
// row as the store then holds it. apply() is the way in: without a row it only writes, with one it
// runs write() and readBack() inside a savepoint. The row key joins the two steps: write() returns
// it and readBack() selects by it. Both use the column list to map field positions to names and
// skip a field whose name is empty.
JetResolver::JetResolver(std::shared_ptr<sqlite::Database> database, QString table, std::vector<QString> columns)
    : database(std::move(database)), table(std::move(table)), columns(std::move(columns))
{
}

qint64 JetResolver::apply(const RowChange &change, std::vector<Value> *row)
{
    if (!row)
        return write(change);
    database->run(QStringLiteral("SAVEPOINT jet_resolve"));
    try {
        const qint64 key = write(change);
        // Work on a copy: if reading back fails, the caller's row is untouched. Fields without a
        // column keep the caller's values.
        std::vector<Value> stored = *row;
        readBack(key, stored);
        database->run(QStringLiteral("RELEASE jet_resolve"));
        *row = std::move(stored);
        return key;
    } catch (...) {
        // ROLLBACK TO undoes the write but leaves the savepoint open; the RELEASE after it closes
        // it.
        database->run(QStringLiteral("ROLLBACK TO jet_resolve"));
        database->run(QStringLiteral("RELEASE jet_resolve"));
        throw;
    }
}

qint64 JetResolver::write(const RowChange &change)
{
    const QString tableName = sqlite::quoteName(table);
    const QString key = QString::fromLatin1(rowKeyColumn);
    QStringList names;
    std::vector<const Value *> values;
    // fields and values run in parallel: fields[i] is a position in the result, values[i] its new
    // value. With columns a, empty, c and fields 2, 1, 0, the names become c, a.
    for (size_t i = 0; i < change.fields.size(); ++i) {
        const auto field = static_cast<size_t>(change.fields[i]);
        if (change.kind == RowChange::Kind::Delete || field >= columns.size() || columns[field].isEmpty())
            continue;
        names << sqlite::quoteName(columns[field]);
        values.push_back(&change.values.at(i));
    }

    QString sql;
    switch (change.kind) {
    case RowChange::Kind::Insert:
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName);
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tableName, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        break;
    case RowChange::Kind::Update:
        // With no column to set there is no valid UPDATE, so the key is returned without checking
        // that the row exists.
        if (names.isEmpty())
            return change.rowKey;
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(tableName, names.join(QStringLiteral(" = ?, ")), key);
        break;
    case RowChange::Kind::Delete:
        sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tableName, key);
        break;
    }

    sqlite::Statement statement(database->handle(), sql);
    int index = 1;
    for (const Value *value : values)
        bindValue(statement.handle(), index++, *value);
    // The key takes the position after the values: with two columns set it is parameter 3.
    if (change.kind != RowChange::Kind::Insert)
        sqlite3_bind_int64(statement.handle(), index, change.rowKey);
    statement.step();

    if (change.kind == RowChange::Kind::Insert)
        return sqlite3_last_insert_rowid(database->handle());
    // sqlite3_changes() leaves out what triggers changed, so zero means that no row had this key.
    if (sqlite3_changes(database->handle()) == 0)
        throw Error(QStringLiteral("表“%1”中的这一行已不存在，不能保存。").arg(table));
    return change.rowKey;
}

void JetResolver::readBack(qint64 key, std::vector<Value> &row) const
{
    QStringList names;
    std::vector<size_t> fields;
    for (size_t field = 0; field < columns.size() && field < row.size(); ++field) {
        if (columns[field].isEmpty())
            continue;
        names << sqlite::quoteName(columns[field]);
        fields.push_back(field);
    }
    if (names.isEmpty())
        return;
    sqlite::Statement statement(database->handle(),
                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(names.join(QStringLiteral(", ")), sqlite::quoteName(table),
                                         QString::fromLatin1(rowKeyColumn)));
    sqlite3_bind_int64(statement.handle(), 1, key);
    if (!statement.step())
        throw Error(QStringLiteral("表“%1”中的这一行已不存在，不能保存。").arg(table));
    // The values come in the order of names; fields leads each back to its place in the row.
    std::vector<Value> values = currentRow(statement.handle());
    for (size_t i = 0; i < fields.size(); ++i)
        row[fields[i]] = std::move(values[i]);
}

} // namespace db::jet
