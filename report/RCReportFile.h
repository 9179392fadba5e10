// Pieces of the report stream that the reader and the writer share: the
// magic, the fixed sizes the reader checks counts against, and the
// translation between a cell's font record and the stored font description.
#pragma once

#include "report/RCFont.h"
#include "store/RCStream.h"

#include <array>
#include <vector>

namespace report {

constexpr qint16 reportMagic = qint16(0xAA57);
// The least bytes one stored row, cell and slave reference take.
constexpr qint64 storedRowBytes = 36;
constexpr qint64 storedCellBytes = 189;
constexpr qint64 storedSlaveBytes = 8;
constexpr int highestCellKind = 4;
constexpr int highestAlignment = 2;
// Counts stored in a band are bounded by what a page can hold: no more rows
// than the tallest page has pixels, no more detail columns than the widest
// page fits at the least cell width of 10 pixels.
constexpr int highestPageSize = 32767;
constexpr int highestDetailColumns = highestPageSize / 10;

RCStream::TLogFont logFontOf(const TRCFont &font);

// The face names met while reading one stream: a report has few faces and
// many cells, so each face is decoded once and its name shared.
class FaceNames {
public:
    const QString &nameOf(const std::array<char, 32> &face);

private:
    std::vector<std::pair<std::array<char, 32>, QString>> known;
};

// Face, charset and styles of a stored description; the size is stored apart.
TRCFont fontOfLogFont(const RCStream::TLogFont &stored, int size, int colour, FaceNames &faces);

} // namespace report
