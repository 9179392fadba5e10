// The shared string table: every cell text of the workbook, in string
// number order, with the index (EXTSST) that lets readers seek into it.
//
// Promises:
// - No record holds more than 8224 data bytes. A string header never ends a
//   record: a string starts in a new CONTINUE record when 4 or fewer bytes
//   are left. A string that runs on continues in a CONTINUE record that
//   begins with the option byte 1, and no code unit is split.
// - Texts longer than 32767 code units (the file's cell limit) are cut there.
// - The index has at most 128 buckets of at least 8 strings, so it fits in
//   one record whatever the number of strings.
#pragma once

#include "workbook/RC_BifBlocks.h"
#include "workbook/RC_BifWriters.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace RC_BifBIFF8 {

// Writes SST, its CONTINUE records and EXTSST at the end of the stream;
// nothing when there are no strings. The texts may be views of texts held
// elsewhere (the workbook writer views the cells' own).
void WriteSharedStrings(RC_BifWriters::ByteWriter &stream, const std::vector<QString> &strings);
void WriteSharedStrings(RC_BifWriters::ByteWriter &stream, const TBifBlockList<QStringView> &strings);

} // namespace RC_BifBIFF8
