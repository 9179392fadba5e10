// The workbook model: sheet names, cut names, range placement with its
// replacement of overlapped ranges, value kinds, and size conversions.
#include "workbook/RC_BifExcel.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small workbooks in memory and checks the state of the model directly, without writing a
// file. Rectangles are given as left, top, right, bottom, zero-based and with both ends included.
// Placement tests compare the sheet's ranges as a plain list of such rectangles, so the order of
// the ranges counts as much as which of them survive. The other tests cover names, the used
// rectangle, value kinds, borders, images and the conversion between pixels and stored sizes,
// mostly through tables whose rows each start from fresh objects.
struct Cell {
    qint32 left, top, right, bottom;
    bool operator==(const Cell &) const = default;
};

// Keeps the order of GetRange, on which the expected lists of the placement tests depend.
std::vector<Cell> rangesOf(const TBifXLSWorksheet &sheet)
{
    std::vector<Cell> cells;
    for (int i = 0; i < sheet.RangeCount(); ++i) {
        const TBifXLSRange &range = *sheet.GetRange(i);
        cells.push_back({range.Left, range.Top, range.Right, range.Bottom});
    }
    return cells;
}

TEST(WorkbookModel, NewWorkbookAndDefaultSheetNames)
{
    TBifXLSWorkbook workbook;
    EXPECT_EQ(workbook.Author, QStringLiteral("Biffer"));
    EXPECT_EQ(workbook.SheetCount(), 0);
    EXPECT_EQ(workbook.AddSheet()->Name, QStringLiteral("Sheet1"));
    EXPECT_EQ(workbook.AddSheet()->Name, QStringLiteral("Sheet2"));
    // Indexes count from zero while the default names count from one, so Sheet2 has index 1.
    EXPECT_EQ(workbook.GetSheet(1)->SheetIndex(), 1);

    TBifXLSWorkbook renamed;
    // The second sheet would be called Sheet2, but that name is taken even in other letter case,
    // so the next free number is used.
    renamed.AddSheet()->SetName(QStringLiteral("SHEET2"));
    EXPECT_EQ(renamed.AddSheet()->Name, QStringLiteral("Sheet3"));
    // Two sheets have indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(renamed.GetSheet(2), std::out_of_range);
}

