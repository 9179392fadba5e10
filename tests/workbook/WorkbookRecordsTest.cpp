// The records of the Workbook stream, byte by byte where the layout is fixed:
// the order of the globals and of a sheet, the fixed records, cells, merged
// blocks, fonts, formats, XFs, the palette, row blocks with their index and
// the shared string table with its CONTINUE pieces.
#include "tests/workbook/BiffRecords.h"

#include "platform/db/Error.h"
#include "workbook/RC_BifBIFF8.h"
#include "workbook/RC_BifWriters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace biff;

using Build = std::function<void(TBifXLSWorkbook &)>;

// Puts a one-cell range on the first sheet, adding that sheet when the workbook has none, so a
// case can call it repeatedly and stay on one sheet. Column comes before row, as in AddRange.
// Without a value the range holds a default db::Value and is written as a blank cell. The returned
// reference lets a case set fonts, borders or formats afterwards.
TBifXLSRange &cell(TBifXLSWorkbook &workbook, qint32 column, qint32 row, const db::Value &value = {})
{
    TBifXLSWorksheet &sheet = workbook.SheetCount() ? *workbook.GetSheet(0) : *workbook.AddSheet();
    TBifXLSRange &range = *sheet.AddRange(column, row, column, row);
    range.SetValue(value);
    return range;
}

// The XF of the workbook's first range: after 15 style and 6 fixed XFs.
constexpr int firstRangeXF = 21;

TEST(WorkbookRecords, GlobalsAndSheetComeInTheirOrder)
{
    // The cell has to hold text: without a string the globals carry no SST (0x00FC) and no EXTSST
    // (0x00FF), and the list below would not match.
    TBifXLSWorkbook workbook;
    cell(workbook, 0, 0, QStringLiteral("a"));
    const std::vector<Records> parts = substreamsOf(workbook);
    ASSERT_EQ(parts.size(), 2u);
    // Ids that repeat are added in runs by the inserts that follow, so the comparison fixes both
    // the order of the groups and the number of records in each.
    std::vector<quint16> globals = {0x0809, 0x00E1, 0x00C1, 0x00E2, 0x005C, 0x0042, 0x0161, 0x01C0, 0x013D,
                                    0x009C, 0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC, 0x003D, 0x0040, 0x008D,
                                    0x0022, 0x000E, 0x01B7, 0x00DA};
    globals.insert(globals.end(), 5, 0x0031); // four default fonts and the cell's
    globals.insert(globals.end(), 8, 0x041E);
    globals.insert(globals.end(), 15 + 6 + 1, 0x00E0);
    globals.insert(globals.end(), 6, 0x0293);
    globals.insert(globals.end(), {0x0160, 0x0085, 0x008C, 0x00FC, 0x00FF, 0x000A});
    EXPECT_EQ(idsOf(parts[0]), globals);
    // The single row shows the layout of a row block: ROW (0x0208), then its cells, here one
    // LABELSST (0x00FD), then the DBCELL (0x00D7) that closes the block. INDEX (0x020B) comes
    // right after the BOF, before the positions it lists.
    const std::vector<quint16> sheet = {0x0809, 0x020B, 0x000D, 0x000C, 0x000F, 0x0011, 0x0010, 0x005F,
                                        0x002A, 0x002B, 0x0082, 0x0080, 0x0225, 0x0081, 0x0014, 0x0015,
                                        0x0083, 0x0084, 0x0026, 0x0027, 0x0028, 0x0029, 0x00A1, 0x0055,
                                        0x0200, 0x0208, 0x00FD, 0x00D7, 0x023E, 0x001D, 0x000A};
    EXPECT_EQ(idsOf(parts[1]), sheet);
    // BOUNDSHEET points at the sheet's BOF and names it.
    const QByteArray boundSheet = withId(parts[0], 0x0085).at(0).data;
    // The first four bytes are the position of the sheet's BOF counted from the start of the
    // stream, not from the BOUNDSHEET record.
    EXPECT_EQ(u32(boundSheet, 0), quint32(parts[1].front().offset));
    // After the position come two zero bytes for a visible worksheet, the length 6, the option
    // byte 01 for 16-bit characters, and "Sheet1", the name a sheet gets when none is set.
    EXPECT_EQ(boundSheet.mid(4), hex("0000 06 01 5300 6800 6500 6500 7400 3100"));
}

