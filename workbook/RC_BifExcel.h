// The in-memory workbook that exports fill before they save it as an Excel
// 8.0 (.xls) file: worksheets with rows, columns, cell ranges and their
// formatting, pictures and page setup. Cells hold constants only.
//
// Promises:
// - The workbook owns its sheets, a sheet its ranges, rows, columns, page
//   setup and pictures; pointers handed out stay valid until their owner
//   removes them (AddRange frees the ranges it replaces, and their places
//   go to later ranges) or is destroyed.
// - A sheet's ranges stay sorted by Top, and none overlaps another as
//   AddRange defines overlap; every range or cell added and every row and
//   column touched lies inside the sheet's used rectangle.
// - AddCell(c, r, v) makes what AddRange(c, r, c, r)->SetValue(v) makes,
//   with v as the file holds it (see RC_BifCells.h); the file written is
//   the same byte for byte.
// - Names and the author are cut by GBK bytes, never inside a character.
// - Pixel conversions use the screen (a QGuiApplication must exist).
// - Indexes outside a list throw std::out_of_range.
#pragma once

#include "platform/db/Value.h"
#include "workbook/RC_BifCells.h"
#include "workbook/RC_BifRangeBlocks.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class TBifXLSWorkbook;
class TBifXLSWorksheet;

// Unit conversions between the file's units and screen pixels.
namespace RC_BifExcel {

// The screen's horizontal logical resolution.
int ScreenPixelsPerInch();
// Average character width of "Arial" 10 on the screen, plus 1, in pixels:
// the unit of column widths (1/256 of it) in pixels.
int ArialCharWidth();
// number * numerator / denominator with the product in 64 bits and the
// quotient rounded half away from zero; -1 for a zero denominator or a
// result outside 32 bits.
int MulDiv(int number, int numerator, int denominator);
// Pixel sizes of a column and a row that have no object of their own.
int DefaultColPixels();
int DefaultRowPixels();

} // namespace RC_BifExcel

// A row with an explicit height.
class TBifXLSRow {
public:
    explicit TBifXLSRow(qint32 index) : Index(index) {}

    qint32 Index;
    qint32 Height = 285; // twips

    int GetPixelHeight() const;
    void SetPixelHeight(int pixels);
};

// A column with an explicit width.
class TBifXLSCol {
public:
    explicit TBifXLSCol(qint32 index) : Index(index) {}

    qint32 Index;
    qint32 Width = 2304; // 1/256 of ArialCharWidth: 9 characters

    int GetPixelWidth() const;
    void SetPixelWidth(int pixels);
};

// One side of a cell's frame; absent while LineStyle is 0. LineStyle is the
// file's line-style code (1 thin, 2 medium, 3 dashed, ... 13 slanted
// dash-dot). Weight is kept for callers; the file has no field for it.
struct TBifXLSBorder {
    qint32 Color = 0; // RGB, red in the low byte
    quint8 LineStyle = 0;
    quint8 Weight = 0;

    bool Present() const { return LineStyle != 0; }
};

// The six frame lines of a range: 0 diagonal down (top left to bottom
// right), 1 diagonal up, 2 bottom, 3 left, 4 right, 5 top.
class TBifXLSBorders {
public:
    std::array<TBifXLSBorder, 6> Items;

    // The top bit of n is ignored.
    TBifXLSBorder &GetItem(quint8 n) { return Items.at(n & 0x7F); }
    const TBifXLSBorder &GetItem(quint8 n) const { return Items.at(n & 0x7F); }
};

// The font of a range, with the attributes the file's font table compares.
struct TBifFont {
    // A colour with the top bit set names a system colour by its element
    // number in the low bits; 0x80000008 is the window-text colour.
    static constexpr quint32 WindowTextColor = 0x80000008u;
    static constexpr quint8 DefaultCharset = 1;

    // The name comes last so that comparisons fail fast on the rest.
    quint32 Color = 0;
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    quint8 Charset = DefaultCharset;
    quint8 PitchAndFamily = 0;
    QString Name = QStringLiteral("Arial");

    bool operator==(const TBifFont &) const = default;
};

enum class TBifValueKind { Number, Text };

// How ranges and compact cells take and write values.
namespace RC_BifExcel {

// The text with every CR LF pair turned into LF, as texts are stored.
QString StoredText(const QString &text);
// Numbers are integers and floating-point values; every other value, null
// included, is text.
TBifValueKind ValueKindOf(const db::Value &value);
// The text of a text value: strings as they are, Booleans as "True" and
// "False", dates and times in the program's text forms, null as empty.
QString TextOf(const db::Value &value);
// The double a number value is written as.
double NumberOf(const db::Value &value);

} // namespace RC_BifExcel