TEST(WorkbookModel, NamesAndAuthorAreCutByGbkBytesThenTrimmed)
{
    const struct {
        QString text;
        // In GBK an ASCII letter takes one byte and a Chinese character two. Twenty Chinese
        // characters are 40 bytes, so the author keeps them all while the sheet name below keeps
        // 15, which is 30 bytes.
        QString author; // at most 66 bytes
        QString sheet; // at most 31 bytes
    } cases[] = {
        {QString(70, QLatin1Char('a')), QString(66, QLatin1Char('a')), QString(31, QLatin1Char('a'))},
        {QStringLiteral("  工资表\t"), QStringLiteral("工资表"), QStringLiteral("工资表")},
        // 20 characters of 2 bytes: the 16th would straddle byte 31.
        {QString(20, QChar(0x5DE5)), QString(20, QChar(0x5DE5)), QString(15, QChar(0x5DE5))},
        // Blanks that end up at the cut are trimmed after cutting.
        {QString(30, QLatin1Char('b')) + QStringLiteral("  c"), QString(30, QLatin1Char('b')) + QStringLiteral("  c"),
         QString(30, QLatin1Char('b'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TBifXLSWorkbook workbook;
        workbook.SetAuthor(c.text);
        EXPECT_EQ(workbook.Author, c.author);
        TBifXLSWorksheet *sheet = workbook.AddSheet();
        sheet->SetName(c.text);
        EXPECT_EQ(sheet->Name, c.sheet);
    }
}

TEST(WorkbookModel, AddingTheSameRectangleReturnsTheSameRange)
{
    TBifXLSWorkbook workbook;
    TBifXLSWorksheet &sheet = *workbook.AddSheet();
    TBifXLSRange *first = sheet.AddRange(2, 5, 2, 5);
    first->SetValue(QStringLiteral("x"));
    first->HAlign = 3;
    // An identical rectangle is looked up instead of replaced, so the value and the alignment set
    // through the first pointer are still there.
    TBifXLSRange *second = sheet.AddRange(2, 5, 2, 5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Value.toString(), QStringLiteral("x"));
    EXPECT_EQ(second->HAlign, 3);
    EXPECT_EQ(sheet.RangeCount(), 1);
}

TEST(WorkbookModel, AddRangeReplacesOverlappedRangesOnly)
{
    // In these rows an existing range goes when it covers the added one or is covered by it.
    // Ranges that merely cross both stay: columns 1 to 3 of rows 1 to 3 and columns 0 to 4 of row
    // 2 share three cells, yet neither contains the other.
    const struct {
        const char *name;
        std::vector<Cell> before;
        Cell added;
        // In the sheet's order: by top row, and within one top row in the order of adding, not by
        // column. That is why {4, 3, 4, 3} comes before the wider {0, 3, 2, 3}.
        std::vector<Cell> after;
        // The number of rows of the tallest range left. Rows 0 to 4 make 5; once that range is
        // replaced by a single cell, the value must fall to 1 rather than stay at the old maximum.
        qint32 tallest;
    } cases[] = {
        {"a wider cell replaces the cells it covers",
         {{0, 3, 0, 3}, {1, 3, 1, 3}, {4, 3, 4, 3}},
         {0, 3, 2, 3},
         {{4, 3, 4, 3}, {0, 3, 2, 3}},
         1},
        {"crossing rectangles both stay",
         {{1, 1, 3, 3}},
         {0, 2, 4, 2},
         {{1, 1, 3, 3}, {0, 2, 4, 2}},
         3},
        {"removing the tallest range recomputes the height",
         {{0, 0, 0, 4}, {1, 2, 1, 2}},
         {0, 1, 0, 1},
         {{0, 1, 0, 1}, {1, 2, 1, 2}},
         1},
        {"a range goes after the ranges of the same top",
         {{5, 1, 5, 1}, {3, 2, 3, 2}},
         {0, 1, 0, 1},
         {{5, 1, 5, 1}, {0, 1, 0, 1}, {3, 2, 3, 2}},
         1},
        {"cells added left to right in the last row, then a range over two of them",
         {{0, 5, 0, 5}, {1, 5, 1, 5}, {2, 5, 2, 5}},
         {1, 5, 2, 5},
         {{0, 5, 0, 5}, {1, 5, 2, 5}},
         1},
        {"a block replaces a cell inside it",
         {{2, 2, 2, 2}, {9, 2, 9, 2}},
         {1, 1, 3, 3},
         {{1, 1, 3, 3}, {9, 2, 9, 2}},
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBifXLSWorkbook workbook;
        TBifXLSWorksheet &sheet = *workbook.AddSheet();
        for (const Cell &cell : c.before)
            sheet.AddRange(cell.left, cell.top, cell.right, cell.bottom);
        sheet.AddRange(c.added.left, c.added.top, c.added.right, c.added.bottom);
        EXPECT_EQ(rangesOf(sheet), c.after);
        EXPECT_EQ(sheet.TallestRange, c.tallest);
    }
}

// The place of a replaced range is used again: what comes there is a new
// range, with nothing of the one that stood there before.
TEST(WorkbookModel, ARangeInTheRoomOfAReplacedOneStartsEmpty)
{
    TBifXLSWorkbook workbook;
    TBifXLSWorksheet &sheet = *workbook.AddSheet();
    TBifXLSRange *replaced = sheet.AddRange(0, 0, 0, 0);
    replaced->SetValue(QStringLiteral("旧值"));
    replaced->HAlign = 3;
    replaced->Font.Bold = true;
    // This covers the first cell and replaces its range, so the pointer taken above must not be
    // used from here on.
    sheet.AddRange(0, 0, 1, 0)->SetValue(2.5);
    const TBifXLSRange *fresh = sheet.AddRange(4, 2, 4, 2);
    EXPECT_EQ(rangesOf(sheet), (std::vector<Cell>{{0, 0, 1, 0}, {4, 2, 4, 2}}));
    EXPECT_EQ(fresh->Text(), QString());
    EXPECT_EQ(fresh->HAlign, 0);
    EXPECT_FALSE(fresh->Font.Bold);
    EXPECT_EQ(fresh->Sheet, &sheet);
    // Filling the freed place must not disturb the range that did the replacing.
    EXPECT_EQ(sheet.GetRange(0)->Value.toDouble(), 2.5);
}

TEST(WorkbookModel, UsedRectangleGrowsWithRangesRowsAndColumns)
{
    TBifXLSWorkbook workbook;
    TBifXLSWorksheet &sheet = *workbook.AddSheet();
    // Asking for a column creates it and widens the used rectangle in that direction only; the
    // rows stay at -1, the mark for none yet.
    sheet.Col(3);
    EXPECT_EQ(sheet.FirstCol, 3);
    EXPECT_EQ(sheet.LastCol, 3);
    EXPECT_EQ(sheet.FirstRow, -1);
    EXPECT_EQ(sheet.LastRow, -1);
    EXPECT_EQ(sheet.Col(3), sheet.FindCol(3));
    EXPECT_EQ(sheet.ColCount(), 1);
    // Columns 1 to 2 move FirstCol from 3 down to 1 and leave LastCol at 3. Rows 4 to 6 set both
    // row limits, and Row(9) then moves the last one to 9.
    sheet.AddRange(1, 4, 2, 6);
    sheet.Row(9);
    EXPECT_EQ(sheet.FirstCol, 1);
    EXPECT_EQ(sheet.LastCol, 3);
    EXPECT_EQ(sheet.FirstRow, 4);
    EXPECT_EQ(sheet.LastRow, 9);
    // Row 5 lies inside the range, but a range creates no row objects, and FindRow looks without
    // creating.
    EXPECT_EQ(sheet.FindRow(5), nullptr);
}

TEST(WorkbookModel, ValuesAndTheirKinds)
{
    // Dates and booleans count as text in a fixed form, null is empty text, and a CR LF pair
    // becomes a single LF. The text column is compared for text kinds alone.
    const struct {
        db::Value value;
        TBifValueKind kind;
        QString text;
    } cases[] = {
        {QStringLiteral("a\r\nb"), TBifValueKind::Text, QStringLiteral("a\nb")},
        {5, TBifValueKind::Number, QString()},
        {qint64(1) << 40, TBifValueKind::Number, QString()},
        {2.5, TBifValueKind::Number, QString()},
        {QDate(2024, 3, 9), TBifValueKind::Text, QStringLiteral("2024-03-09")},
        {true, TBifValueKind::Text, QStringLiteral("True")},
        {db::Value(), TBifValueKind::Text, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.typeName() ? c.value.typeName() : "null");
        // A range can stand without a sheet as long as just its value is used.
        TBifXLSRange range(nullptr, 0, 0, 0, 0);
        range.SetValue(c.value);
        EXPECT_EQ(range.ValueKind(), c.kind);
        if (c.kind == TBifValueKind::Text) {
            EXPECT_EQ(range.Text(), c.text);
        }
    }
}

TEST(WorkbookModel, BordersIgnoreTheTopBitOfTheItemNumber)
{
    TBifXLSBorders borders;
    // 0x83 without its top bit is 3, so both numbers reach the same border, and item 2 stays
    // untouched.
    borders.GetItem(0x83).LineStyle = 3;
    EXPECT_EQ(borders.GetItem(3).LineStyle, 3);
    EXPECT_FALSE(borders.GetItem(2).Present());
}

TEST(WorkbookModel, MulDivRoundsHalvesAwayFromZero)
{
    // 3 * 1 / 2 is 1.5 and gives 2, and -1.5 gives -2. A zero denominator gives -1, and so does a
    // result beyond 32 bits: 0x40000000 * 8 is 2 to the power of 33.
    const struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {96, 285, 1440, 19}, {20, 1440, 96, 300}, {3, 1, 2, 2}, {-3, 1, 2, -2},
        {5, 1, 3, 2},        {4, 1, 3, 1},        {1, 1, 0, -1}, {0x40000000, 8, 1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RC_BifExcel::MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(WorkbookModel, PixelSizesFollowTheScreen)
{
    const int perInch = RC_BifExcel::ScreenPixelsPerInch();
    TBifXLSRow row(0);
    EXPECT_EQ(row.GetPixelHeight(), RC_BifExcel::DefaultRowPixels());
    row.SetPixelHeight(20);
    // Heights are kept in 1/1440 inch. At 96 pixels per inch, 20 pixels are 20 * 1440 / 96 = 300;
    // on other screens the formula alone can be checked, which is why the fixed numbers below are
    // conditional.
    EXPECT_EQ(row.Height, RC_BifExcel::MulDiv(20, 1440, perInch));
    if (perInch == 96) {
        EXPECT_EQ(row.Height, 300);
        EXPECT_EQ(RC_BifExcel::DefaultRowPixels(), 19);
    }
    TBifXLSCol col(0);
    EXPECT_EQ(col.GetPixelWidth(), RC_BifExcel::DefaultColPixels());
    col.SetPixelWidth(100);
    // Widths are kept in 1/256 of a character's width, so the result depends on the measured font.
    EXPECT_EQ(col.Width, RC_BifExcel::MulDiv(100, 256, RC_BifExcel::ArialCharWidth()));
    EXPECT_GT(RC_BifExcel::ArialCharWidth(), 1);
}

TEST(WorkbookModel, ImagesKeepTheirCornersAndPicture)
{
    TBifXLSWorkbook workbook;
    TBifXLSWorksheet &sheet = *workbook.AddSheet();
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    sheet.AddImage(2, 7, 4, 8, picture, true);
    // Painting the caller's picture afterwards must not reach the one in the sheet, which has to
    // stay red.
    picture.fill(Qt::blue);
    ASSERT_EQ(sheet.Images.Count(), 1);
    const TBifImage &image = *sheet.Images.GetImage(0);
    // The corners were passed as column, row, column, row, so 2 and 7 are the first corner and 4
    // and 8 the second.
    EXPECT_EQ(image.Col1, 2);
    EXPECT_EQ(image.Row2, 8);
    EXPECT_TRUE(image.OwnsPicture);
    EXPECT_EQ(image.Picture.pixelColor(0, 0), QColor(Qt::red)); // its own copy
    EXPECT_EQ(image.BorderColor, 0xFFFFFF);
    sheet.Images.Clear();
    EXPECT_EQ(sheet.Images.Count(), 0);
}

} // namespace
