// The font, number-format and cell-format tables of one save.
#include "workbook/RC_BifBIFF8Formats.h"

#include <QtEndian>

#include <algorithm>

namespace RC_BifBIFF8 {

using RC_BifWriters::ByteWriter;

namespace {

// Collects the fonts, number formats and cell formats of one save and writes them as BIFF records.
// AddRange runs once per range, in order, and numbers its font and number format; FinishXFs then
// looks up the colours and turns each differing look into a numbered XF. Colours wait for that
// second step because the fonts must claim palette entries before the ranges do. WriteFonts needs
// the colours FinishXFs found, so writing comes last. Numbers handed out follow from table
// positions, so the tables may only grow at the end.
constexpr quint16 fontRecord = 0x0031;
constexpr quint16 formatRecord = 0x041E;
constexpr quint16 xfRecord = 0x00E0;

// The currency letter of these codes was written for a Cyrillic code page,
// where it is U+0440; it stays that letter here.
const TBifNumberFormat builtInFormats[] = {
    {5, QStringLiteral(uR"(#,##0"р.";\-#,##0"р.")")},
    {6, QStringLiteral(uR"(#,##0"р.";[Red]\-#,##0"р.")")},
    {7, QStringLiteral(uR"(#,##0.00"р.";\-#,##0.00"р.")")},
    {8, QStringLiteral(uR"(#,##0.00"р.";[Red]\-#,##0.00"р.")")},
    {42, QStringLiteral(uR"(_-* #,##0"р."_-;\-* #,##0"р."_-;_-* "-""р."_-;_-@_-)")},
    {41, QStringLiteral(uR"(_-* #,##0_р_._-;\-* #,##0_р_._-;_-* "-"_р_._-;_-@_-)")},
    {44, QStringLiteral(uR"(_-* #,##0.00"р."_-;\-* #,##0.00"р."_-;_-* "-"??"р."_-;_-@_-)")},
    {43, QStringLiteral(uR"(_-* #,##0.00_р_._-;\-* #,##0.00_р_._-;_-* "-"??_р_._-;_-@_-)")},
};

// XF records 0 to 14, headers included: the styles the file's readers expect.
constexpr char styleXFs[] =
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  01 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  01 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"
    "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20";

// The data of XFs 15 to 20: the default cell format, then the cells of the
// built-in styles (formats 44, 42, 9, 43 and 41).
constexpr const char *fixedXFs[] = {
    "00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20",
    "01 00 2C 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20",
    "01 00 2A 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20",
    "01 00 09 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20",
    "01 00 2B 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20",
    "01 00 29 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20"};

// Currency, Currency [0], Normal, Percent, Comma, Comma [0], headers included.
constexpr char styles[] = "93 02 04 00  10 80 04 FF"
                          "93 02 04 00  11 80 07 FF"
                          "93 02 04 00  00 80 00 FF"
                          "93 02 04 00  12 80 05 FF"
                          "93 02 04 00  13 80 03 FF"
                          "93 02 04 00  14 80 06 FF";

} // namespace

TBifCellFormats::TBifCellFormats()
    : fonts(4, TBifFont{.Color = TBifFont::WindowTextColor}),
      formats(std::begin(builtInFormats), std::end(builtInFormats))
{
    // Going through xfIndex in table order gives these six the numbers 15 to 20 before a range is
    // seen. Each string has to yield exactly 20 bytes, the size of XFBytes, since the copy takes
    // its length from the string.
    for (const char *hex : fixedXFs) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        XFBytes xf;
        std::copy(bytes.begin(), bytes.end(), xf.begin());
        xfIndex(xf);
    }
}

// Keeps the address of the range, not a copy, in `previous` and ownLooks, so the ranges must stay
// alive and in place until FinishXFs has run. An empty number format becomes format 0 without a
// search.
void TBifCellFormats::AddRange(const TBifXLSRange &range, TBifRangeInfo &info)
{
    // A range that looks like the one before it gets that one's XF: its
    // lookups would find what the previous range's found, and its colours
    // are in the palette already. It keeps the XF -1 until the XFs are
    // known.
    if (previous && sameLook(range, *previous))
        info.XF = -1;
    else
        ownLooks.push_back(
            {&range, fontIndex(range.Font), range.NumberFormat.isEmpty() ? 0 : formatIndex(range.NumberFormat)});
    previous = &range;
}

