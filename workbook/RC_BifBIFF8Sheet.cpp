// One worksheet's substream. A block's ROW records come first, and with
// them the room its cell records can take, so that the cells are written
// in place behind them; the INDEX record is written with zero offsets and
// filled in at the end.
#include "workbook/RC_BifBIFF8Sheet.h"

#include <algorithm>
#include <vector>

namespace RC_BifBIFF8 {

using RC_BifWriters::ByteWriter;
using RC_BifWriters::WriteBiffRecord;

namespace {

// A block is 32 rows: the ROW records of up to 32 rows, their cells, then one DBCELL.
// WriteWorksheet sizes the INDEX with the same number, so both follow from this constant.
constexpr int rowsPerBlock = 32;
// 4 bytes of id and length plus 16 of data. It is also the step between ROW records that the
// DBCELL arithmetic counts on.
constexpr qsizetype rowRecordSize = 20;

void recordDouble(ByteWriter &stream, quint16 id, double value)
{
    stream.u16(id);
    stream.u16(8);
    stream.f64(value);
}

// Joins the three sections behind their position codes: left "A" and right "B" give "&LA&RB". When
// all three are empty the record still goes out, with no data, which stands for no header or
// footer.
void writeHeaderOrFooter(ByteWriter &stream, quint16 id, const QString &left, const QString &centre,
                         const QString &right)
{
    QString joined;
    if (!left.isEmpty())
        joined += QStringLiteral("&L") + left;
    if (!centre.isEmpty())
        joined += QStringLiteral("&C") + centre;
    if (!right.isEmpty())
        joined += QStringLiteral("&R") + right;
    ByteWriter data;
    if (!joined.isEmpty())
        RC_BifWriters::WriteUnicodeString(data, joined, 255);
    WriteBiffRecord(stream, id, data);
}

void writeSetup(ByteWriter &stream, const TBifXLSPageSetup &setup)
{
    // Bit 0x02 means portrait, so it is set when Landscape is off. Bit 0x80 tells readers to use
    // the first page number, which they otherwise ignore. A portrait sheet starting at page 1 with
    // nothing else set gives 0x02, a landscape one starting at page 3 gives 0x80.
    const quint16 options = (setup.OverThenDown == 1 ? 0x01 : 0) | (setup.Landscape ? 0 : 0x02)
        | (setup.BlackAndWhite ? 0x08 : 0) | (setup.Draft ? 0x10 : 0) | (setup.PrintNotes ? 0x20 : 0)
        | (setup.FirstPageNumber != 1 ? 0x80 : 0);
    ByteWriter data;
    data.u16(setup.PaperSize);
    data.u16(quint16(setup.Scale));
    data.u16(quint16(setup.FirstPageNumber));
    data.u16(quint16(setup.FitWidth));
    data.u16(quint16(setup.FitHeight));
    data.u16(options);
    data.u16(0);
    data.u16(0);
    data.f64(setup.HeaderMargin);
    data.f64(setup.FooterMargin);
    data.u16(quint16(setup.Copies));
    WriteBiffRecord(stream, 0x00A1, data);
}

// Settings from the calculation options to the column widths.
void writeSettings(ByteWriter &stream, const TBifXLSWorksheet &sheet)
{
    const TBifXLSPageSetup &setup = sheet.PageSetup;
    RC_BifWriters::WriteRecord16(stream, 0x000D, 1); // CALCMODE: automatic
    RC_BifWriters::WriteRecord16(stream, 0x000C, 100); // CALCCOUNT
    RC_BifWriters::WriteRecord16(stream, 0x000F, 1); // REFMODE: A1
    RC_BifWriters::WriteRecord16(stream, 0x0011, 0); // ITERATION
    RC_BifWriters::WriteHexRecords(stream, "10 00 08 00 FC A9 F1 D2 4D 62 50 3F"); // DELTA 0.001
    RC_BifWriters::WriteRecord16(stream, 0x005F, 1); // SAVERECALC
    RC_BifWriters::WriteRecord16(stream, 0x002A, setup.PrintHeadings ? 1 : 0);
    RC_BifWriters::WriteRecord16(stream, 0x002B, setup.PrintGridlines ? 1 : 0);
    RC_BifWriters::WriteRecord16(stream, 0x0082, 1); // GRIDSET
    WriteBiffRecord(stream, 0x0080, QByteArray(8, '\0').constData(), 8); // GUTS
    ByteWriter data;
    data.u16(0);
    // 285 twips are 14.25 points. writeRowRecord gives the same height to rows without a row
    // object, so change both together.
    data.u16(285);
    WriteBiffRecord(stream, 0x0225, data); // DEFAULTROWHEIGHT
    if (sheet.PageBreakCount() > 0) {
        data.clear();
        // The count must equal the number of entries that follow. Each entry is a row with the
        // column span 0 to 255, the full width of a sheet in this format.
        data.u16(quint16(sheet.PageBreakCount()));
        for (const qint32 row : sheet.PageBreaks) {
            data.u16(quint16(row));
            data.u16(0);
            data.u16(255);
        }
        WriteBiffRecord(stream, 0x001B, data);
    }
    RC_BifWriters::WriteRecord16(stream, 0x0081, 0x04C1); // WSBOOL
    writeHeaderOrFooter(stream, 0x0014, setup.LeftHeader, setup.CenterHeader, setup.RightHeader);
    writeHeaderOrFooter(stream, 0x0015, setup.LeftFooter, setup.CenterFooter, setup.RightFooter);
    RC_BifWriters::WriteRecord16(stream, 0x0083, setup.CenterHorizontally ? 1 : 0);
    RC_BifWriters::WriteRecord16(stream, 0x0084, setup.CenterVertically ? 1 : 0);
    recordDouble(stream, 0x0026, setup.LeftMargin);
    recordDouble(stream, 0x0027, setup.RightMargin);
    recordDouble(stream, 0x0028, setup.TopMargin);
    recordDouble(stream, 0x0029, setup.BottomMargin);
    writeSetup(stream, setup);
    RC_BifWriters::WriteRecord16(stream, 0x0055, 8); // DEFCOLWIDTH
    for (int i = 0; i < sheet.ColCount(); ++i) {
        const TBifXLSCol &col = *sheet.GetCol(i);
        data.clear();
        // First and last column of the record are the same, so each column object gets a record of
        // its own, even beside a neighbour of equal width.
        data.u16(quint16(col.Index));
        data.u16(quint16(col.Index));
        data.u16(quint16(col.Width));
        data.u16(15);
        // Bit 0x01 hides the column, and width 0 is how the model says hidden.
        data.u16(col.Width == 0 ? 3 : 2);
        data.u16(2);
        WriteBiffRecord(stream, 0x007D, data);
    }
}

// Writes the used area with its ends one past the last row and column: rows 2 to 9 and columns 0
// to 3 become 2, 10, 0, 4.
void writeDimensions(ByteWriter &stream, const TBifXLSWorksheet &sheet)
{
    // -1 marks a side that was never set. One missing side makes the whole area empty, as on a
    // sheet where only column widths were set and no row exists.
    const bool used = sheet.FirstRow != -1 && sheet.LastRow != -1 && sheet.FirstCol != -1 && sheet.LastCol != -1;
    ByteWriter data;
    data.u32(used ? quint32(sheet.FirstRow) : 0);
    data.u32(used ? quint32(sheet.LastRow + 1) : 0);
    data.u16(used ? quint16(sheet.FirstCol) : 0);
    data.u16(used ? quint16(sheet.LastCol + 1) : 0);
    data.u16(0);
    WriteBiffRecord(stream, 0x0200, data);
}

// The cell records of the ranges that cover one row, and of the row's
// compact cells, written in place.
class CellWriter {
public:
    // The memory at `at` must hold the sum of Room() and cellRoom for everything that will be
    // written.
    explicit CellWriter(char *at) : out(at) {}

