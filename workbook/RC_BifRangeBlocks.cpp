// Storage for the ranges of one sheet: freed places are used again first.
#include "workbook/RC_BifRangeBlocks.h"

#include "workbook/RC_BifExcel.h"

TBifXLSRange *TBifRangeBlocks::New(TBifXLSWorksheet *sheet, qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    if (freed.empty())
        return &ranges.emplace_back(sheet, left, top, right, bottom);
    TBifXLSRange *range = freed.back();
    freed.pop_back();
    *range = TBifXLSRange(sheet, left, top, right, bottom);
    return range;
}

void TBifRangeBlocks::Free(TBifXLSRange *range)
{
    *range = TBifXLSRange(range->Sheet, 0, 0, 0, 0);
    freed.push_back(range);
}
