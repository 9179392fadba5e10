// The colour palette of one save: colours become indexes 8..63 into the
// file's 56-entry palette, which starts as the file format's default and
// takes colours it lacks into entries nobody uses.
//
// Promises:
// - The 16 fixed colours (white, black, silver, grey, red, maroon, yellow,
//   olive, lime, green, aqua, teal, blue, navy, fuchsia, purple) are never
//   replaced, nor is an entry whose colour was looked up before.
// - A colour keeps its index for the rest of the save once looked up.
// - When no entry is free, a colour gets index 8.
#pragma once

#include <QtGlobal>

#include <array>
#include <unordered_map>

namespace RC_BifBIFF8 {

// The colour the system shows for an element (0 scroll bar ... 30 menu bar),
// from the standard Windows scheme, red in the low byte; black for an
// unknown element.
quint32 SystemColor(quint32 element);

class TBifPalette {
public:
    TBifPalette();

    // Colours are RGB with red in the low byte; one with the top bit set
    // names the system colour of the element in its low 24 bits.
    int PaletteIndex(quint32 colour);

    bool PaletteChanged() const { return changed; }
    const std::array<quint32, 56> &Entries() const { return palette; }

private:
    std::array<quint32, 56> palette;
    // The used colours with the index each got.
    std::unordered_map<quint32, int> usedColors;
    bool changed = false;
};

} // namespace RC_BifBIFF8