void TBifCellFormats::FinishXFs(TBifPalette &palette, std::vector<TBifRangeInfo> &rangeInfo)
{
    // Filled in step with `fonts`, so that WriteFonts can pair fontColors[i] with fonts[i].
    for (const TBifFont &font : fonts)
        fontColors.push_back(palette.PaletteIndex(font.Color));
    auto own = ownLooks.begin();
    for (size_t i = 0; i < rangeInfo.size(); ++i) {
        TBifRangeInfo &info = rangeInfo[i];
        // Entries are resolved front to back, so the one before is final when a -1 copies it:
        // looks A, A, B arrive as own, -1, own and may become 21, 21, 22. The first entry is never
        // -1, because AddRange had no previous range to compare it with, so i - 1 stays in bounds.
        // `own` advances only for entries that AddRange put into ownLooks, which keeps the two
        // lists in step.
        info.XF = info.XF == -1 ? rangeInfo[i - 1].XF : xfIndex(cellXF(*own++, palette));
    }
}

bool TBifCellFormats::sameLook(const TBifXLSRange &a, const TBifXLSRange &b)
{
    const auto sameBorder = [](const TBifXLSBorder &x, const TBifXLSBorder &y) {
        return x.LineStyle == y.LineStyle && x.Color == y.Color;
    };
    // Has to cover what cellXF reads, plus the font and number format; a property left out would
    // give a range its neighbour's XF by mistake. Being too strict does no harm: codes that differ
    // only in case count as different looks here, yet formatIndex gives them one number and
    // xfIndex one XF.
    return std::equal(a.Borders.Items.begin(), a.Borders.Items.end(), b.Borders.Items.begin(), sameBorder)
        && a.HAlign == b.HAlign && a.VAlign == b.VAlign && a.WrapText == b.WrapText && a.Rotation == b.Rotation
        && a.FillPattern == b.FillPattern && a.ForeColor == b.ForeColor && a.BackColor == b.BackColor
        && a.IsMerged() == b.IsMerged() && a.Font == b.Font && a.NumberFormat == b.NumberFormat;
}

int TBifCellFormats::fontIndex(const TBifFont &font)
{
    // Fonts after the four defaults are all different, and a font equal to
    // a default finds the first one: the last font found is the first equal.
    if (!(fonts[lastFont] == font)) {
        // The search restarts at the front so that it finds the first equal font. When there is
        // none, lastFont ends at the old size, which is the position push_back then fills.
        lastFont = 0;
        while (lastFont < fonts.size() && !(fonts[lastFont] == font))
            ++lastFont;
        if (lastFont == fonts.size())
            fonts.push_back(font);
    }
    // A default font gives 0 + 1 = 1, another copy of the same default in the file; the first font
    // added sits at position 4 and gives 5.
    const size_t position = lastFont;
    // The file has no font index 4: the fifth font is number 5.
    return int(position) + 1;
}

int TBifCellFormats::formatIndex(const QString &code)
{
    for (const TBifNumberFormat &format : formats)
        if (format.code.compare(code, Qt::CaseInsensitive) == 0)
            return format.index;
    // Built-in codes return their own numbers above; new ones count from 50. With the 8 built-ins
    // alone in the table, the first new code gets 50 + (8 - 8) = 50 and the next 51.
    const int index = 50 + int(formats.size() - std::size(builtInFormats));
    formats.push_back({index, code});
    return index;
}