    // The most bytes write() puts down for the range in one row: a value
    // record and the blanks of the other cells.
    static qsizetype Room(const TBifXLSRange &range) { return 18 + 10 + 2 * std::max(0, range.Right - range.Left + 1); }
    // The most bytes a compact cell takes.
    static constexpr qsizetype cellRoom = 18;

    // Writes the range's cells in this one row, left to right. Room() covers the worst case: 18
    // bytes for a number record, 10 for the fixed part of a MULBLANK and 2 for each cell. Three
    // columns with a number reserve 34 bytes and use 18 + 14 = 32.
    void write(quint16 row, const TBifXLSRange &range, const TBifRangeInfo &info)
    {
        const quint16 xf = quint16(info.XF);
        qint32 column = range.Left;
        // Only the top left cell carries the value. In the rows below, column stays at Left and
        // the whole width is written as blanks, so that the XF still reaches every cell.
        if (row == range.Top) {
            // With neither a number nor a string number, column does not move and the top left
            // cell joins the blanks.
            if (info.Number) {
                header(0x0203, 14, row, column++, xf);
                out.f64(RC_BifExcel::NumberOf(range.Value));
            } else if (info.String >= 0) {
                header(0x00FD, 10, row, column++, xf);
                out.u32(quint32(info.String));
            }
        }
        // One cell left takes a BLANK record, several share a MULBLANK, and none are left when the
        // value filled a range one column wide.
        if (column == range.Right) {
            header(0x0201, 6, row, column, xf);
        } else if (column < range.Right) {
            // Columns 2 to 5 with a number in 2 leave column at 3, so count is 3 and the length 6
            // + 6 = 12: row, first column, three XFs and last column.
            const qsizetype count = range.Right - column + 1;
            out.u16(0x00BE);
            out.u16(quint16(6 + 2 * count));
            out.u16(row);
            out.u16(quint16(column));
            for (qsizetype i = 0; i < count; ++i)
                out.u16(xf);
            out.u16(quint16(range.Right));
        }
    }