// Each case builds its own workbook and compares the data of one record, without its 4-byte
// header. Part 0 is the globals and part n the nth sheet; occurrence counts from 0 among the
// records with that id. Numbers are little-endian, so the height 400 (0x0190) reads 9001.
TEST(WorkbookRecords, RecordBytes)
{
    // The value 2.5 is exact in binary, so its eight bytes in the NUMBER case, 0000000000000440,
    // can be written out without rounding.
    const Build oneCell = [](TBifXLSWorkbook &w) { cell(w, 0, 0, 2.5); };
    const struct {
        const char *name;
        Build build;
        size_t part;
        quint16 id;
        size_t occurrence;
        const char *data;
    } cases[] = {
        {"globals BOF", oneCell, 0, 0x0809, 0, "0006 0500 BB0D CD07 00000000 00060000"},
        {"WINDOW1", oneCell, 0, 0x003D, 0, "6801 1E00 1F1D 6018 3800 0000 0000 0100 5802"},
        {"COUNTRY", oneCell, 0, 0x008C, 0, "5600 5600"},
        {"TABID of two sheets", [](TBifXLSWorkbook &w) { w.AddSheet(), w.AddSheet(); }, 0, 0x013D, 0, "0100 0200"},
        {"sheet BOF", oneCell, 1, 0x0809, 0, "0006 1000 BB0D CD07 0000000000000000"},
        {"DEFAULTROWHEIGHT", oneCell, 1, 0x0225, 0, "0000 1D01"},
        {"WSBOOL", oneCell, 1, 0x0081, 0, "C104"},
        {"DELTA", oneCell, 1, 0x0010, 0, "FCA9F1D24D62503F"},
        {"SETUP by default", oneCell, 1, 0x00A1, 0,
         "0900 6400 0100 0100 0100 0200 0000 0000 0000000000000000 0000000000000000 0000"},
        {"SETUP landscape, across then down, from page 3",
         [](TBifXLSWorkbook &w) {
             // Three settings share the option word, which goes from 0x0002 (portrait) to 0x0081:
             // Landscape clears 0x02, OverThenDown sets 0x01, and a given first page number sets
             // 0x80 besides putting 3 in the page field. The header margin 0.5 is the double
             // ending in E03F.
             TBifXLSPageSetup &setup = w.AddSheet()->PageSetup;
             setup.Landscape = true, setup.OverThenDown = 1, setup.FirstPageNumber = 3, setup.HeaderMargin = 0.5;
         },
         1, 0x00A1, 0, "0900 6400 0300 0100 0100 8100 0000 0000 000000000000E03F 0000000000000000 0000"},
        {"TOPMARGIN", oneCell, 1, 0x0028, 0, "0000000000000440"},
        {"HEADER with a centre part",
         [](TBifXLSWorkbook &w) { w.AddSheet()->PageSetup.CenterHeader = QStringLiteral("页"); }, 1, 0x0014, 0,
         "0300 01 2600 4300 7598"},
        {"FOOTER without text", oneCell, 1, 0x0015, 0, ""},
        {"COLINFO",
         [](TBifXLSWorkbook &w) {
             // Two columns with a gap: the first COLINFO must cover column 2 alone (0200 0200)
             // with the width 3000, 0x0BB8. The next case checks column 4, where a width of 0 also
             // sets the hidden bit and turns the options from 2 into 3.
             TBifXLSWorksheet &sheet = *w.AddSheet();
             sheet.Col(2)->Width = 3000;
             sheet.Col(4)->Width = 0;
         },
         1, 0x007D, 0, "0200 0200 B80B 0F00 0200 0200"},
        {"COLINFO of a hidden column", [](TBifXLSWorkbook &w) { w.AddSheet()->Col(4)->Width = 0; }, 1, 0x007D, 0,
         "0400 0400 0000 0F00 0300 0200"},
        {"DIMENSIONS", [](TBifXLSWorkbook &w) { cell(w, 2, 5); }, 1, 0x0200, 0, "05000000 06000000 0200 0300 0000"},
        {"ROW with a height",
         [](TBifXLSWorkbook &w) {
             // The cell in column 1 gives the used columns 1 up to but not including 2. Setting a
             // height of 400 writes the flags 0x0140; a height of 0 in the next case adds the
             // hidden bit 0x20 and gives 0x0160. A row without a row object gets the default
             // height 0x011D and no flags.
             cell(w, 1, 0);
             w.GetSheet(0)->Row(0)->Height = 400;
         },
         1, 0x0208, 0, "0000 0100 0200 9001 0000 0000 4001 0F00"},
        {"ROW hidden", [](TBifXLSWorkbook &w) { w.AddSheet()->Row(0)->Height = 0; }, 1, 0x0208, 0,
         "0000 0000 0000 0000 0000 0000 6001 0F00"},
        {"ROW without a row object", oneCell, 1, 0x0208, 0, "0000 0000 0100 1D01 0000 0000 0000 0000"},
        {"NUMBER", oneCell, 1, 0x0203, 0, "0000 0000 1500 0000000000000440"},
        {"LABELSST", [](TBifXLSWorkbook &w) { cell(w, 3, 1, QStringLiteral("x")); }, 1, 0x00FD, 0,
         "0100 0300 1500 00000000"},
        {"BLANK of an empty text", [](TBifXLSWorkbook &w) { cell(w, 3, 1, QString()); }, 1, 0x0201, 0,
         "0100 0300 1500"},
        {"WINDOW2 of the first sheet", oneCell, 1, 0x023E, 0, "B606 0000 0000 40000000 0000 0000 00000000"},
        {"WINDOW2 of the second sheet", [](TBifXLSWorkbook &w) { w.AddSheet(), w.AddSheet(); }, 2, 0x023E, 0,
         "B604 0000 0000 40000000 0000 0000 00000000"},
        {"SELECTION", oneCell, 1, 0x001D, 0, "03 0000 0000 0000 0100 0000 0000 00 00"},
        {"FONT of a bold cell", [](TBifXLSWorkbook &w) { cell(w, 0, 0).Font.Bold = true; }, 0, 0x0031, 4,
         "C800 0000 0800 E803 0000 00 00 01 00 05 01 4100 7200 6900 6100 6C00"},
        {"FONT italic, struck out, underlined, GB2312",
         [](TBifXLSWorkbook &w) {
             // Occurrence 4 is the fifth FONT record, the first one after the four defaults, so it
             // belongs to the cell.
             TBifFont &font = cell(w, 0, 0).Font;
             // The size is stored in twentieths of a point: 12 becomes 240, 0x00F0. Italic (0x02)
             // and strikeout (0x08) share one word, 0x000A, while boldness is a weight of its own:
             // 100 here, 1000 for the bold cell above.
             font.Name = QStringLiteral("宋体"), font.Size = 12, font.Italic = true, font.StrikeOut = true;
             font.Underline = true, font.Charset = 134;
         },
         0, 0x0031, 4, "F000 0A00 0800 6400 0000 01 00 86 00 02 01 8B5B 534F"},
        {"XF of a plain cell", oneCell, 0, 0x00E0, firstRangeXF, "0500 0000 0100 20 00 007C 0000 0000 00000000 0804"},
        {"XF with frame lines and alignment",
         [](TBifXLSWorkbook &w) {
             // Item 3 is the left line and item 5 the top one: the border bytes 03 01 hold style 3
             // for left and 1 for top. The left line, given no colour, takes index 8; the top one
             // has red, 0x0000FF with red in the low byte, which is index 10.
             TBifXLSRange &range = cell(w, 0, 0);
             range.Borders.GetItem(3).LineStyle = 3;
             range.Borders.GetItem(5) = {0x0000FF, 1, 1};
             // The three settings are packed into one byte: 2 for HAlign, 0x08 for wrapping and 1
             // shifted by four bits for VAlign make 0x1A. A plain cell has 0x20 there, aligned to
             // the bottom.
             range.HAlign = 2, range.WrapText = 1, range.VAlign = 1;
         },
         0, 0x00E0, firstRangeXF, "0500 0000 0100 1A 00 007C 0301 0800 0A000000 0804"},
        {"XF with a diagonal and a solid fill",
         [](TBifXLSWorkbook &w) {
             // Item 1 is the diagonal rising to the right, flagged by the top bit of the first
             // border word. The second word, 0x0442C000, packs the diagonal's colour index 11, its
             // style 2 and the fill pattern.
             TBifXLSRange &range = cell(w, 0, 0);
             range.Borders.GetItem(1) = {0x00FF00, 2, 1};
             // Pattern 17 is written as 1, the solid fill. The colours become palette indexes in
             // one word, 7 bits each: foreground 15 and background 9 give 15 + 9 * 128 = 0x048F.
             range.FillPattern = 17, range.ForeColor = 0xFFFF00, range.BackColor = 0xFFFFFF;
         },
         0, 0x00E0, firstRangeXF, "0500 0000 0100 20 00 007C 0000 0080 00C04204 8F04"},
        {"XF with a number format",
         [](TBifXLSWorkbook &w) { cell(w, 0, 0).NumberFormat = QStringLiteral("0.00"); }, 0, 0x00E0, firstRangeXF,
         "0500 3200 0100 20 00 007C 0000 0000 00000000 0804"},
        {"FORMAT of the first own code",
         [](TBifXLSWorkbook &w) { cell(w, 0, 0).NumberFormat = QStringLiteral("0.00"); }, 0, 0x041E, 8,
         "3200 0400 01 3000 2E00 3000 3000"},
        {"FORMAT with the currency letter", oneCell, 0, 0x041E, 0,
         "0500 1500 01 2300 2C00 2300 2300 3000 2200 4004 2E00 2200 3B00 5C00 2D00 2300 2C00 2300 2300 3000 2200 "
         "4004 2E00 2200"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBifXLSWorkbook workbook;
        c.build(workbook);
        const std::vector<Records> parts = substreamsOf(workbook);
        // These checks must stop the test, since the lines after them index into the vectors and a
        // missing sheet or record would read past the end.
        ASSERT_GT(parts.size(), c.part);
        const Records found = withId(parts[c.part], c.id);
        ASSERT_GT(found.size(), c.occurrence);
        // Both sides are compared as spaced hex text, so a failure prints the bytes in a readable
        // form.
        EXPECT_EQ(found[c.occurrence].data.toHex(' '), hex(c.data).toHex(' '));
    }
}

TEST(WorkbookRecords, WriteAccessHoldsTheAuthorPaddedWithSpaces)
{
    // The record has a fixed size of 112 bytes: 2 for the length, 1 for the option byte and 109
    // for text and padding. At two bytes a character, 54 characters take 108 of the 109, so a
    // 60-character author is cut to 54 and one space remains.
    const struct {
        QString author;
        QString written; // at most 54 characters fit
    } cases[] = {
        {QStringLiteral("Biffer"), QStringLiteral("Biffer")},
        {QString(60, QLatin1Char('w')), QString(54, QLatin1Char('w'))},
        {QStringLiteral("财务科"), QStringLiteral("财务科")},
    };
    for (const auto &c : cases) {
        TBifXLSWorkbook workbook;
        workbook.SetAuthor(c.author);
        const QByteArray data = withId(substreamsOf(workbook).at(0), 0x005C).at(0).data;
        ASSERT_EQ(data.size(), 112);
        // The length field counts the characters actually written, after the cut and without the
        // padding.
        EXPECT_EQ(qsizetype(u16(data, 0)), c.written.size());
        EXPECT_EQ(data.at(2), 1);
        const QByteArray units(reinterpret_cast<const char *>(c.written.utf16()), c.written.size() * 2);
        EXPECT_EQ(data.mid(3, units.size()), units);
        // The padding is made of single 0x20 bytes although the text is 16-bit: "Biffer" takes 12
        // bytes and leaves 97 spaces.
        EXPECT_EQ(data.mid(3 + units.size()), QByteArray(109 - units.size(), ' '));
    }
}

TEST(WorkbookRecords, EmptySheetHasNoRowsAndTheGlobalsNoStrings)
{
    TBifXLSWorkbook workbook;
    workbook.AddSheet();
    const std::vector<Records> parts = substreamsOf(workbook);
    ASSERT_EQ(parts.size(), 2u);
    // With no rows, INDEX keeps only its 16 fixed bytes and lists no DBCELL position; DIMENSIONS
    // likewise stays in place, with an empty area.
    EXPECT_EQ(withId(parts[1], 0x020B).at(0).data, QByteArray(16, '\0'));
    EXPECT_EQ(withId(parts[1], 0x0200).at(0).data, QByteArray(14, '\0'));
    // These are ROW, DBCELL, MERGEDCELLS, OBJ and IMDATA, which must be left out entirely rather
    // than written empty.
    for (const quint16 absent : {0x0208, 0x00D7, 0x00E5, 0x005D, 0x007F})
        EXPECT_TRUE(withId(parts[1], absent).empty()) << absent;
    EXPECT_TRUE(withId(parts[0], 0x00FC).empty());
    EXPECT_TRUE(withId(parts[0], 0x00FF).empty());
    // PALETTE is written only when a colour needs an entry of its own.
    EXPECT_TRUE(withId(parts[0], 0x0092).empty());
}

TEST(WorkbookRecords, MergedBlockWritesItsValueBlanksAndArea)
{
    TBifXLSWorkbook workbook;
    // The block covers columns 1 to 3 and rows 2 to 4. Only its top left cell carries the value;
    // the other eight are blanks that keep the block's XF.
    TBifXLSRange &block = *workbook.AddSheet()->AddRange(1, 2, 3, 4);
    block.SetValue(QStringLiteral("合并"));
    const std::vector<Records> parts = substreamsOf(workbook);
    std::vector<std::pair<quint16, QByteArray>> cells;
    // BLANK and NUMBER are collected too, so the comparison would also catch a blank written
    // singly instead of in a MULBLANK (0x00BE) run.
    for (const Record &record : parts[1])
        if (record.id == 0x00FD || record.id == 0x00BE || record.id == 0x0201 || record.id == 0x0203)
            cells.emplace_back(record.id, record.data);
    // Row 2 has its text in column 1 and a run over columns 2 to 3; rows 3 and 4 each have a run
    // over columns 1 to 3. A MULBLANK holds the row, the first column, one XF index per cell and
    // the last column.
    const std::vector<std::pair<quint16, QByteArray>> expected = {
        {0x00FD, hex("0200 0100 1500 00000000")},
        {0x00BE, hex("0200 0200 1500 1500 0300")},
        {0x00BE, hex("0300 0100 1500 1500 1500 0300")},
        {0x00BE, hex("0400 0100 1500 1500 1500 0300")},
    };
    EXPECT_EQ(cells, expected);
    const Records merged = withId(parts[1], 0x00E5);
    ASSERT_EQ(merged.size(), 1u);
    // One area follows the count, with rows before columns: 2 to 4, then 1 to 3.
    EXPECT_EQ(merged[0].data, hex("0100 0200 0400 0100 0300"));
    // A plain cell has 0x7C00 in this word; the extra 0x20 marks the cell as merged.
    EXPECT_EQ(u16(withId(parts[0], 0x00E0).at(firstRangeXF).data, 8), 0x7C20);
}

TEST(WorkbookRecords, EqualFontsAndFormatsAreWrittenOnce)
{
    TBifXLSWorkbook workbook;
    cell(workbook, 0, 0, 1);
    cell(workbook, 1, 0, 2);
    cell(workbook, 2, 0, 3).Font.Bold = true;
    cell(workbook, 3, 0).NumberFormat = QStringLiteral("0.00");
    cell(workbook, 4, 0).NumberFormat = QStringLiteral("yyyy-mm-dd");
    cell(workbook, 5, 0).NumberFormat = QStringLiteral("0.00");
    const std::vector<Records> parts = substreamsOf(workbook);
    // Four defaults, one font shared by the five plain cells, and the bold one.
    EXPECT_EQ(withId(parts[0], 0x0031).size(), 6u);
    const Records formats = withId(parts[0], 0x041E);
    ASSERT_EQ(formats.size(), 10u);
    // Own codes are numbered from 50 in the order they first appear, after the eight formats
    // written for every workbook. The second "0.00" reuses 50 and adds no record.
    EXPECT_EQ(u16(formats[8].data, 0), 50);
    EXPECT_EQ(u16(formats[9].data, 0), 51);
    // Plain, bold, "0.00" and the date code: four XFs after the fixed ones.
    EXPECT_EQ(withId(parts[0], 0x00E0).size(), size_t(firstRangeXF + 4));
    std::vector<quint16> xfOfCells;
    for (const Record &record : parts[1])
        if (record.id == 0x0203 || record.id == 0x0201)
            xfOfCells.push_back(u16(record.data, 4));
    // Cells 0 and 1 share the plain XF 21, the bold cell gets 22, and both "0.00" cells get 23
    // although the date cell with 24 lies between them.
    EXPECT_EQ(xfOfCells, (std::vector<quint16>{21, 21, 22, 23, 24, 23}));
}

TEST(WorkbookRecords, ColoursOutsideThePaletteTakeFreeEntries)
{
    TBifXLSWorkbook plain;
    // Red is already in the standard palette, so using it must not bring in a PALETTE record.
    cell(plain, 0, 0).ForeColor = 0x0000FF;
    EXPECT_TRUE(withId(substreamsOf(plain).at(0), 0x0092).empty());

    TBifXLSWorkbook coloured;
    TBifXLSRange &first = cell(coloured, 0, 0);
    first.FillPattern = 17, first.ForeColor = 0x123456;
    // This cell has no fill pattern, yet its foreground colour still claims a palette entry.
    cell(coloured, 1, 0).ForeColor = 0x654321;
    const Records globals = substreamsOf(coloured).at(0);
    const Records palette = withId(globals, 0x0092);
    ASSERT_EQ(palette.size(), 1u);
    // The record is a 2-byte count and 56 entries of 4 bytes. Entries start at colour index 8, so
    // index 24 is entry 16, which is where the next comparison reads.
    ASSERT_EQ(palette[0].data.size(), 226);
    EXPECT_EQ(u16(palette[0].data, 0), 56);
    // The first entry that is neither fixed nor used is index 24, the next 25.
    EXPECT_EQ(palette[0].data.mid(2 + 16 * 4, 8), hex("56341200 21436500"));
    const Records xfs = withId(globals, 0x00E0);
    // The low 7 bits of the word at 18 are the foreground index; the background above them is
    // masked off.
    EXPECT_EQ(u16(xfs.at(firstRangeXF).data, 18) & 0x7F, 24);
    EXPECT_EQ(u16(xfs.at(firstRangeXF + 1).data, 18) & 0x7F, 25);
}

TEST(WorkbookRecords, RowBlocksAreIndexedByTheirDbcells)
{
    TBifXLSWorkbook workbook;
    // A row block holds at most 32 rows, so 33 is the smallest number that needs a second block,
    // with a single row in it.
    for (int row = 0; row < 33; ++row)
        cell(workbook, 0, row, row);
    // The whole stream is kept because INDEX stores positions from its start, which are followed
    // directly below.
    const QByteArray stream = streamOf(workbook);
    const Records sheet = substreamsOf(stream).at(1);
    const QByteArray index = withId(sheet, 0x020B).at(0).data;
    ASSERT_EQ(index.size(), 16 + 2 * 4);
    // The rows are given as the first used one and the last used one plus 1, hence 0 and 33.
    EXPECT_EQ(u32(index, 4), 0u);
    EXPECT_EQ(u32(index, 8), 33u);
    const Records rows = withId(sheet, 0x0208);
    ASSERT_EQ(rows.size(), 33u);
    const struct {
        qsizetype firstRow;
        int rowCount;
    } blocks[] = {{rows[0].offset, 32}, {rows[32].offset, 1}};
    for (int b = 0; b < 2; ++b) {
        const qsizetype dbcellAt = u32(index, 16 + 4 * b);
        ASSERT_EQ(u16(stream, dbcellAt), 0x00D7) << "block " << b;
        // The data starts after the 4-byte header, whose second word is its length. It holds one
        // 4-byte distance and then one 2-byte offset per row.
        const QByteArray dbcell = stream.mid(dbcellAt + 4, u16(stream, dbcellAt + 2));
        ASSERT_EQ(dbcell.size(), 4 + 2 * blocks[b].rowCount);
        // The distance is counted backwards, from the DBCELL itself to the block's first ROW
        // record.
        EXPECT_EQ(qsizetype(u32(dbcell, 0)), dbcellAt - blocks[b].firstRow);
        // From the second ROW record to the first cell, then row to row:
        // each row holds one NUMBER record of 18 bytes.
        EXPECT_EQ(u16(dbcell, 4), 20 * (blocks[b].rowCount - 1));
        for (int k = 1; k < blocks[b].rowCount; ++k)
            EXPECT_EQ(u16(dbcell, 4 + 2 * k), 18);
    }
}

// The SST's records joined again, CONTINUE pieces without their option byte.
std::vector<QString> sharedStrings(const Records &globals)
{
    std::vector<QString> strings;
    QByteArray joined;
    // Offsets in the joined data where a record begins, the SST's own start at 0 included. They
    // tell where an option byte may have been put in.
    std::vector<qsizetype> continueStarts;
    for (const Record &record : globals)
        if (record.id == 0x00FC || (record.id == 0x003C && !joined.isEmpty()))
            continueStarts.push_back(joined.size()), joined += record.data;
    // The first 8 bytes are the two string counts, not text.
    qsizetype at = 8;
    while (at < joined.size()) {
        const quint16 count = u16(joined, at);
        EXPECT_EQ(joined.at(at + 2), 1);
        at += 3;
        QString text;
        while (text.size() < count) {
            // Only a piece that begins in the middle of a string repeats the option byte. A string
            // that starts with the piece has its normal 3-byte header there, already passed at
            // this point, so its text must not lose a byte.
            if (std::find(continueStarts.begin(), continueStarts.end(), at) != continueStarts.end() && !text.isEmpty()) {
                EXPECT_EQ(joined.at(at), 1) << "a continued string starts its piece with the option byte";
                ++at;
            }
            text += QChar(u16(joined, at));
            at += 2;
        }
        strings.push_back(text);
    }
    return strings;
}

TEST(WorkbookRecords, SharedStringsContinueAtTheRecordLimit)
{
    // A record holds 8224 bytes, and a string's header must stay with its first character. The
    // first string takes 8 + 3 + 2n bytes. With n = 4105 that is 8221, and the 3 bytes left fit a
    // header but no character, so "ab" moves on whole. With n = 4104 it is 8219, and the 5 left
    // take the header and "a". A text of 5000 stops after 4106 characters at 8223, since a
    // character is not split.
    const struct {
        const char *name;
        int firstLength;
        QString second;
        int sstLength;
        const char *continueData; // the start of the first CONTINUE record
    } cases[] = {
        {"a 5000-character text runs on with the option byte", 5000, QStringLiteral("b"), 8223, "01 7800 7800"},
        {"a string with 3 bytes left starts in a new record", 4105, QStringLiteral("ab"), 8221, "0200 01 6100 6200"},
        {"a string with 5 bytes left keeps its first character", 4104, QStringLiteral("abc"), 8224, "01 6200 6300"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBifXLSWorkbook workbook;
        const QString first(c.firstLength, QLatin1Char('x'));
        cell(workbook, 0, 0, first);
        cell(workbook, 0, 1, c.second);
        const Records globals = substreamsOf(workbook).at(0);
        const Records sst = withId(globals, 0x00FC);
        ASSERT_EQ(sst.size(), 1u);
        EXPECT_EQ(sst[0].data.size(), c.sstLength);
        EXPECT_EQ(sst[0].data.left(8), hex("02000000 02000000"));
        const Records continued = withId(globals, 0x003C);
        ASSERT_FALSE(continued.empty());
        // The CONTINUE must follow the SST at once, after its 4-byte header and data.
        EXPECT_EQ(continued[0].offset, sst[0].offset + 4 + c.sstLength);
        EXPECT_EQ(continued[0].data.left(int(hex(c.continueData).size())), hex(c.continueData));
        for (const Record &record : continued)
            EXPECT_LE(record.data.size(), 8224);
        // Reading the strings back proves that no character is lost or doubled at the cuts,
        // wherever they fall.
        EXPECT_EQ(sharedStrings(globals), (std::vector<QString>{first, c.second}));
    }
}

TEST(WorkbookRecords, ExtSstHasABucketForEveryEighthString)
{
    TBifXLSWorkbook workbook;
    // Taking i modulo 10 keeps every text at two characters, so the offsets are regular. It also
    // repeats texts: 17 cells with 10 different strings still need three buckets, so equal strings
    // each have their own entry.
    for (int i = 0; i < 17; ++i)
        cell(workbook, 0, i, QStringLiteral("s%1").arg(i % 10));
    const Records globals = substreamsOf(workbook).at(0);
    const Record sst = withId(globals, 0x00FC).at(0);
    const QByteArray ext = withId(globals, 0x00FF).at(0).data;
    ASSERT_EQ(ext.size(), 2 + 3 * 8);
    EXPECT_EQ(u16(ext, 0), 8);
    for (int b = 0; b < 3; ++b) {
        // Each string takes 3 bytes of header and 4 of text.
        const int inRecord = 4 + 8 + 7 * 8 * b;
        // A bucket gives its first string's place twice: as a position in the stream and as an
        // offset from the start of the SST record, header included. For the three buckets the
        // offsets are 12, 68 and 124.
        EXPECT_EQ(qsizetype(u32(ext, 2 + 8 * b)), sst.offset + inRecord);
        EXPECT_EQ(u16(ext, 6 + 8 * b), inRecord);
        EXPECT_EQ(u16(ext, 8 + 8 * b), 0);
    }
}

TEST(WorkbookRecords, ExtSstKeepsToOneRecordForManyStrings)
{
    TBifXLSWorkbook workbook;
    TBifXLSWorksheet &sheet = *workbook.AddSheet();
    for (int i = 0; i < 5000; ++i)
        sheet.AddRange(i % 10, i / 10, i % 10, i / 10)->SetValue(QStringLiteral("文本%1").arg(i));
    const Records globals = substreamsOf(workbook).at(0);
    const QByteArray ext = withId(globals, 0x00FF).at(0).data;
    const int perBucket = u16(ext, 0);
    EXPECT_GE(perBucket, 8);
    // At 8 strings a bucket, 5000 strings would need 625 buckets. To stay within 128, a bucket has
    // to take at least 40 strings.
    EXPECT_LE((ext.size() - 2) / 8, 128);
    // The division rounds up, so a last bucket that is only partly filled is counted as well.
    EXPECT_EQ((ext.size() - 2) / 8, (5000 + perBucket - 1) / perBucket);
    const std::vector<QString> strings = sharedStrings(globals);
    ASSERT_EQ(strings.size(), 5000u);
    EXPECT_EQ(strings[4999], QStringLiteral("文本4999"));
}

TEST(WorkbookRecords, LongRecordsContinue)
{
    // No data still gives one record of length 0, and exactly 8224 bytes must not be followed by
    // an empty CONTINUE. For 20000 the rest is 20000 - 2 * 8224 = 3552.
    const struct {
        qsizetype length;
        std::vector<std::pair<quint16, int>> pieces;
    } cases[] = {
        {0, {{0x007F, 0}}},
        {8224, {{0x007F, 8224}}},
        {20000, {{0x007F, 8224}, {0x003C, 8224}, {0x003C, 3552}}},
    };
    for (const auto &c : cases) {
        RC_BifWriters::ByteWriter stream;
        const QByteArray data(c.length, 'd');
        RC_BifWriters::WriteBiffRecord(stream, 0x007F, data.constData(), data.size());
        std::vector<std::pair<quint16, int>> pieces;
        QByteArray joined;
        for (const Record &record : recordsOf(stream.bytes()))
            pieces.emplace_back(record.id, int(record.data.size())), joined += record.data;
        EXPECT_EQ(pieces, c.pieces) << c.length;
        EXPECT_EQ(joined, data);
    }
}

TEST(WorkbookRecords, SavingTwiceWritesTheSameBytes)
{
    TBifXLSWorkbook workbook;
    // The colour and the format code both get numbers assigned for writing. A second save must
    // arrive at the same numbers, not take further palette entries or format indexes.
    cell(workbook, 0, 0, QStringLiteral("a")).ForeColor = 0x123456;
    cell(workbook, 1, 0, 1.5).NumberFormat = QStringLiteral("0.0");
    EXPECT_EQ(streamOf(workbook), streamOf(workbook));
}

TEST(WorkbookRecords, FailedSavesLeaveTheTargetAlone)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("目标.xls"));
    {
        // The inner scope closes the file before the saves, so its content is on disk and no
        // handle is held on the target.
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    const struct {
        const char *name;
        Build build;
    } tooLarge[] = {
        {"a row past 65535", [](TBifXLSWorkbook &w) { cell(w, 0, 65536); }},
        {"a column past 255", [](TBifXLSWorkbook &w) { w.AddSheet()->Col(256); }},
        {"a negative row", [](TBifXLSWorkbook &w) { w.AddSheet()->Row(-2); }},
    };
    for (const auto &c : tooLarge) {
        SCOPED_TRACE(c.name);
        TBifXLSWorkbook workbook;
        // Building is outside the expected throw: going past a limit is accepted in memory and
        // reported only by SaveAs. A column or row object is enough to cause it, even without a
        // cell.
        c.build(workbook);
        EXPECT_THROW(workbook.SaveAs(target), db::Error);
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
    }
    TBifXLSWorkbook fits;
    // The last column and row that the format allows, to show that the limits themselves are still
    // accepted.
    cell(fits, 255, 65535, 1);
    EXPECT_NO_THROW(fits.SaveAs(target));
    EXPECT_THROW(fits.SaveAs(folder.filePath(QStringLiteral("无此目录/a.xls"))), db::Error);
    // Neither the refused saves nor the good one may leave another file beside the target.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("目标.xls")});
}

} // namespace
