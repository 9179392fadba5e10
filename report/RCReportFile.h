// Pieces of the report stream that the reader and the writer share: the
// magic, the fixed sizes the reader checks counts against, and the
// translation between a cell's font record and the stored font description.
#pragma once

#include "report/RCFont.h"
#include "store/RCStream.h"

namespace report {

constexpr qint16 reportMagic = qint16(0xAA57);
// The least bytes one stored row, cell and slave reference take.
constexpr qint64 storedRowBytes = 36;
constexpr qint64 storedCellBytes = 189;
constexpr qint64 storedSlaveBytes = 8;
constexpr int highestCellKind = 4;
constexpr int highestAlignment = 2;

RCStream::TLogFont logFontOf(const TRCFont &font);
// Face, charset and styles of a stored description; the size is stored apart.
TRCFont fontOfLogFont(const RCStream::TLogFont &stored, int size, int colour);

} // namespace report
