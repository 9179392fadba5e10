// The shared rows of a data set and its clones; see RowStore.h.
#include "platform/db/RowStore.h"

#include <numeric>

namespace db {

// Turns a row-wise result into cells held by column, with row metadata and natural order beside
// them, and keeps two lazy caches on top. visibleOrder() lists ids again only after version has
// moved, while an image made by numbers() is updated together with the cells by setRowValues() and
// addRow().
RowStore::RowStore(ResultSet &&result)
    : fields(std::move(result.fields)), resolver(std::move(result.resolver))
{
    const size_t width = fields.size();
    const size_t count = result.rows.size();
    rows.resize(count);
    columns.assign(width, std::vector<Value>(count));
    images.resize(width);
    order.resize(count);
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = 0; i < count; ++i) {
        std::vector<Value> &values = result.rows[i];
        // A row shorter than the field list leaves its remaining cells null; surplus values are
        // ignored.
        for (size_t field = 0; field < width && field < values.size(); ++field)
            columns[field][i] = std::move(values[field]);
        if (i < result.rowKeys.size()) {
            rows[i].key = result.rowKeys[i];
            rows[i].hasKey = true;
        }
    }
}

const std::vector<int> &RowStore::visibleOrder() const
{
    // Both version counters start at 0, so without visibleKnown the first call would return the
    // empty list.
    if (!visibleKnown || visibleVersion != version) {
        visibleIds.clear();
        for (const int id : order) {
            if (rows[static_cast<size_t>(id)].visibleToAll())
                visibleIds.push_back(id);
        }
        visibleVersion = version;
        visibleKnown = true;
    }
    return visibleIds;
}

const NumberImage &RowStore::numbers(int field) const
{
    std::unique_ptr<NumberImage> &image = images[static_cast<size_t>(field)];
    if (!image)
        image = std::make_unique<NumberImage>(columns[static_cast<size_t>(field)]);
    return *image;
}

std::vector<Value> RowStore::rowValues(int row) const
{
    std::vector<Value> values;
    values.reserve(columns.size());
    for (const auto &column : columns)
        values.push_back(column[static_cast<size_t>(row)]);
    return values;
}

void RowStore::setRowValues(int row, const std::vector<Value> &values)
{
    // values needs an entry for every field, as it is indexed unchecked.
    for (size_t field = 0; field < columns.size(); ++field) {
        columns[field][static_cast<size_t>(row)] = values[field];
        if (images[field])
            images[field]->set(static_cast<size_t>(row), values[field]);
    }
}

int RowStore::addRow()
{
    // The new id is not put into order here, so the row stays unlisted until the caller places it.
    // With three rows present, the id is 3.
    rows.emplace_back();
    for (size_t field = 0; field < columns.size(); ++field) {
        columns[field].emplace_back();
        if (images[field])
            images[field]->append(Value());
    }
    return static_cast<int>(rows.size()) - 1;
}

} // namespace db
