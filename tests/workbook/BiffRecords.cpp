// Reading back the records of a Workbook stream in tests.
#include "tests/workbook/BiffRecords.h"

#include "workbook/RC_BifBIFF8.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace biff {

// Cuts a stream into records by their four-byte headers, id then data length, and groups them
// under the BOF that opens each substream. A workbook is first turned into its stream and then
// takes the same path as raw bytes. Broken framing is reported by non-fatal expectations, so
// callers still get the records read up to that point.
Records recordsOf(const QByteArray &stream)
{
    Records records;
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const quint16 length = u16(stream, at + 2);
        // Stopping here leaves at on the header of the cut record, so the check after the loop
        // fails.
        if (at + 4 + length > stream.size())
            break;
        records.push_back({u16(stream, at), stream.mid(at + 4, length), at});
        at += 4 + length;
    }
    EXPECT_EQ(at, stream.size()) << "the stream ends inside a record";
    return records;
}

std::vector<Records> substreamsOf(const QByteArray &stream)
{
    std::vector<Records> parts;
    for (const Record &record : recordsOf(stream)) {
        if (record.id == 0x0809)
            parts.emplace_back();
        EXPECT_FALSE(parts.empty()) << "a record before the first BOF";
        // The expectation above does not return, so back() needs this guard.
        if (!parts.empty())
            parts.back().push_back(record);
    }
    return parts;
}

Records withId(const Records &records, quint16 id)
{
    Records found;
    for (const Record &record : records)
        if (record.id == id)
            found.push_back(record);
    return found;
}

std::vector<quint16> idsOf(const Records &records)
{
    std::vector<quint16> ids;
    for (const Record &record : records)
        ids.push_back(record.id);
    return ids;
}

QByteArray streamOf(const TBifXLSWorkbook &workbook) { return TBifExcelWriter().WorkbookStream(workbook); }

std::vector<Records> substreamsOf(const TBifXLSWorkbook &workbook) { return substreamsOf(streamOf(workbook)); }

quint16 u16(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); }
quint32 u32(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); }

} // namespace biff
