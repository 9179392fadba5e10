// Null bits and memo pointers around the field codec.
#include "platform/dbf/RecordCodec.h"

#include "platform/dbf/FieldCodec.h"

#include <cstring>

namespace dbf {
namespace {

// bit counts from the start of the null flag bytes, lowest bit first: bit 10 is the bit of value 4
// in the second byte. A negative bit means the column has none and reads as false.
bool bitIn(const TableLayout &layout, const char *record, int bit)
{
    return bit >= 0 && (quint8(record[layout.nullFlagsOffset + bit / 8]) >> (bit % 8)) & 1;
}

// Any memo column that is not of type M is stored with the picture type.
quint32 memoType(const Column &column)
{
    return column.type == 'M' ? format::memoTypeText : format::memoTypePicture;
}

} // namespace

bool isNullIn(const TableLayout &layout, const FieldLayout &field, const char *record)
{
    return bitIn(layout, record, field.nullBit);
}

void setNullFlag(const TableLayout &layout, const FieldLayout &field, char *record, bool null)
{
    if (field.nullBit < 0)
        return;
    // The byte is shared with other columns, so one bit is changed and the rest kept: nullBit 10
    // touches the bit of value 4 in the second byte.
    char &byte = record[layout.nullFlagsOffset + field.nullBit / 8];
    const int mask = 1 << (field.nullBit % 8);
    byte = null ? char(byte | mask) : char(byte & ~mask);
}

db::Value readValue(const OpenTable &files, const char *record, int column)
{
    const FieldLayout &field = files.layout.fields[size_t(column)];
    // Tested before the field is looked at, so a null memo column does not follow whatever block
    // number its field holds.
    if (isNullIn(files.layout, field, record))
        return {};
    const char *bytes = record + field.offset;
    if (isMemoType(field.column.type))
        return memoValue(field.column, files.memo->read(decodeMemoBlock(field.column, bytes)));
    // lengthBit sits among the same flag bytes as the null bits; a column without one passes
    // false.
    return decodeField(field.column, bytes, bitIn(files.layout, record, field.lengthBit));
}

QByteArray blankRecord(const TableLayout &layout)
{
    QByteArray record(layout.recordLength, '\0');
    record[0] = format::recordLive;
    for (const FieldLayout &field : layout.fields) {
        if (isMemoType(field.column.type))
            encodeMemoBlock(record.data() + field.offset, 0);
        else
            encodeField(field.column, db::Value(), record.data() + field.offset);
        // For a column that is not nullable this changes nothing, and the empty form written above
        // is all that marks it as empty.
        setNullFlag(layout, field, record.data(), true);
    }
    return record;
}

bool sameStorage(const Column &a, const Column &b)
{
    // Names and nullability are not compared, which is why copyField has to deal with a null that
    // its target cannot flag.
    return a.type == b.type && a.width == b.width && a.decimals == b.decimals && a.binary == b.binary;
}

void copyField(const OpenTable &from, const char *fromRecord, int fromColumn, OpenTable &to, char *toRecord,
               int toColumn)
{
    const FieldLayout &source = from.layout.fields[size_t(fromColumn)];
    const FieldLayout &target = to.layout.fields[size_t(toColumn)];
    const bool null = isNullIn(from.layout, source, fromRecord);
    // Under a set null bit the source bytes may hold anything. A target without a null bit would
    // show them as a value, so it gets the empty form instead.
    if (null && target.nullBit < 0) {
        writeValues(to, toRecord, {toColumn}, {db::Value()});
        return;
    }
    char *bytes = toRecord + target.offset;
    if (isMemoType(source.column.type)) {
        const QByteArray data =
            null ? QByteArray() : from.memo->read(decodeMemoBlock(source.column, fromRecord + source.offset));
        // A block number means something only within its own memo file, so the data is appended to
        // the target's file and the field gets the new number.
        encodeMemoBlock(bytes, to.memo->append(data, memoType(target.column)));
    } else {
        // Right only when sameStorage holds for the two columns: the target's width is used to
        // read the source field.
        std::memcpy(bytes, fromRecord + source.offset, size_t(target.column.width));
    }
    setNullFlag(to.layout, target, toRecord, null);
}

void writeValues(OpenTable &files, char *record, const std::vector<int> &columns,
                 const std::vector<db::Value> &values)
{
    struct PendingMemo {
        const FieldLayout *field;
        QByteArray data;
    };
    // Memo data waits here until the loop has converted all values; memoData or encodeField may
    // still refuse a later one, and by then nothing has been appended to the memo file.
    std::vector<PendingMemo> memos;
    for (size_t i = 0; i < columns.size(); ++i) {
        const FieldLayout &field = files.layout.fields[size_t(columns[i])];
        if (isMemoType(field.column.type))
            memos.push_back({&field, memoData(field.column, values[i])});
        else
            encodeField(field.column, values[i], record + field.offset);
        setNullFlag(files.layout, field, record, db::isNull(values[i]));
    }
    for (const PendingMemo &memo : memos)
        encodeMemoBlock(record + memo.field->offset, files.memo->append(memo.data, memoType(memo.field->column)));
}

} // namespace dbf
