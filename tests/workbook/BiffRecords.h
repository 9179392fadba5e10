// Reading back the records of a Workbook stream in tests: the stream split
// into its substreams (globals first, then one per sheet) and little-endian
// field access, so that tests can state expected bytes record by record.
#pragma once

#include "workbook/RC_BifExcel.h"

#include <QByteArray>

#include <vector>

namespace biff {

struct Record {
    quint16 id;
    QByteArray data;
    qsizetype offset; // of the record header in the stream
};
using Records = std::vector<Record>;

// Fails the test when the stream does not split into whole records.
Records recordsOf(const QByteArray &stream);
// From each BOF to its EOF: [0] the globals, [1 + n] sheet n.
std::vector<Records> substreamsOf(const QByteArray &stream);
// The records of one substream with this id, in order.
Records withId(const Records &records, quint16 id);
std::vector<quint16> idsOf(const Records &records);

QByteArray streamOf(const TBifXLSWorkbook &workbook);
std::vector<Records> substreamsOf(const TBifXLSWorkbook &workbook);

quint16 u16(const QByteArray &data, qsizetype at);
quint32 u32(const QByteArray &data, qsizetype at);

// Hex text with blanks allowed between bytes.
inline QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

} // namespace biff
