// Batched appends; see TableAppender.h.
#include "platform/dbf/TableAppender.h"

#include "platform/db/Error.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/RecordCodec.h"

#include <cstring>

namespace dbf {
namespace {

// The two kinds of values add() takes: the memo value of a column, and
// writing a plain column's field (false for null).
struct ConvertedValues {
    // A reference, not a copy: the object lives just for the one addRecord call.
    const std::vector<db::Value> &values;

    size_t size() const { return values.size(); }
    db::Value memo(const Column &, size_t column) const { return values[column]; }
    bool encode(const Column &column, size_t index, char *bytes) const
    {
        encodeField(column, values[index], bytes);
        return !db::isNull(values[index]);
    }
};

struct EngineValues {
    std::span<sqlite3_value *const> values;

    size_t size() const { return values.size(); }
    // Memo values go through columnValue here, as the engine's form is not yet that of the column;
    // ConvertedValues hands its value on as it is.
    db::Value memo(const Column &column, size_t index) const { return columnValue(column, engineValue(values[index])); }
    bool encode(const Column &column, size_t index, char *bytes) const
    {
        return encodeEngineValue(column, values[index], bytes);
    }
};

} // namespace

TableAppender::TableAppender(const QString &tablePath) : TableAppender(Table(tablePath)) {}

// blank is built from the member layout, so layout has to stay declared before blank in the class.
TableAppender::TableAppender(const Table &table)
    : path(table.path()), layout(table.layout()), blank(blankRecord(layout))
{
}

// Adds one encoded record to the batch, or leaves the batch as it was when a value is refused.
// Records lie end to end, so the size of records stays added times the record length.
template <typename Values>
void TableAppender::addRecord(const Values &values)
{
    if (values.size() != layout.fields.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(path));
    // Byte offset of the new record: with records of 40 bytes and three added, it is 120.
    const qsizetype at = records.size();
    const size_t memosBefore = memos.size();
    records.resize(at + blank.size());
    std::memcpy(records.data() + at, blank.constData(), size_t(blank.size()));
    try {
        char *record = records.data() + at;
        for (size_t column = 0; column < values.size(); ++column) {
            const FieldLayout &field = layout.fields[column];
            if (isMemoType(field.column.type)) {
                db::Value value = values.memo(field.column, column);
                // The blank record copied above already has the empty block number and the null
                // flag.
                if (db::isNull(value))
                    continue;
                memoData(field.column, value); // refuses a value of the wrong kind now
                // added is not yet raised, so it is the index of this record within the batch,
                // counted from 0. The field gets its block number when the memo data is stored in
                // appendBatch.
                memos.push_back({added, int(column), std::move(value)});
                continue;
            }
            const bool present = values.encode(field.column, column, record + field.offset);
            setNullFlag(layout, field, record, !present);
        }
    } catch (...) {
        // Takes back the half-encoded record and the memos queued for it, so the caller may go on
        // adding or write what came before.
        records.truncate(at);
        memos.erase(memos.begin() + qsizetype(memosBefore), memos.end());
        throw;
    }
    ++added;
}

void TableAppender::add(const std::vector<db::Value> &values) { addRecord(ConvertedValues{values}); }

void TableAppender::add(std::span<sqlite3_value *const> values) { addRecord(EngineValues{values}); }

void TableAppender::write()
{
    // An empty batch does not even open the table.
    if (added == 0)
        return;
    Table table(path, Table::Access::ReadWrite);
    write(table);
}

void TableAppender::write(Table &table)
{
    table.appendBatch(records, added, memos, layout);
    // Reached only after a successful append; if appendBatch throws, the batch is kept.
    records.clear();
    memos.clear();
    added = 0;
}

} // namespace dbf
