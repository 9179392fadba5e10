// The rows that a data set and its clones share.
//
// Rows are addressed by id (their index in rows), which never changes while
// the store lives: rows that leave are only marked, so ids held by views and
// bookmarks stay meaningful. order holds the ids of the rows that have not
// left, in natural order; a row deleted in batch mode keeps its place there
// until the batch is written, so cancelling puts it back where it was.
//
// version changes whenever a row becomes visible or invisible to other
// cursors (a posted insert, a delete, a cancelled batch); each data set
// rebuilds its view when the version differs from the one it was built for.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/Value.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <vector>

namespace db {

struct StoredRow {
    enum class Pending { None, Insert, Update, Delete };

    // The values as the store holds them, when they differ from the row's
    // cells (a pending update or delete of a changed row); empty otherwise.
    std::vector<Value> stored;
    qint64 key = 0;
    bool hasKey = false;
    Pending pending = Pending::None;
    bool provisional = false; // being inserted by one cursor, not yet posted
    bool removed = false;     // gone for good

    bool visibleToAll() const { return !removed && !provisional && pending != Pending::Delete; }
};

struct RowStore {
    // Tells stores apart for bookmarks, also after one is freed and another
    // takes its address.
    const quint64 identity = nextIdentity();
    std::vector<FieldDef> fields;
    std::vector<StoredRow> rows;
    // The cells by column: columns[field][row id]. Filters and sorts read one
    // or two fields of many rows, which this keeps side by side in memory.
    std::vector<std::vector<Value>> columns;
    std::vector<int> order;
    std::shared_ptr<Resolver> resolver;
    std::vector<int> pendingOrder; // ids in the order of their first pending change
    quint64 version = 0;

    const Value &cell(int row, int field) const
    {
        return columns[static_cast<size_t>(field)][static_cast<size_t>(row)];
    }
    std::vector<Value> rowValues(int row) const
    {
        std::vector<Value> values;
        values.reserve(columns.size());
        for (const auto &column : columns)
            values.push_back(column[static_cast<size_t>(row)]);
        return values;
    }
    void setRowValues(int row, const std::vector<Value> &values)
    {
        for (size_t field = 0; field < columns.size(); ++field)
            columns[field][static_cast<size_t>(row)] = values[field];
    }
    int addRow()
    {
        rows.emplace_back();
        for (auto &column : columns)
            column.emplace_back();
        return static_cast<int>(rows.size()) - 1;
    }
    // Null for a row that is being inserted or whose insert is pending.
    Value storedValue(int row, int field) const
    {
        const StoredRow &meta = rows[static_cast<size_t>(row)];
        if (meta.provisional || meta.pending == StoredRow::Pending::Insert)
            return Value();
        return meta.stored.empty() ? cell(row, field) : meta.stored[static_cast<size_t>(field)];
    }

    static quint64 nextIdentity()
    {
        static std::atomic<quint64> last{0};
        return ++last;
    }

    void removeFromOrder(int id)
    {
        const auto found = std::find(order.rbegin(), order.rend(), id);
        if (found != order.rend())
            order.erase(std::next(found).base());
    }
    void removeFromPending(int id)
    {
        pendingOrder.erase(std::remove(pendingOrder.begin(), pendingOrder.end(), id), pendingOrder.end());
    }
};

} // namespace db
