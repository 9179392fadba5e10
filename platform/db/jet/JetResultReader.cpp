// Rows of a select into a result; see JetResultReader.h.
#include "platform/db/jet/JetResultReader.h"

#include "platform/db/jet/JetColumnType.h"
#include "platform/db/jet/JetStoredForm.h"
#include "platform/text/AsciiCase.h"

#include <cmath>
#include <limits>

namespace db::jet {
namespace {

// Decides per column how stored values become typed ones, then reads rows that way. fetchRows()
// describes the fields first, picks one of these readers for each, steps through the statement,
// and last infers the kind of columns whose declaration gave none. currentRow() reads a single row
// through the same declaredReader() and readValue(), so both give equal values for equal storage.
// A value that does not suit its reader ends in storedValue().
enum class Reader { Logical, Integer, Number, Text, Date, Time, DateTime, Binary, Stored };

Reader readerFor(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Boolean:
        return Reader::Logical;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
        return Reader::Integer;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return Reader::Number;
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString:
    case FieldKind::Memo:
    case FieldKind::Guid:
        return Reader::Text;
    case FieldKind::Date:
        return Reader::Date;
    case FieldKind::Time:
        return Reader::Time;
    case FieldKind::DateTime:
        return Reader::DateTime;
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Bytes:
        return Reader::Binary;
    case FieldKind::Unknown:
        break;
    }
    return Reader::Stored;
}

// The value as the engine holds it, for computed columns and misfits.
Value storedValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return Value(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return Value(sqlite::columnText(statement, column));
    case SQLITE_BLOB:
        // A zero-length blob gives a null pointer with a length of 0, which becomes an empty byte
        // array and not an untyped null Value.
        return Value(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                sqlite3_column_bytes(statement, column)));
    default:
        return Value();
    }
}

// Returns the part of the moment that the column's kind asks for. "2024-01-05" in a date-time
// column becomes midnight of that day. In a time column it has no time, so it falls through and
// arrives as text, as does a text that cannot be read at all.
Value momentValue(sqlite3_stmt *statement, int column, Reader reader)
{
    QDate date;
    QTime time;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    if (readMoment(text, sqlite3_column_bytes(statement, column), date, time)) {
        if (reader == Reader::Date && date.isValid())
            return Value(date);
        if (reader == Reader::Time && time.isValid())
            return Value(time);
        if (reader == Reader::DateTime && date.isValid())
            return Value(QDateTime(date, time.isValid() ? time : QTime(0, 0)));
    }
    return Value(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
}

Value readValue(sqlite3_stmt *statement, int column, Reader reader)
{
    // The type is taken before any value is fetched, because sqlite3_column_text() may convert the
    // column in place and the type is undefined after that.
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL)
        return Value();
    switch (reader) {
    case Reader::Logical:
        if (type == SQLITE_INTEGER)
            return Value(sqlite3_column_int64(statement, column) != 0);
        // Words and numbers kept as text are read by the rule that the store uses for writing:
        // "yes" gives true. A text such as "maybe" has no logical value and arrives as text.
        if (const auto stored = logicalValue(sqlite3_column_value(statement, column)))
            return Value(*stored != 0);
        break;
    case Reader::Integer:
        if (type == SQLITE_INTEGER)
            return Value(static_cast<qint64>(sqlite3_column_int64(statement, column)));
        // llround() rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (type == SQLITE_FLOAT)
            return Value(static_cast<qint64>(std::llround(sqlite3_column_double(statement, column))));
        break;
    case Reader::Number:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return Value(sqlite3_column_double(statement, column));
        break;
    case Reader::Text:
        // Numbers are turned into text here, so 42 in a text column arrives as "42"; only a blob
        // is left as it is.
        if (type != SQLITE_BLOB)
            return Value(sqlite::columnText(statement, column));
        break;
    case Reader::Date:
    case Reader::Time:
    case Reader::DateTime:
        if (type == SQLITE_TEXT)
            return momentValue(statement, column, reader);
        break;
    case Reader::Binary:
    case Reader::Stored:
        break;
    }
    return storedValue(statement, column);
}