// One cell or a merged block of cells: its value, font and format belong to
// the top-left cell and every cell of the block gets the format.
//
// A range fills three cache lines of its own, and the members are ordered
// for the passes over a large sheet: the place and the value in the first
// line (placing, writing the cells), the texts in the second (destroying
// reads these two), the frame and fill colours in the third.
class alignas(64) TBifXLSRange {
public:
    TBifXLSRange(TBifXLSWorksheet *sheet, qint32 left, qint32 top, qint32 right, qint32 bottom);

    TBifXLSWorksheet *Sheet;
    qint32 Left, Top, Right, Bottom; // inclusive
    db::Value Value;
    quint8 HAlign = 0; // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify, 6 centre across
    quint8 VAlign = 2; // 0 top, 1 centre, 2 bottom, 3 justify
    quint8 WrapText = 0; // 1: the text wraps
    quint8 Rotation = 0;
    quint8 FillPattern = 0; // 0 none, 17 solid
    QString NumberFormat; // empty: General
    TBifFont Font;
    TBifXLSBorders Borders;
    qint32 ForeColor = 0, BackColor = 0;

    // Texts are stored with every CR LF pair turned into LF; other values as
    // they come.
    void SetValue(const db::Value &value);
    // RC_BifExcel::ValueKindOf and TextOf of the stored value.
    TBifValueKind ValueKind() const;
    QString Text() const;
    bool IsMerged() const { return Right > Left || Bottom > Top; }
};

// A picture anchored to cells: columns in 1/1024 of a column's width, rows
// in 1/256 of a row's height. With a positive ScaleX (ScaleY) the right
// (bottom) corner follows from the picture's size instead.
class TBifImage {
public:
    qint32 Col1 = 0, Dx1 = 0, Row1 = 0, Dy1 = 0;
    qint32 Col2 = 0, Dx2 = 0, Row2 = 0, Dy2 = 0;
    // QImage shares its pixels on copy: a picture that is not the image's
    // own copy keeps the caller's pixels, an own copy has pixels of its own.
    QImage Picture;
    bool OwnsPicture = false;
    qint32 BorderColor = 0xFFFFFF;
    quint8 BorderStyle = 0, BorderWeight = 0;
    qint32 ScaleX = 0, ScaleY = 0; // percent
};

class TBifImages {
public:
    int Count() const { return int(items.size()); }
    TBifImage *GetImage(int n) const { return items.at(size_t(n)).get(); }
    TBifImage *Add();
    void Clear() { items.clear(); }

private:
    std::vector<std::unique_ptr<TBifImage>> items;
};

// Printing options of a sheet; margins in inches.
struct TBifXLSPageSetup {
    bool BlackAndWhite = false;
    QString CenterFooter, CenterHeader;
    bool CenterHorizontally = false, CenterVertically = false;
    bool Draft = false;
    qint32 FirstPageNumber = 1;
    qint32 FitHeight = 1, FitWidth = 1;
    QString LeftFooter, LeftHeader;
    quint8 OverThenDown = 0; // 1: across, then down
    bool Landscape = false;
    quint8 PaperSize = 9; // Windows paper code, 9 = A4
    bool PrintGridlines = false, PrintHeadings = false, PrintNotes = false;
    QString RightFooter, RightHeader;
    double LeftMargin = 2.0, RightMargin = 2.0;
    double TopMargin = 2.5, BottomMargin = 2.5;
    double FooterMargin = 0.0, HeaderMargin = 0.0;
    qint32 Scale = 100;
    qint32 Copies = 0;
};

class TBifXLSWorksheet {
public:
    // Named "Sheet" and the lowest number from the workbook's sheet count + 1
    // that no sheet of the workbook has (ignoring case).
    explicit TBifXLSWorksheet(TBifXLSWorkbook *workbook);
    TBifXLSWorksheet(const TBifXLSWorksheet &) = delete;
    TBifXLSWorksheet &operator=(const TBifXLSWorksheet &) = delete;

    TBifXLSWorkbook *Workbook;
    QString Name;
    TBifXLSPageSetup PageSetup;
    TBifImages Images;
    // The used rectangle; -1 while nothing was met.
    qint32 FirstCol = -1, FirstRow = -1, LastCol = -1, LastRow = -1;
    // The largest number of rows any range added so far spans.
    qint32 TallestRange = 0;

