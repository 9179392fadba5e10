// The font, number-format and cell-format (XF) tables of one save, and the
// per-range entries that tie each range to them.
//
// Promises:
// - Equal fonts, equal format codes (ignoring case) and equal XFs are
//   written once; every range refers to the first equal entry.
// - Colours are looked up in the palette in the order the file's readers
//   see them: the fonts in table order, then the ranges' XFs in range
//   order (diagonals, left, right, top, bottom, fill colours).
#pragma once

#include "workbook/RC_BifBIFF8Palette.h"
#include "workbook/RC_BifExcel.h"
#include "workbook/RC_BifWriters.h"

#include <QHash>

#include <array>
#include <vector>

namespace RC_BifBIFF8 {

// What the writer knows of one range of the workbook (sheets in order,
// ranges in list order).
struct TBifRangeInfo {
    int XF = 15;
    int String = -1; // its number in the shared string table; -1: none
    bool Number = false; // the value is written as a number
    bool Merged = false; // it spans more than one cell
};

struct TBifNumberFormat {
    int index;
    QString code;
};

class TBifCellFormats {
public:
    TBifCellFormats();

    // Takes the workbook's ranges one by one, in order, with their entries,
    // and enters their fonts and number formats. Writing a large sheet is
    // bound by reading its ranges, so the writer's one pass over them does
    // this.
    void AddRange(const TBifXLSRange &range, TBifRangeInfo &info);
    // Then fills in XF of every entry (rangeInfo holds the entries given
    // to AddRange, in the same order).
    void FinishXFs(TBifPalette &palette, std::vector<TBifRangeInfo> &rangeInfo);

    void WriteFonts(RC_BifWriters::ByteWriter &stream) const;
    void WriteFormats(RC_BifWriters::ByteWriter &stream) const;
    // The 15 style XFs, then the table's XFs from index 15 on.
    void WriteXFs(RC_BifWriters::ByteWriter &stream) const;
    void WriteStyles(RC_BifWriters::ByteWriter &stream) const;

private:
    using XFBytes = std::array<char, 20>; // the data of an XF record

    // The same font, number format and XF, whatever else differs.
    static bool sameLook(const TBifXLSRange &a, const TBifXLSRange &b);
    int fontIndex(const TBifFont &font);
    int formatIndex(const QString &code);
    // A range whose look differs from the range before it, with the
    // indexes of its font and number format.
    struct OwnLook {
        const TBifXLSRange *range;
        int font, format;
    };

    XFBytes cellXF(const OwnLook &look, TBifPalette &palette) const;
    int xfIndex(const XFBytes &xf);

    // The last range added, and the ranges that need an XF of their own.
    const TBifXLSRange *previous = nullptr;
    std::vector<OwnLook> ownLooks;
    std::vector<TBifFont> fonts;
    size_t lastFont = 0; // ranges in a row mostly share one font
    std::vector<int> fontColors; // palette index per font
    std::vector<TBifNumberFormat> formats;
    std::vector<XFBytes> xfs;
    QHash<QByteArray, int> xfPositions;
};

} // namespace RC_BifBIFF8
