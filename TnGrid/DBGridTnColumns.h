// The column collection of a data grid.
//
// Customised when it holds at least one column and its first column is a
// stored one (added through Add); default otherwise, in which case the
// grid rebuilds the columns from the data set's fields at every layout.
// Any change to the collection lays the grid out again; a change to one
// column only repaints that column.
#pragma once

#include "TnGrid/ColumnTn.h"

#include <memory>
#include <vector>

class TCustomDBGridTn;

class TDBGridTnColumns {
public:
    enum class State { Default, Customized };

    explicit TDBGridTnColumns(TCustomDBGridTn &grid) : grid(&grid) {}
    ~TDBGridTnColumns();
    TDBGridTnColumns(const TDBGridTnColumns &) = delete;
    TDBGridTnColumns &operator=(const TDBGridTnColumns &) = delete;

    TCustomDBGridTn &Grid() const { return *grid; }
    int Count() const { return static_cast<int>(items.size()); }
    // 0-based; the index must be below Count().
    TColumnTn &GetColumn(int index) const { return *items.at(static_cast<size_t>(index)); }
    TColumnTn &operator[](int index) const { return GetColumn(index); }
    // A new stored column at the end.
    TColumnTn &Add();
    void Delete(int index);
    void Clear();
    int IndexOf(const TColumnTn &column) const;
    // Moves a column to another index. Default columns follow the field
    // order again at the next layout.
    void Move(int from, int to);

    State GetState() const;
    // Customized: one stored column per field of the data set; Default: no column.
    void SetState(State state);

    // The grid repaints column (or lays out for all, when null).
    void Update(TColumnTn *column);

    // --- for the grid's layout
    TColumnTn &AddDefault();
    void RemoveDefaults();
    // Columns that a layout still needs in field order; the rest go.
    void Reorder(std::vector<TColumnTn *> order);

private:
    TCustomDBGridTn *grid;
    std::vector<std::unique_ptr<TColumnTn>> items;
};
