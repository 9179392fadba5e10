// Storage for the ranges of one sheet. A large export makes a range per
// cell, a million and more; one allocation each, and memory faulted in
// page by page, cost more than filling them.
//
// Promises:
// - A range stays at its address until the store is destroyed.
// - Free() releases the range's value and texts at once and keeps its place
//   for a later New().
// - Destroying the store destroys every range in it.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

class TBifXLSRange;
class TBifXLSWorksheet;

class TBifRangeBlocks {
public:
    TBifRangeBlocks() = default;
    TBifRangeBlocks(const TBifRangeBlocks &) = delete;
    TBifRangeBlocks &operator=(const TBifRangeBlocks &) = delete;
    ~TBifRangeBlocks();

    TBifXLSRange *New(TBifXLSWorksheet *sheet, qint32 left, qint32 top, qint32 right, qint32 bottom);
    void Free(TBifXLSRange *range);

private:
    struct Block {
        TBifXLSRange *ranges;
        size_t capacity, used, bytes;
    };

    std::vector<Block> blocks;
    std::vector<TBifXLSRange *> freed;
};
