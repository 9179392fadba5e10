// Result rows of the free-table engine; see FreeTableResults.h.
#include "platform/dbf/FreeTableResults.h"

#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/SqliteColumnNames.h"
#include "platform/text/Gbk.h"

#include <limits>

namespace dbf {
namespace {

constexpr int maxCharacterWidth = 254;

} // namespace

std::vector<ResultSource> resultSources(sqlite3_stmt *statement, const VirtualTables &tables, int count)
{
    std::vector<ResultSource> sources;
    for (int i = 0; i < count; ++i) {
        ResultSource source;
        const char *table = sqlite3_column_table_name(statement, i);
        const char *origin = sqlite3_column_origin_name(statement, i);
        if (table && origin) {
            source.table = tables.find(QString::fromUtf8(table));
            if (source.table)
                source.column = findColumn(source.table->columns, withoutNameMarks(QString::fromUtf8(origin)));
            // Either both members are set or the table is null, so users of a source need to test
            // only the table before they use the index.
            if (source.column < 0)
                source.table = nullptr;
        }
        sources.push_back(source);
    }
    return sources;
}

FetchedRows fetchRows(db::sqlite::Statement &statement, VirtualTables &tables, bool lastIsRecordKey)
{
    sqlite3_stmt *handle = statement.handle();
    const int fieldCount = statement.columnCount() - (lastIsRecordKey ? 1 : 0);
    FetchedRows fetched;
    fetched.sources = resultSources(handle, tables, fieldCount);
    // Kept apart because rows are converted by the kind known before reading. A computed field
    // gets its final kind after the loop, and its values are not converted again.
    std::vector<db::FieldKind> kinds;
    for (int i = 0; i < fieldCount; ++i) {
        const ResultSource &source = fetched.sources[size_t(i)];
        db::FieldDef field;
        if (source.table) {
            field = fieldDef(source.table->columns[size_t(source.column)]);
        } else {
            field.readOnly = true;
        }
        // Replaces the table column's name, since the select may give the result another one.
        field.name = withoutNameMarks(QString::fromUtf8(sqlite3_column_name(handle, i)));
        kinds.push_back(field.kind);
        fetched.result.fields.push_back(std::move(field));
    }

    auto &rows = fetched.result.rows;
    while (tables.step(statement)) {
        std::vector<db::Value> row;
        row.reserve(size_t(fieldCount));
        for (int i = 0; i < fieldCount; ++i)
            row.push_back(fieldValue(kinds[size_t(i)], sqlite3_column_value(handle, i)));
        rows.push_back(std::move(row));
        // The fields take indexes 0 to fieldCount - 1, so the key stands at fieldCount.
        if (lastIsRecordKey)
            fetched.result.rowKeys.push_back(sqlite3_column_int64(handle, fieldCount));
    }
    // A computed column can be described only once all its values are known. Just kind, size,
    // precision and scale are copied, so the field keeps its name and stays read-only.
    for (size_t i = 0; i < fetched.sources.size(); ++i) {
        if (fetched.sources[i].table)
            continue;
        db::FieldDef &field = fetched.result.fields[i];
        const db::FieldDef inferred = fieldDef(inferredColumn(field.name, rows, i));
        field.kind = inferred.kind;
        field.size = inferred.size;
        field.precision = inferred.precision;
        field.scale = inferred.scale;
    }
    return fetched;
}

Column inferredColumn(const QString &name, const std::vector<std::vector<db::Value>> &rows, size_t column)
{
    bool anyText = false, anyBinary = false, anyReal = false, anyInteger = false, wide = false;
    // Starting at 1 keeps a column of empty texts from getting width 0.
    int widest = 1;
    for (const auto &row : rows) {
        const db::Value &value = row[column];
        switch (value.typeId()) {
        case QMetaType::QString:
            anyText = true;
            // Measured in encoded bytes, not characters: two Chinese characters of two GBK bytes
            // each need width 4.
            widest = std::max(widest, text::byteLength(value.toString()));
            break;
        case QMetaType::QByteArray:
            anyBinary = true;
            break;
        case QMetaType::Double:
            anyReal = true;
            break;
        case QMetaType::LongLong: {
            anyInteger = true;
            const qint64 number = value.toLongLong();
            // One value outside 32 bits is enough for the whole column: 2147483647 still fits,
            // 2147483648 does not.
            wide = wide || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max();
            break;
        }
        // Nulls set no flag, so they have no say in the type.
        default:
            break;
        }
    }
    Column inferred;
    inferred.name = name;
    inferred.nullable = true;
    // The order of the tests settles mixed columns: one text makes the column text whatever else
    // it holds, then binary wins over numbers. Integers mixed with reals fail both integer tests
    // and end as B, as does a column with no values.
    if (anyText && widest <= maxCharacterWidth) {
        inferred.type = 'C';
        inferred.width = widest;
    } else if (anyText) {
        inferred.type = 'M';
        inferred.width = 4;
    } else if (anyBinary) {
        inferred.type = 'G';
        inferred.width = 4;
        inferred.binary = true;
    } else if (anyInteger && !anyReal && !wide) {
        inferred.type = 'I';
        inferred.width = 4;
    } else if (anyInteger && !anyReal) {
        inferred.type = 'N';
        // The longest 64-bit number, -9223372036854775808, takes 20 characters with its sign.
        inferred.width = 20;
    } else {
        inferred.type = 'B';
        inferred.width = 8;
    }
    return inferred;
}

} // namespace dbf
