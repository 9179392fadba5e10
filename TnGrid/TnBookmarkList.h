// The records selected in a multi-select grid, held as bookmarks sorted by
// the data set's bookmark order and found by binary search (the last
// lookup is cached until the list changes).
//
// Opening or closing the link, changing the data source and switching
// multi-selection off empty the list. While the link is closed, reading or
// writing the current record's selection raises "Cannot perform this
// operation on a closed dataset".
#pragma once

#include "platform/db/DataSet.h"

#include <vector>

class TCustomDBGridTn;

class TTnBookmarkList {
public:
    explicit TTnBookmarkList(TCustomDBGridTn &grid) : grid(&grid) {}

    int Count() const { return static_cast<int>(items.size()); }
    const db::Bookmark &Items(int index) const { return items.at(static_cast<size_t>(index)); }
    bool CurrentRowSelected() const;
    // Inserts or removes the current record's bookmark and repaints its row.
    void SetCurrentRowSelected(bool value);
    bool Find(const db::Bookmark &mark, int &index) const;
    // -1 when the record is not selected.
    int IndexOf(const db::Bookmark &mark) const;
    // Repaints the grid when the list was not empty.
    void Clear();
    // Deletes the selected records, last first, with the data set's controls disabled.
    void Delete();
    // The data set's order or rows changed: drops records that are gone and sorts again.
    void Refresh();

private:
    db::DataSet &activeDataSet() const;
    void changed() { cacheValid = false; }

    TCustomDBGridTn *grid;
    std::vector<db::Bookmark> items;
    mutable bool cacheValid = false;
    mutable db::Bookmark cacheMark;
    mutable int cacheIndex = 0;
    mutable bool cacheFound = false;
};
