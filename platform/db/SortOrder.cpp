// Sort texts and the keyed stable sort (see SortOrder.h).
//
// The rows' values are turned into plain keys (GBK bytes, integers, doubles)
// before sorting, so a comparison never converts or encodes anything.
#include "platform/db/SortOrder.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RowStore.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

#include <QTime>
#include <algorithm>
#include <numeric>

namespace db {

namespace {

// Parses a sort text into field indexes with directions, then orders row ids by them. sortRows()
// has buildColumn() extract one typed array per key, sorts positions into those arrays rather than
// the ids, and maps the positions back to ids at the end. The arrays are indexed by place in the
// id list, not by row id, so the list must stay unchanged until that last step.
[[noreturn]] void malformed(const QString &sortText)
{
    throw Error(QStringLiteral("排序字段“%1”有误").arg(sortText));
}

// One sort key's values for the rows being sorted, by position.
struct KeyColumn {
    // type tells which one of the three value vectors is filled; the other two stay empty. nulls
    // always has one entry per row.
    enum class Type { Bytes, Integer, Real } type = Type::Bytes;
    bool descending = false;
    std::vector<QByteArray> bytes;
    std::vector<qint64> integers;
    std::vector<double> reals;
    std::vector<char> nulls;

    int compare(size_t a, size_t b) const
    {
        int result;
        if (nulls[a] || nulls[b]) {
            // A null comes first: if only a is null this gives 0 - 1 = -1, and two nulls give 0,
            // leaving the decision to the next key.
            result = nulls[b] - nulls[a];
        } else {
            switch (type) {
            case Type::Bytes: result = bytes[a] < bytes[b] ? -1 : (bytes[b] < bytes[a] ? 1 : 0); break;
            case Type::Integer: result = integers[a] < integers[b] ? -1 : (integers[b] < integers[a] ? 1 : 0); break;
            default: result = reals[a] < reals[b] ? -1 : (reals[b] < reals[a] ? 1 : 0); break;
            }
        }
        // The sign is turned after the null test, which is what moves nulls to the end for a
        // descending key.
        return descending ? -result : result;
    }
};

KeyColumn buildColumn(const std::vector<int> &ids, const RowStore &store, const SortKey &key)
{
    const FieldKind kind = store.fields[static_cast<size_t>(key.field)].kind;
    const FieldCategory category = categoryOf(kind);
    KeyColumn column;
    column.descending = key.descending;
    column.nulls.resize(ids.size());
    switch (category) {
    case FieldCategory::Numeric:
        // Integers stay qint64 because a double cannot tell large ones apart: 9007199254740993
        // would compare equal to 9007199254740992.
        column.type = isIntegerKind(kind) ? KeyColumn::Type::Integer : KeyColumn::Type::Real;
        break;
    case FieldCategory::Logical: case FieldCategory::Date: case FieldCategory::DateTime:
    case FieldCategory::Time:
        column.type = KeyColumn::Type::Integer;
        break;
    default:
        column.type = KeyColumn::Type::Bytes;
        break;
    }
    switch (column.type) {
    case KeyColumn::Type::Bytes: column.bytes.resize(ids.size()); break;
    case KeyColumn::Type::Integer: column.integers.resize(ids.size()); break;
    case KeyColumn::Type::Real: column.reals.resize(ids.size()); break;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const Value &value = store.cell(ids[i], key.field);
        if (isNull(value)) {
            // The row's slot in the value vector keeps its default, which compare() never reads
            // because it looks at nulls first.
            column.nulls[i] = 1;
            continue;
        }
        switch (category) {
        case FieldCategory::Numeric:
            if (column.type == KeyColumn::Type::Integer)
                column.integers[i] = readAs<qint64>(value);
            else
                column.reals[i] = readAs<double>(value);
            break;
        case FieldCategory::Logical: column.integers[i] = readAs<bool>(value) ? 1 : 0; break;
        case FieldCategory::Date: column.integers[i] = readAs<QDate>(value).toJulianDay(); break;
        // Milliseconds from one fixed point make the order follow the instant itself. Dates become
        // day numbers and times milliseconds of the day, so 01:00 is 3600000.
        case FieldCategory::DateTime: column.integers[i] = readAs<QDateTime>(value).toMSecsSinceEpoch(); break;
        case FieldCategory::Time: column.integers[i] = readAs<QTime>(value).msecsSinceStartOfDay(); break;
        case FieldCategory::Binary: column.bytes[i] = value.toByteArray(); break;
        default:
            // The type test is what makes the cast valid and lets a string be read in place; any
            // other type is converted to text first.
            column.bytes[i] = value.typeId() == QMetaType::QString
                ? text::gbkSortKey(*static_cast<const QString *>(value.constData()))
                : text::gbkSortKey(valueText(value));
            break;
        }
    }
    return column;
}

} // namespace

std::vector<SortKey> parseSortText(const QString &text, const std::vector<FieldDef> &fields)
{
    std::vector<SortKey> keys;
    if (text.trimmed().isEmpty())
        return keys;
    for (const QString &item : text.split(u',')) {
        QString name = item.trimmed();
        SortKey key;
        // Only the last word can be a direction, so names with blanks survive: "Unit Price desc"
        // gives "Unit Price" descending, and "Unit Price" stays whole. A lone "desc" has no blank
        // and is taken as a field name.
        const qsizetype blank = name.lastIndexOf(u' ');
        if (blank > 0) {
            const QString word = name.mid(blank + 1);
            if (text::equalsIgnoringAsciiCase(word, QStringLiteral("desc")) ||
                text::equalsIgnoringAsciiCase(word, QStringLiteral("asc"))) {
                key.descending = text::equalsIgnoringAsciiCase(word, QStringLiteral("desc"));
                name = name.left(blank).trimmed();
            }
        }
        // Brackets come off after the direction, so "[desc]" names a field and "[desc] desc" sorts
        // that field descending.
        if (name.startsWith(u'[') && name.endsWith(u']') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        // An empty item is an error, as in "a," or "a,,b"; only a text that is blank as a whole
        // means natural order.
        if (name.isEmpty())
            malformed(text);
        // The first field that matches wins when names differ only in ASCII case.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (text::equalsIgnoringAsciiCase(fields[i].name, name)) {
                key.field = static_cast<int>(i);
                break;
            }
        }
        if (key.field < 0)
            throw Error(QStringLiteral("排序字段“%1”不存在").arg(name));
        keys.push_back(key);
    }
    return keys;
}

void sortRows(std::vector<int> &ids, const RowStore &store, const std::vector<SortKey> &keys)
{
    if (keys.empty() || ids.size() < 2)
        return;
    std::vector<KeyColumn> columns;
    columns.reserve(keys.size());
    for (const SortKey &key : keys)
        columns.push_back(buildColumn(ids, store, key));
    std::vector<size_t> positions(ids.size());
    std::iota(positions.begin(), positions.end(), size_t{0});
    // The first key that differs decides. Full ties must return false both ways, so that
    // stable_sort treats the rows as equal and keeps their order.
    std::stable_sort(positions.begin(), positions.end(), [&columns](size_t a, size_t b) {
        for (const KeyColumn &column : columns) {
            if (const int result = column.compare(a, b))
                return result < 0;
        }
        return false;
    });
    // With ids 7, 2, 5 and key values 30, 10, 20 the sorted positions are 1, 2, 0, which gives ids
    // 2, 5, 7.
    std::vector<int> sorted(ids.size());
    for (size_t i = 0; i < positions.size(); ++i)
        sorted[i] = ids[positions[i]];
    ids = std::move(sorted);
}

} // namespace db