// A computed column: the kind of the values it gave.
void inferKind(FieldDef &field, const std::vector<std::vector<Value>> &rows, size_t column)
{
    // The flags gather what occurs in the column over all rows. Nulls set none of them, so they do
    // not influence the kind.
    bool anyInteger = false, wide = false, anyNumber = false, anyText = false, anyBinary = false;
    int longest = 0;
    for (const auto &row : rows) {
        const Value &value = row[column];
        switch (value.typeId()) {
        case QMetaType::LongLong: {
            anyInteger = true;
            const qint64 number = value.toLongLong();
            // One number outside the 32-bit range is enough: 3000000000 makes the whole column
            // LargeInt.
            wide = wide || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max();
            break;
        }
        case QMetaType::Double:
            anyNumber = true;
            break;
        case QMetaType::QString:
            anyText = true;
            longest = std::max(longest, static_cast<int>(value.toString().size()));
            break;
        case QMetaType::QByteArray:
            anyBinary = true;
            break;
        default:
            break;
        }
    }
    // Text wins over the other types: 1 in one row and "a" in another make a String field. A
    // column with no rows or only nulls also becomes String.
    if (anyText || (!anyInteger && !anyNumber && !anyBinary)) {
        // The length is counted in UTF-16 units. A longest text of 255 still gives String, 256
        // gives Memo, whose size is 0.
        field.kind = longest > 255 ? FieldKind::Memo : FieldKind::String;
        field.size = longest > 255 ? 0 : 255;
    } else if (anyBinary) {
        field.kind = FieldKind::Blob;
    } else if (anyNumber) {
        // Reached for doubles alone or mixed with integers. Only the field is described here; the
        // values already read keep their types.
        field.kind = FieldKind::Float;
        field.precision = 15;
    } else {
        field.kind = wide ? FieldKind::LargeInt : FieldKind::Integer;
        field.precision = wide ? 19 : 10;
    }
}

Reader declaredReader(sqlite3_stmt *statement, int column)
{
    return readerFor(columnType(QByteArray(sqlite3_column_decltype(statement, column))).kind);
}

} // namespace

FetchedRows fetchRows(sqlite::Statement &statement, const QString &table, bool hasRowKey)
{
    sqlite3_stmt *handle = statement.handle();
    // The row key is the last column, so leaving it out of the count also makes fieldCount its
    // index: of four columns, 0 to 2 are fields and 3 is the key.
    const int fieldCount = statement.columnCount() - (hasRowKey ? 1 : 0);
    FetchedRows fetched;
    std::vector<Reader> readers;
    std::vector<size_t> computed;
    for (int column = 0; column < fieldCount; ++column) {
        FieldDef field;
        field.name = QString::fromUtf8(sqlite3_column_name(handle, column));
        const ColumnType type = columnType(QByteArray(sqlite3_column_decltype(handle, column)));
        field.kind = type.kind;
        field.size = type.size;
        field.precision = type.precision;
        field.scale = type.scale;
        // The origin is the real column behind an alias: for "a AS b" the field is named b and the
        // origin is a. An expression has no origin and gives null.
        const char *origin = sqlite3_column_origin_name(handle, column);
        const char *originTable = sqlite3_column_table_name(handle, column);
        QString source;
        if (origin && originTable) {
            int notNull = 0, primaryKey = 0;
            // Only the NOT NULL and primary key flags are wanted. Both start at 0, so a column
            // whose lookup sets nothing counts as nullable.
            sqlite3_table_column_metadata(sqlite3_db_handle(handle), sqlite3_column_database_name(handle, column),
                                          originTable, origin, nullptr, nullptr, &notNull, &primaryKey, nullptr);
            field.nullable = !notNull && !primaryKey;
            // In a join, a column of another table keeps an empty source, which makes JetResolver
            // skip it when writing.
            if (text::equalsIgnoringAsciiCase(QString::fromUtf8(originTable), table))
                source = QString::fromUtf8(origin);
        }
        // Counters are filled by the store; computed columns have nowhere to go.
        field.readOnly = !origin || type.kind == FieldKind::AutoInc;
        if (type.kind == FieldKind::Unknown)
            computed.push_back(static_cast<size_t>(column));
        readers.push_back(declaredReader(handle, column));
        fetched.result.fields.push_back(std::move(field));
        fetched.columns.push_back(source);
    }

    auto &rows = fetched.result.rows;
    while (statement.step()) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(fieldCount));
        for (int column = 0; column < fieldCount; ++column)
            row.push_back(readValue(handle, column, readers[static_cast<size_t>(column)]));
        rows.push_back(std::move(row));
        // One key is added per row, so rowKeys and rows share their indexes.
        if (hasRowKey)
            fetched.result.rowKeys.push_back(sqlite3_column_int64(handle, fieldCount));
    }
    // This has to wait for the last row, since a late text or a large number can still change the
    // kind.
    for (const size_t column : computed)
        inferKind(fetched.result.fields[column], rows, column);
    return fetched;
}

std::vector<Value> currentRow(sqlite3_stmt *statement)
{
    const int count = sqlite3_column_count(statement);
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(count));
    // The reader is worked out on every call, which suits a single row; fetchRows() does this once
    // before its loop.
    for (int column = 0; column < count; ++column)
        row.push_back(readValue(statement, column, declaredReader(statement, column)));
    return row;
}

} // namespace db::jet
