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
// Between two versions the rows every cursor sees, and their natural order,
// stay the same (a row being inserted enters order unseen), which lets
// visibleOrder() keep them for all the cursors of the store.
#pragma once

#include "platform/db/NumberImage.h"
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
    // A store of the result's rows in natural order, keyed when the result
    // carries keys.
    explicit RowStore(ResultSet &&result);

    // Tells stores apart for bookmarks, also after one is freed and another
    // takes its address.
    const quint64 identity = nextIdentity();
    std::vector<FieldDef> fields;
    std::vector<StoredRow> rows;
    std::vector<int> order;
    std::shared_ptr<Resolver> resolver;
    std::vector<int> pendingOrder; // ids in the order of their first pending change
    quint64 version = 0;

    // The ids of order whose rows are visible to all, in natural order: what
    // every view starts from, listed once per version instead of per view.
    const std::vector<int> &visibleOrder() const;

    const Value &cell(int row, int field) const
    {
        return columns[static_cast<size_t>(field)][static_cast<size_t>(row)];
    }
    // The cells of a field, by row id.
    const std::vector<Value> &column(int field) const { return columns[static_cast<size_t>(field)]; }
    // The numbers among the cells of a field (NumberImage.h), made on first
    // use and kept equal to the cells from then on.
    const NumberImage &numbers(int field) const;
    std::vector<Value> rowValues(int row) const;
    void setRowValues(int row, const std::vector<Value> &values);
    int addRow();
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

private:
    // The cells by column: columns[field][row id]. Filters and sorts read one
    // or two fields of many rows, which this keeps side by side in memory.
    // Written only by setRowValues() and addRow(), which keep images equal.
    std::vector<std::vector<Value>> columns;
    mutable std::vector<std::unique_ptr<NumberImage>> images; // per field, null until asked for
    mutable std::vector<int> visibleIds;
    mutable quint64 visibleVersion = 0;
    mutable bool visibleKnown = false;
};

} // namespace db
