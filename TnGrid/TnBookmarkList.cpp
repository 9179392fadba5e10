// Selected records of a data grid.
#include "TnGrid/TnBookmarkList.h"

#include "TnGrid/DBGridTn.h"

#include "platform/db/Error.h"

#include <algorithm>

// Keeps a data grid's selected records as bookmarks in the data set's compareBookmarks order.
// Lookups go through Find, a binary search whose index doubles as the insertion point, so toggling
// the current record keeps the order without sorting. Changes to the list call changed() to drop
// the cached lookup, and Refresh sorts again because the search relies on the order.
db::DataSet &TTnBookmarkList::activeDataSet() const
{
    db::DataSet *data = grid->DataSet();
    if (!data || !data->isActive())
        throw db::Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    return *data;
}

bool TTnBookmarkList::Find(const db::Bookmark &mark, int &index) const
{
    // Misses are cached too, with their insertion index, so asking again for the same record costs
    // no second search.
    if (cacheValid && mark == cacheMark) {
        index = cacheIndex;
        return cacheFound;
    }
    const db::DataSet &data = activeDataSet();
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = data.compareBookmarks(items[static_cast<size_t>(middle)], mark);
        if (order < 0) {
            low = middle + 1;
        } else {
            // A match sets low to middle and high to middle - 1, which ends the loop with index on
            // the match; a miss ends with low at the first entry sorting after mark.
            high = middle - 1;
            if (order == 0) {
                found = true;
                low = middle;
            }
        }
    }
    index = low;
    cacheValid = true;
    cacheMark = mark;
    cacheIndex = index;
    cacheFound = found;
    return found;
}

int TTnBookmarkList::IndexOf(const db::Bookmark &mark) const
{
    int index = 0;
    return Find(mark, index) ? index : -1;
}

bool TTnBookmarkList::CurrentRowSelected() const
{
    const db::Bookmark mark = activeDataSet().bookmark();
    int index = 0;
    return !mark.isNull() && Find(mark, index);
}

void TTnBookmarkList::SetCurrentRowSelected(bool value)
{
    const db::Bookmark mark = activeDataSet().bookmark();
    if (mark.isNull())
        return;
    int index = 0;
    const bool found = Find(mark, index);
    if (found == value)
        return;
    if (value)
        items.insert(items.begin() + index, mark);
    else
        items.erase(items.begin() + index);
    changed();
    grid->InvalidateRow(grid->Row());
}

void TTnBookmarkList::Clear()
{
    if (items.empty())
        return;
    items.clear();
    changed();
    grid->InvalidateGrid();
}

void TTnBookmarkList::Delete()
{
    db::DataSet &data = activeDataSet();
    data.disableControls();
    try {
        // A bookmark is dropped after its record is deleted, so if deleteRecord throws, the
        // records still to be deleted stay selected.
        while (!items.empty()) {
            const db::Bookmark mark = items.back();
            if (data.bookmarkValid(mark)) {
                data.gotoBookmark(mark);
                data.deleteRecord();
            }
            items.pop_back();
            changed();
        }
    } catch (...) {
        data.enableControls();
        throw;
    }
    data.enableControls();
}

void TTnBookmarkList::Refresh()
{
    const db::DataSet *data = grid->DataSet();
    if (items.empty() || !data || !data->isActive())
        return;
    // Invalid bookmarks go first, so the sort compares bookmarks the data set still knows.
    std::erase_if(items, [data](const db::Bookmark &mark) { return !data->bookmarkValid(mark); });
    std::sort(items.begin(), items.end(),
              [data](const db::Bookmark &a, const db::Bookmark &b) { return data->compareBookmarks(a, b) < 0; });
    changed();
}
