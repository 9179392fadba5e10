// Write-back of single-table selects by record number; see FreeTableResolver.h.
#include "platform/dbf/FreeTableResolver.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/SqliteColumnNames.h"

#include <QStringList>

namespace dbf {
namespace {

bool isWordStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isWordPart(QChar c) { return isWordStart(c) || (c >= u'0' && c <= u'9'); }

// Past the quoted text that starts at `at` (a doubled quote stands inside).
qsizetype pastQuoted(const QString &sql, qsizetype at)
{
    const QChar quote = sql[at];
    // For 'a''b' starting at 0, the quote at 2 is followed by another and both are passed; the
    // quote at 5 stands alone, so 6 is returned. A quote that is never closed ends the scan at the
    // end of the text.
    for (qsizetype i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != quote)
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return sql.size();
}

} // namespace

// Scans the words outside quotes and puts the key in front of the first FROM that is not inside
// parentheses. In SELECT (SELECT MAX(x) FROM b) FROM a the inner FROM is met at depth 1 and passed
// over.
QString selectWithRecordKey(const QString &sql)
{
    static const QStringList refused{QStringLiteral("DISTINCT"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                     QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
    int depth = 0;
    qsizetype from = -1;
    bool first = true;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        // Quoted text is skipped whole, so a quoted column name or a string that reads like GROUP
        // or FROM does not count as a keyword.
        if (c == u'\'' || c == u'`' || c == u'"') {
            i = pastQuoted(sql, i);
            continue;
        }
        if (!isWordStart(c)) {
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < sql.size() && isWordPart(sql[i]))
            ++i;
        const QString word = sql.mid(start, i - start).toUpper();
        if ((first && word != u"SELECT") || refused.contains(word))
            return {};
        first = false;
        if (word == u"FROM" && depth == 0 && from < 0)
            from = start;
    }
    if (from < 0)
        return {};
    return sql.left(from) + QStringLiteral(", ") + QLatin1String(recordNumber) + u' ' + sql.mid(from);
}

FreeTableResolver::FreeTableResolver(QString folder, QString table, std::vector<QString> columns)
    : folder(std::move(folder)), table(std::move(table)), columns(std::move(columns))
{
}

qint64 FreeTableResolver::apply(const db::RowChange &change, std::vector<db::Value> *row)
{
    // The file is found and opened anew for each change, so nothing about its columns or record
    // count is carried over from the select.
    Table file(existingTablePath(folder, table), Table::Access::ReadWrite);
    // One unit under the lock: the record checked is the record written, even
    // while another program packs the table.
    file.lock(LockMode::Exclusive);
    std::vector<int> targets;
    std::vector<db::Value> values;
    // A delete needs no values, so the condition keeps the loop from running and the targets stay
    // empty.
    for (size_t i = 0; i < change.fields.size() && change.kind != db::RowChange::Kind::Delete; ++i) {
        const auto field = size_t(change.fields[i]);
        // Fields that belong to no column are left out without an error; the rest of the row is
        // still saved.
        if (field >= columns.size() || columns[field].isEmpty())
            continue;
        const int column = file.columnIndex(columns[field]);
        if (column < 0)
            throw db::Error(QStringLiteral("表“%1”中已没有字段“%2”，不能保存。").arg(table, columns[field]));
        targets.push_back(column);
        // All values are converted before the first write, so a value of the wrong type raises its
        // error with the record untouched.
        values.push_back(columnValue(file.columns()[size_t(column)], change.values.at(i)));
    }

    qint64 key = change.rowKey;
    if (change.kind == db::RowChange::Kind::Insert) {
        // Starts as one null value for each column of the file, in file order; only the changed
        // fields are filled in.
        std::vector<db::Value> record(file.columns().size());
        for (size_t i = 0; i < targets.size(); ++i)
            record[size_t(targets[i])] = values[i];
        key = file.append(record);
    } else {
        const auto gone = [&] {
            return db::Error(QStringLiteral("表“%1”中的这一行已不存在，不能保存。").arg(table));
        };
        // Record numbers start at 1. A key past the count can come from a table that was packed
        // after the select.
        if (key < 1 || key > file.recordCount())
            throw gone();
        Cursor record(file);
        record.seek(key);
        if (record.isDeleted())
            throw gone();
        if (change.kind == db::RowChange::Kind::Delete)
            file.setDeleted(key, true);
        else if (!targets.empty())
            file.update(key, targets, values);
    }
    if (row)
        readBack(file, key, *row);
    return key;
}

void FreeTableResolver::readBack(const Table &file, qint64 key, std::vector<db::Value> &row) const
{
    Cursor record(file);
    record.seek(key);
    // The shorter of the two lists sets the limit, and a field without a column keeps the value
    // the caller passed in.
    for (size_t field = 0; field < columns.size() && field < row.size(); ++field) {
        const int column = columns[field].isEmpty() ? -1 : file.columnIndex(columns[field]);
        if (column >= 0)
            row[field] = record.value(column);
    }
}

} // namespace dbf