    // At most 31 GBK bytes, blanks and control characters trimmed.
    void SetName(const QString &text);
    int SheetIndex() const;

    // Get or create; creating widens the used rectangle.
    TBifXLSCol *Col(qint32 index);
    TBifXLSRow *Row(qint32 index);
    TBifXLSCol *FindCol(qint32 index) const;
    TBifXLSRow *FindRow(qint32 index) const;
    int ColCount() const { return int(cols.size()); }
    TBifXLSCol *GetCol(int n) const { return cols.at(size_t(n)).get(); }

    int RangeCount() const
    {
        placeCells();
        return int(ranges.size());
    }
    TBifXLSRange *GetRange(int n) const
    {
        placeCells();
        return ranges.at(size_t(n));
    }
    // The range of exactly this rectangle when there is one; otherwise a new
    // range, after the ranges it overlaps have been freed.
    TBifXLSRange *AddRange(qint32 left, qint32 top, qint32 right, qint32 bottom);
    // A cell of the default look holding the value. While cells come in
    // reading order (each right of the one before or in a lower row, and
    // after every range), they are kept compact; they become ranges as soon
    // as a range is added or the ranges are looked at.
    void AddCell(qint32 column, qint32 row, const db::Value &value);

    // For the writer, which reads the compact cells as they are: the ranges
    // placed so far, and the compact cells, which follow all of them.
    const std::vector<TBifXLSRange *> &PlacedRanges() const { return ranges; }
    const TBifCells &CompactCells() const { return cells; }

    void AddImage(qint32 col1, qint32 row1, qint32 col2, qint32 row2, const QImage &picture, bool ownsCopy);

    std::vector<qint32> PageBreaks; // rows of horizontal page breaks
    int PageBreakCount() const { return int(PageBreaks.size()); }
    qint32 GetPageBreak(int n) const { return PageBreaks.at(size_t(n)); }

private:
    // Inline, as the cell path calls them a million times: a library's own
    // calls to its exported functions are not inlined otherwise.
    inline void widen(qint32 left, qint32 top, qint32 right, qint32 bottom);
    size_t firstRangeReaching(qint32 top) const;
    bool followsLastRow(qint32 left, qint32 top, qint32 right, qint32 bottom) const;
    void recomputeTallestRange();
    inline bool cellFollows(qint32 column, qint32 row) const;
    // Only a sheet that was given a cell has compact cells, and that sheet
    // is no const object: placing them from the const accessors is sound.
    void placeCells() const
    {
        if (!cells.empty())
            const_cast<TBifXLSWorksheet *>(this)->placeCellsAsRanges();
    }
    void placeCellsAsRanges();

    TBifRangeBlocks rangeStore;
    std::vector<TBifXLSRange *> ranges; // in list order, held by rangeStore
    TBifCells cells; // after all ranges, in reading order
    // No range whose Top is lastRow.top has a column right of lastRow.right.
    struct {
        bool known = false;
        qint32 top = 0, right = 0;
    } lastRow;
    // Rows and columns in creation order, with an index by number so that
    // a lookup per exported row stays cheap.
    std::vector<std::unique_ptr<TBifXLSCol>> cols;
    std::vector<std::unique_ptr<TBifXLSRow>> rows;
    std::unordered_map<qint32, TBifXLSCol *> colByIndex;
    std::unordered_map<qint32, TBifXLSRow *> rowByIndex;
};

// Saving hands the workbook to a writer; the base writer writes nothing.
class TBifCustomWriter {
public:
    virtual ~TBifCustomWriter() = default;
    virtual void Save(const TBifXLSWorkbook &workbook, const QString &fileName);
};

class TBifXLSWorkbook {
public:
    TBifXLSWorkbook();
    TBifXLSWorkbook(const TBifXLSWorkbook &) = delete;
    TBifXLSWorkbook &operator=(const TBifXLSWorkbook &) = delete;

    QString Author;
    // At most 66 GBK bytes, blanks and control characters trimmed.
    void SetAuthor(const QString &text);

    TBifXLSWorksheet *AddSheet();
    int SheetCount() const { return int(sheets.size()); }
    TBifXLSWorksheet *GetSheet(int i) const { return sheets.at(size_t(i)).get(); }
    void ClearSheets() { sheets.clear(); }

    // Writes the whole workbook as an Excel 8.0 file; errors (db::Error)
    // reach the caller and leave an existing file of that name unchanged.
    void SaveAs(const QString &fileName) const;

private:
    std::vector<std::unique_ptr<TBifXLSWorksheet>> sheets;
};