TBifCellFormats::XFBytes TBifCellFormats::cellXF(const OwnLook &look, TBifPalette &palette) const
{
    const TBifXLSRange &range = *look.range;
    const TBifXLSBorders &borders = range.Borders;
    const auto colourOf = [&](int item) {
        const TBifXLSBorder &border = borders.GetItem(quint8(item));
        return border.Present() ? quint32(palette.PaletteIndex(quint32(border.Color))) : 0u;
    };
    const auto styleOf = [&](int item) { return quint32(borders.GetItem(quint8(item)).LineStyle & 0x0F); };
    // The order of these lookups decides which colour claims a palette entry first, so reordering
    // them or the two fill lookups can change the indexes written. An absent border gives 0 and
    // claims nothing, while the fill colours are looked up even if the pattern ends up 0.
    const quint32 diagonalDown = colourOf(0), diagonalUp = colourOf(1);
    const quint32 left = colourOf(3), right = colourOf(4), top = colourOf(5), bottom = colourOf(2);
    const quint32 fore = quint32(palette.PaletteIndex(quint32(range.ForeColor)));
    const quint32 back = quint32(palette.PaletteIndex(quint32(range.BackColor)));
    const bool downPresent = borders.GetItem(0).Present(), upPresent = borders.GetItem(1).Present();
    // The record has room for one diagonal colour and style, so item 1 wins when both diagonals
    // are present. Each still gets its own presence bit below.
    const quint32 diagonalColour = upPresent ? diagonalUp : diagonalDown;
    const quint32 diagonalStyle = upPresent ? styleOf(1) : downPresent ? styleOf(0) : 0;
    // Fill codes other than 17 are not made by this system; they give no fill.
    const quint32 pattern = range.FillPattern == 17 ? 1 : 0;

    XFBytes xf{};
    char *b = xf.data();
    qToLittleEndian(quint16(look.font), b);
    qToLittleEndian(quint16(look.format), b + 2);
    qToLittleEndian(quint16(0x0001), b + 4);
    // Three fields share the byte: HAlign 2, wrapped text and VAlign 1 give 2 | 8 | 0x10 = 0x1A.
    b[6] = char((range.HAlign & 7) | (range.WrapText == 1 ? 8 : 0) | ((range.VAlign & 7) << 4));
    b[7] = char(range.Rotation);
    qToLittleEndian(quint16(range.IsMerged() ? 0x7C20 : 0x7C00), b + 8);
    // Four bits per side, left lowest: style 1 left and right with style 2 top and bottom gives
    // 0x2211.
    qToLittleEndian(quint16(styleOf(3) | styleOf(4) << 4 | styleOf(5) << 8 | styleOf(2) << 12), b + 10);
    // Palette indexes end at 63 and so fit their 7 bits. Left 8 and right 9 without diagonals give
    // 8 | 9 << 7 = 0x0488.
    qToLittleEndian(quint16(left | right << 7 | (downPresent ? 1u << 14 : 0) | (upPresent ? 1u << 15 : 0)), b + 12);
    qToLittleEndian(quint32(top | bottom << 7 | diagonalColour << 14 | diagonalStyle << 21 | pattern << 26), b + 14);
    qToLittleEndian(quint16(fore | back << 7), b + 18);
    return xf;
}

int TBifCellFormats::xfIndex(const XFBytes &xf)
{
    // A key over the array itself: looking up allocates nothing.
    const auto known = xfPositions.constFind(QByteArray::fromRawData(xf.data(), qsizetype(xf.size())));
    if (known != xfPositions.cend())
        return 15 + *known;
    // Unlike the lookup key, which only views xf, the stored key must own its bytes, because it
    // outlives the caller's array.
    xfPositions.insert(QByteArray(xf.data(), qsizetype(xf.size())), int(xfs.size()));
    xfs.push_back(xf);
    // The 15 stands for the style XFs that WriteXFs puts before this table, so the result is the
    // record's place in the file.
    return 15 + int(xfs.size()) - 1;
}

void TBifCellFormats::WriteFonts(ByteWriter &stream) const
{
    ByteWriter data;
    for (size_t i = 0; i < fonts.size(); ++i) {
        const TBifFont &font = fonts[i];
        // The length below is a single byte, hence the cut at 255 units.
        const QStringView name = RC_BifWriters::Utf16Prefix(font.Name, 255);
        data.clear();
        // Heights are in twentieths of a point: size 10 is written as 200.
        data.u16(quint16(font.Size * 20));
        data.u16(quint16((font.Italic ? 0x0002 : 0) | (font.StrikeOut ? 0x0008 : 0)));
        data.u16(quint16(fontColors[i]));
        data.u16(font.Bold ? 1000 : 100);
        data.u16(0);
        data.u8(font.Underline ? 1 : 0);
        data.u8(font.PitchAndFamily);
        data.u8(font.Charset);
        data.u8(0);
        data.u8(quint8(name.size()));
        data.u8(1);
        RC_BifWriters::AnsiToUtf16Buffer(name, data);
        RC_BifWriters::WriteBiffRecord(stream, fontRecord, data);
    }
}

void TBifCellFormats::WriteFormats(ByteWriter &stream) const
{
    ByteWriter data;
    for (const TBifNumberFormat &format : formats) {
        data.clear();
        data.u16(quint16(format.index));
        RC_BifWriters::WriteUnicodeString(data, format.code, 255);
        RC_BifWriters::WriteBiffRecord(stream, formatRecord, data);
    }
}

void TBifCellFormats::WriteXFs(ByteWriter &stream) const
{
    RC_BifWriters::WriteHexRecords(stream, styleXFs);
    for (const XFBytes &xf : xfs)
        RC_BifWriters::WriteBiffRecord(stream, xfRecord, xf.data(), qsizetype(xf.size()));
}

void TBifCellFormats::WriteStyles(ByteWriter &stream) const { RC_BifWriters::WriteHexRecords(stream, styles); }

} // namespace RC_BifBIFF8