    // A compact cell of this XF; a text cell takes string number `string`
    // and moves it on to the next.
    void write(const TBifCells::Cell &cell, quint16 xf, quint32 &string)
    {
        // The cast keeps the low 16 bits, which is enough for the 65536 rows a sheet of this
        // format can have.
        const quint16 row = quint16(cell.row);
        switch (cell.kind) {
        case TBifCells::Kind::Number:
            header(0x0203, 14, row, cell.column, xf);
            out.f64(cell.number);
            break;
        case TBifCells::Kind::Text:
            header(0x00FD, 10, row, cell.column, xf);
            // The cell stores no string number of its own. It is right only because the compact
            // texts are numbered without gaps in cell order, so each text cell must pass here
            // exactly once and in that order.
            out.u32(string++);
            break;
        case TBifCells::Kind::Blank:
            header(0x0201, 6, row, cell.column, xf);
            break;
        }
    }

    // Where the next byte goes. writeRowBlocks measures each row's start with it and, at the end,
    // how much of the reserved room was used.
    char *end() const { return out.end(); }

private:
    // The length counts the 6 bytes of row, column and XF written here: 14 leaves 8 for a double,
    // 10 leaves 4 for a string number, 6 leaves nothing.
    void header(quint16 id, quint16 length, quint16 row, qint32 column, quint16 xf)
    {
        out.u16(id);
        out.u16(length);
        out.u16(row);
        out.u16(quint16(column));
        out.u16(xf);
    }

    RC_BifWriters::InPlaceWriter out;
};

// What one row holds: the ranges covering it (by list position, by
// increasing Left), then its compact cells, all right of those ranges.
struct RowContents {
    using Cells = TBifBlockList<TBifCells::Cell>::const_iterator;

