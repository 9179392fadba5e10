// The colour palette of one save.
#include "workbook/RC_BifBIFF8Palette.h"

#include <algorithm>

namespace RC_BifBIFF8 {

namespace {

// Written as RRGGBB for reading; stored with red in the low byte.
constexpr quint32 fromRgb(quint32 rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

constexpr std::array<quint32, 56> defaultPalette = [] {
    constexpr quint32 rgb[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    std::array<quint32, 56> entries{};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = fromRgb(rgb[i]);
    return entries;
}();

// Already in stored order, red in the low byte, so these do not pass through fromRgb: 0x0000FF is
// red here.
constexpr std::array<quint32, 16> fixedColors = {
    0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080, 0x0000FF, 0x000080, 0x00FFFF, 0x008080,
    0x00FF00, 0x008000, 0xFFFF00, 0x808000, 0xFF0000, 0x800000, 0xFF00FF, 0x800080};

bool isFixed(quint32 colour) { return std::find(fixedColors.begin(), fixedColors.end(), colour) != fixedColors.end(); }

} // namespace

quint32 SystemColor(quint32 element)
{
    static constexpr quint32 scheme[] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
    // The scheme is written as RRGGBB and swapped on the way out: element 13, 0x0078D7, is
    // returned as 0xD77800.
    return element < std::size(scheme) ? fromRgb(scheme[element]) : 0;
}

TBifPalette::TBifPalette() : palette(defaultPalette) {}

int TBifPalette::PaletteIndex(quint32 colour)
{
    // Resolved before the lookup, so a system colour and the same plain colour share one index:
    // 0x80000008 becomes black and gets 8.
    if (colour & 0x80000000u)
        colour = SystemColor(colour & 0xFFFFFF);
    const auto known = usedColors.find(colour);
    if (known != usedColors.end())
        return known->second;
    // Marked used before the search, so that it can never be displaced.
    auto &index = usedColors[colour];
    // Stays 8 if neither search below succeeds. The reference remains valid because nothing is
    // inserted into the map before the return.
    index = 8;
    const auto equal = std::find(palette.begin(), palette.end(), colour);
    if (equal != palette.end()) {
        // The first of equal entries is taken: white, at position 1, gets 9.
        index = 8 + int(equal - palette.begin());
    } else {
        for (size_t i = 0; i < palette.size(); ++i) {
            // The first 16 default entries are all fixed, so the earliest one that can give way is
            // entry 16, index 24. The check goes by colour, so a used colour protects every entry
            // holding it, and an entry replaced here is protected too, since its new colour is
            // already in the map.
            if (!isFixed(palette[i]) && !usedColors.contains(palette[i])) {
                palette[i] = colour;
                // Makes the writer emit a palette record; without one, readers would show the
                // default colour at this index.
                changed = true;
                index = 8 + int(i);
                break;
            }
        }
    }
    return index;
}

} // namespace RC_BifBIFF8
