// Storage for the ranges of one sheet, in blocks (RC_BifBlocks.h).
//
// Promises:
// - A range stays at its address until the store is destroyed.
// - Free() releases the range's value and texts at once and keeps its place
//   for a later New().
// - Destroying the store destroys every range in it.
#pragma once

#include "workbook/RC_BifBlocks.h"

#include <QtGlobal>

#include <vector>

class TBifXLSRange;
class TBifXLSWorksheet;

class TBifRangeBlocks {
public:
    TBifXLSRange *New(TBifXLSWorksheet *sheet, qint32 left, qint32 top, qint32 right, qint32 bottom);
    void Free(TBifXLSRange *range);

private:
    TBifBlockList<TBifXLSRange> ranges;
    std::vector<TBifXLSRange *> freed;
};