    // Positions in PlacedRanges(), which also serve as indexes into rangeInfo.
    std::vector<int> covering;
    Cells cells;
    qsizetype cellCount = 0;
    // Valid only while cellCount is above 0. The objects are reused from block to block, and
    // advanceTo leaves an old column here for a row without compact cells.
    quint16 lastCellColumn = 0;
};

// Walks the rows downwards, keeping the ranges that cover the current row
// and the compact cells that start at it.
class RowCover {
public:
    // Keeps a reference to the sheet's range list and iterators into its cells, so the sheet must
    // outlive this object and stay unchanged meanwhile.
    explicit RowCover(const TBifXLSWorksheet &sheet)
        : ranges(sheet.PlacedRanges()), nextCell(sheet.CompactCells().Cells().begin()),
          cellsEnd(sheet.CompactCells().Cells().end())
    {
    }

    // Rows must come in increasing order.
    void advanceTo(qint32 row, RowContents &contents)
    {
        // Relies on the list being ordered by Top: the loop stops at the first range that starts
        // further down, and any range behind that one would enter too late.
        while (next < ranges.size() && ranges[next]->Top <= row)
            active.push_back(int(next++));
        // Bottom is inclusive: a range over rows 3 to 5 is kept at 5 and dropped at 6. Dropping
        // after adding also removes ranges that ended before the first row asked for.
        std::erase_if(active, [&](int n) { return ranges[size_t(n)]->Bottom < row; });
        // A copy, so that sorting by Left leaves active in the order the ranges were entered.
        contents.covering = active;
        // Rows added cell by cell come in order; sorting would still cost
        // an allocation a row.
        const auto byLeft = [&](int a, int b) { return ranges[size_t(a)]->Left < ranges[size_t(b)]->Left; };
        if (!std::is_sorted(contents.covering.begin(), contents.covering.end(), byLeft))
            std::stable_sort(contents.covering.begin(), contents.covering.end(), byLeft);
        contents.cells = nextCell;
        contents.cellCount = 0;
        // The walk stops at the first cell of another row. If a row holding compact cells were
        // skipped, its cells would never match again and all later ones would be lost, so callers
        // must visit every row.
        for (; nextCell != cellsEnd && nextCell->row == row; ++nextCell) {
            ++contents.cellCount;
            contents.lastCellColumn = nextCell->column;
        }
    }

private:
    const std::vector<TBifXLSRange *> &ranges;
    size_t next = 0;
    std::vector<int> active;
    RowContents::Cells nextCell, cellsEnd;
};

// Writes the ROW record with the row's column span, end exclusive. Ranges over columns 1 to 2 with
// compact cells in 3 and 5 give first 1 and last 6; a row with no cells gives 0 and 0.
void writeRowRecord(ByteWriter &stream, const TBifXLSWorksheet &sheet, qint32 row, const RowContents &contents)
{
    const std::vector<TBifXLSRange *> &ranges = sheet.PlacedRanges();
    const bool hasCells = contents.cellCount > 0;
    quint16 first = 0, last = 0;
    if (!contents.covering.empty())
        first = quint16(ranges[size_t(contents.covering.front())]->Left);
    else if (hasCells)
        first = contents.cells->column;
    // Compact cells lie right of the ranges, so they decide the end when there are any. Otherwise
    // the last range by Left does.
    if (hasCells)
        last = quint16(contents.lastCellColumn + 1);
    else if (!contents.covering.empty())
        last = quint16(ranges[size_t(contents.covering.back())]->Right + 1);
    const TBifXLSRow *object = sheet.FindRow(row);
    // The ten 16-bit values below fill the 20 reserved bytes exactly; a field added here needs
    // rowRecordSize changed too.
    RC_BifWriters::InPlaceWriter out(stream.extend(rowRecordSize));
    out.u16(0x0208);
    out.u16(16);
    out.u16(quint16(row));
    out.u16(first);
    out.u16(last);
    out.u16(object ? quint16(object->Height) : 285);
    out.u16(0);
    out.u16(0);
    // Bit 0x40 marks the height as set explicitly, and bit 0x20 hides the row, which the model
    // expresses as height 0.
    out.u16(object ? (object->Height == 0 ? 0x0160 : 0x0140) : 0);
    out.u16(object ? 15 : 0);
}

// The row blocks; returns each block's DBCELL stream offset. rangeInfo
// holds an entry per placed range, then the compact cells' entry.
std::vector<quint32> writeRowBlocks(ByteWriter &stream, const TBifXLSWorksheet &sheet, const TBifRangeInfo *rangeInfo)
{
    std::vector<quint32> dbcells;
    // No blocks, in step with the blockCount of 0 that WriteWorksheet uses for such a sheet.
    if (sheet.FirstRow == -1)
        return dbcells;
    const std::vector<TBifXLSRange *> &ranges = sheet.PlacedRanges();
    // The compact cells' entry, when there are any.
    const TBifRangeInfo *const cellInfo = rangeInfo + ranges.size();
    // Without compact cells the entry does not exist and cellInfo must not be read. The counter
    // runs on across all blocks.
    quint32 nextString = sheet.CompactCells().empty() ? 0 : quint32(cellInfo->String);
    RowCover cover(sheet);
    std::vector<RowContents> contents(rowsPerBlock);
    std::vector<qsizetype> rowCells(rowsPerBlock);
    for (qint32 blockStart = sheet.FirstRow; blockStart <= sheet.LastRow; blockStart += rowsPerBlock) {
        // The last block may be short: rows 0 to 39 make blocks of 32 and 8 rows.
        const int rowCount = std::min(rowsPerBlock, sheet.LastRow - blockStart + 1);
        const qsizetype firstRowRecord = stream.size();
        qsizetype cellRoom = 0;
        // All ROW records of a block must stand before its first cell. The cover only moves
        // forward, so this pass keeps each row's contents for the second one while adding up the
        // room.
        for (int k = 0; k < rowCount; ++k) {
            RowContents &row = contents[size_t(k)];
            cover.advanceTo(blockStart + k, row);
            writeRowRecord(stream, sheet, blockStart + k, row);
            for (const int n : row.covering)
                cellRoom += CellWriter::Room(*ranges[size_t(n)]);
            cellRoom += CellWriter::cellRoom * row.cellCount;
        }
        const qsizetype firstCell = stream.size();
        // Room for the worst case, taken in one step. Until the truncate below, bytes go only
        // through this pointer and nothing is appended to the stream.
        char *const cells = stream.extend(cellRoom);
        CellWriter cellWriter(cells);
        for (int k = 0; k < rowCount; ++k) {
            const RowContents &row = contents[size_t(k)];
            // Offset of the row's first cell from the block's first cell. A row without cells gets
            // the same offset as the row after it.
            rowCells[size_t(k)] = cellWriter.end() - cells;
            for (const int n : row.covering)
                cellWriter.write(quint16(blockStart + k), *ranges[size_t(n)], rangeInfo[n]);
            auto cell = row.cells;
            for (qsizetype c = 0; c < row.cellCount; ++c, ++cell)
                cellWriter.write(*cell, quint16(cellInfo->XF), nextString);
        }
        // Cuts off what the estimate reserved too much, so that the DBCELL record follows the last
        // cell directly.
        stream.truncate(firstCell + (cellWriter.end() - cells));
        const qsizetype dbcell = stream.size();
        ByteWriter data;
        // Distance back from the DBCELL record to the block's first ROW record.
        data.u32(quint32(dbcell - firstRowRecord));
        // The first row's cells are found from the second ROW record, each
        // further row's from the previous row's first cell.
        data.u16(quint16(rowRecordSize * (rowCount - 1)));
        // Three rows whose cells start at 0, 32 and 46 give 40, 32 and 14.
        for (int k = 1; k < rowCount; ++k)
            data.u16(quint16(rowCells[size_t(k)] - rowCells[size_t(k - 1)]));
        WriteBiffRecord(stream, 0x00D7, data);
        dbcells.push_back(quint32(dbcell));
    }
    return dbcells;
}

void writeWindow(ByteWriter &stream, bool firstSheet)
{
    ByteWriter data;
    // The two values differ in bit 0x0200, which marks the sheet as selected, so the workbook
    // opens with just the first sheet selected.
    data.u16(firstSheet ? 0x06B6 : 0x04B6);
    data.u16(0);
    data.u16(0);
    data.u32(64);
    data.u16(0);
    data.u16(0);
    data.u32(0);
    WriteBiffRecord(stream, 0x023E, data); // WINDOW2
    data.clear();
    // Pane 3 is the one pane of an unsplit window. The rest puts the cursor and a single selected
    // area on cell A1.
    data.u8(3);
    data.u16(0);
    data.u16(0);
    data.u16(0);
    data.u16(1);
    data.u16(0);
    data.u16(0);
    data.u8(0);
    data.u8(0);
    WriteBiffRecord(stream, 0x001D, data); // SELECTION
}

// Each merged range gets a record of its own with a count of 1, so the number of merges never runs
// into the record size limit.
void writeMergedCells(ByteWriter &stream, const TBifXLSWorksheet &sheet, const TBifRangeInfo *rangeInfo)
{
    ByteWriter data;
    const std::vector<TBifXLSRange *> &ranges = sheet.PlacedRanges();
    for (size_t n = 0; n < ranges.size(); ++n) {
        if (!rangeInfo[n].Merged)
            continue;
        const TBifXLSRange &range = *ranges[n];
        data.clear();
        data.u16(1);
        data.u16(quint16(range.Top));
        data.u16(quint16(range.Bottom));
        data.u16(quint16(range.Left));
        data.u16(quint16(range.Right));
        WriteBiffRecord(stream, 0x00E5, data);
    }
}

} // namespace

void WriteWorksheet(ByteWriter &stream, const TBifXLSWorksheet &sheet, const TBifRangeInfo *rangeInfo, bool firstSheet)
{
    ByteWriter data;
    data.u16(0x0600);
    data.u16(0x0010);
    data.u16(3515);
    data.u16(1997);
    data.fill('\0', 8);
    WriteBiffRecord(stream, 0x0809, data); // BOF

    const bool hasRows = sheet.FirstRow != -1;
    // Rounds up: rows 0 to 39 give (39 + 32) / 32 = 2. It must match the number of blocks
    // writeRowBlocks writes, because the patching below fills one slot for each.
    const int blockCount = hasRows ? (sheet.LastRow - sheet.FirstRow + rowsPerBlock) / rowsPerBlock : 0;
    data.clear();
    data.u32(0);
    data.u32(hasRows ? quint32(sheet.FirstRow) : 0);
    data.u32(hasRows ? quint32(sheet.LastRow + 1) : 0);
    data.u32(0);
    data.fill('\0', 4 * blockCount);
    // Skips the record's 4 header bytes and the four 32-bit fields before the slots. The slots are
    // contiguous, as 65536 rows make 2048 blocks and 16 + 8192 bytes, which still fits one record
    // of 8224.
    const qsizetype blockOffsets = stream.size() + 4 + 16;
    WriteBiffRecord(stream, 0x020B, data); // INDEX

    writeSettings(stream, sheet);
    writeDimensions(stream, sheet);
    const std::vector<quint32> dbcells = writeRowBlocks(stream, sheet, rangeInfo);
    for (size_t b = 0; b < dbcells.size(); ++b)
        stream.patch32(blockOffsets + qsizetype(4 * b), dbcells[b]);
    writeWindow(stream, firstSheet);
    writeMergedCells(stream, sheet, rangeInfo);
    WriteBiffRecord(stream, 0x000A, nullptr, 0); // EOF
}

} // namespace RC_BifBIFF8
