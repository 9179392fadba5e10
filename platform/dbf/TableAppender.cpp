// Batched appends; see TableAppender.h.
#include "platform/dbf/TableAppender.h"

#include "platform/db/Error.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/dbf/RecordCodec.h"

#include <QDate>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace dbf {
namespace {

// The common values of the common types, encoded without the field codec's
// general number formatting, which costs more than the rest of an insert;
// false for anything else, which then takes the codec's way (and its
// errors). Each form written here is the one FieldCodec.h writes.
bool encodeQuickly(const Column &column, const db::Value &value, char *bytes)
{
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    constexpr qint64 significantLimit = 1000000000000000; // 10^15: digits the codec keeps
    const int width = column.width;
    switch (column.type) {
    case 'N':
    case 'F': {
        if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::LongLong)
            return false;
        // A value that is exactly a decimal of at most 15 digits and the
        // column's decimals needs no rounding: its text is those digits.
        const double number = value.toDouble();
        const double scale = powersOfTen[column.decimals];
        if (!(std::fabs(number) < 1e15))
            return false;
        const qint64 scaled = std::llround(number * scale);
        if (scaled <= -significantLimit || scaled >= significantLimit || double(scaled) / scale != number)
            return false;
        QByteArray digits = QByteArray::number(scaled < 0 ? -scaled : scaled).rightJustified(column.decimals + 1, '0');
        if (column.decimals > 0)
            digits.insert(digits.size() - column.decimals, '.');
        if (scaled < 0)
            digits.prepend('-');
        if (digits.size() > width)
            return false;
        std::memset(bytes, ' ', size_t(width - digits.size()));
        std::memcpy(bytes + width - digits.size(), digits.constData(), size_t(digits.size()));
        return true;
    }
    case 'I':
        if (value.typeId() != QMetaType::LongLong || value.toLongLong() < std::numeric_limits<qint32>::min()
            || value.toLongLong() > std::numeric_limits<qint32>::max())
            return false;
        format::writeLittle32(bytes, quint32(qint32(value.toLongLong())));
        return true;
    case 'L':
        if (value.typeId() != QMetaType::Bool)
            return false;
        bytes[0] = value.toBool() ? 'T' : 'F';
        return true;
    case 'D': {
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            return false;
        const int packed = date.year() * 10000 + date.month() * 100 + date.day(); // yyyymmdd
        for (int i = 7, rest = packed; i >= 0; --i, rest /= 10)
            bytes[i] = char('0' + rest % 10);
        return true;
    }
    case 'C': {
        if (column.binary || value.typeId() != QMetaType::QString)
            return false;
        const QString text = value.toString();
        if (text.size() > width)
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (unit >= 0x80)
                return false;
            bytes[i] = char(unit);
        }
        std::memset(bytes + text.size(), ' ', size_t(width - text.size()));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

TableAppender::TableAppender(const QString &tablePath) : path(tablePath), state(tableState(tablePath))
{
    const std::shared_lock lock(state->mutex);
    files = openTable(path, false, state->generation);
    blank = blankRecord(files->layout);
    for (size_t column = 0; column < files->columns.size(); ++column) {
        if (!isMemoType(files->columns[column].type))
            plainColumns.push_back(int(column));
    }
}

void TableAppender::add(const std::vector<db::Value> &values)
{
    if (values.size() != files->columns.size())
        throw db::Error(QStringLiteral("写入表文件“%1”的值的个数与字段数不符").arg(path));
    std::vector<PendingMemo> recordMemos;
    for (size_t column = 0; column < values.size(); ++column) {
        if (!isMemoType(files->columns[column].type) || db::isNull(values[column]))
            continue;
        memoData(files->columns[column], values[column]); // refuses a value of the wrong kind now
        recordMemos.push_back({added, int(column), values[column]});
    }
    const qsizetype at = records.size();
    records += blank;
    char *record = records.data() + at;
    std::vector<int> codecColumns;
    std::vector<db::Value> codecValues;
    for (const int column : plainColumns) {
        const FieldLayout &field = files->layout.fields[size_t(column)];
        const db::Value &value = values[size_t(column)];
        // A nullable column's null flag is the record codec's to write.
        if (field.nullBit < 0 && encodeQuickly(field.column, value, record + field.offset))
            continue;
        codecColumns.push_back(column);
        codecValues.push_back(value);
    }
    try {
        writeValues(*files, record, codecColumns, codecValues);
    } catch (...) {
        records.truncate(at);
        throw;
    }
    memos.insert(memos.end(), recordMemos.begin(), recordMemos.end());
    ++added;
}

void TableAppender::write()
{
    if (added == 0)
        return;
    const std::unique_lock lock(state->mutex);
    const std::shared_ptr<OpenTable> target = openTable(path, true, state->generation);
    target->requireWritable();
    if (target->columns != files->columns || target->layout.recordLength != files->layout.recordLength)
        throw db::Error(QStringLiteral("表文件“%1”的结构已被修改，请重新打开").arg(path));
    const qint64 count = target->readRecordCount();
    if (count + added > std::numeric_limits<quint32>::max())
        throw db::Error(QStringLiteral("表文件“%1”的记录数已达上限").arg(path));
    const TableLayout &layout = target->layout;
    for (const PendingMemo &memo : memos)
        writeValues(*target, records.data() + memo.record * layout.recordLength, {memo.column}, {memo.value});
    records.append(format::endOfFile);
    target->table.writeAt(layout.headerLength + count * layout.recordLength, records.constData(), records.size());
    char prefix[format::headerPrefixSize] = {};
    stampHeader(prefix, quint32(count + added), QDate::currentDate());
    target->table.writeAt(format::lastUpdateOffset, prefix + format::lastUpdateOffset, stampSize);
    records.clear();
    memos.clear();
    added = 0;
}

} // namespace dbf
