// One worksheet's substream: its settings, its rows and cells in blocks of
// 32 rows with the index readers use to find them, its window and merged
// blocks.
//
// Promises:
// - Every row from the first to the last used row has a ROW record; each
//   block's cell records follow its ROW records, row by row, within a row
//   by increasing column, and a DBCELL record closes the block.
// - The INDEX record at the start points at every block's DBCELL record.
// - Pictures are not written: the sheet's images stay in the model only.
#pragma once

#include "workbook/RC_BifBIFF8Formats.h"
#include "workbook/RC_BifExcel.h"
#include "workbook/RC_BifWriters.h"

namespace RC_BifBIFF8 {

// rangeInfo holds the entries of this sheet's placed ranges, in list order,
// then the entry of its compact cells when it has any.
void WriteWorksheet(RC_BifWriters::ByteWriter &stream, const TBifXLSWorksheet &sheet,
                    const TBifRangeInfo *rangeInfo, bool firstSheet);

} // namespace RC_BifBIFF8
