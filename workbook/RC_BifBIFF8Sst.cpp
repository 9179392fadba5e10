// The shared string table. It is built in memory, because each record's
// length is known only once its last piece is placed, and the index needs
// the stream offset at which each bucket's first string lies.
#include "workbook/RC_BifBIFF8Sst.h"

#include <algorithm>

namespace RC_BifBIFF8 {

using RC_BifWriters::ByteWriter;

namespace {

constexpr quint16 sstRecord = 0x00FC;
constexpr quint16 extSstRecord = 0x00FF;
constexpr qsizetype maxCellText = 32767;
constexpr qsizetype maxBuckets = 128;

class SstBuilder {
public:
    explicit SstBuilder(qsizetype streamOffset) : streamOffset(streamOffset) {}

    void start(quint16 id)
    {
        finish();
        recordStart = bytes.size();
        bytes.u16(id);
        bytes.u16(0);
        left = RC_BifWriters::MaxRecordData;
    }
    void finish()
    {
        if (recordStart >= 0)
            bytes.patch16(recordStart + 2, quint16(bytes.size() - recordStart - 4));
    }
    void u8(quint8 value) { bytes.u8(value), left -= 1; }
    void u16(quint16 value) { bytes.u16(value), left -= 2; }
    void u32(quint32 value) { bytes.u32(value), left -= 4; }
    void raw(const char *data, qsizetype length) { bytes.bytes(data, length), left -= length; }

    qsizetype streamPosition() const { return streamOffset + bytes.size(); }
    qsizetype offsetInRecord() const { return bytes.size() - recordStart; }

    ByteWriter bytes;
    qsizetype left = 0;

private:
    qsizetype streamOffset;
    qsizetype recordStart = -1;
};

} // namespace

void WriteSharedStrings(ByteWriter &stream, const std::vector<QString> &strings)
{
    if (strings.empty())
        return;
    const qsizetype count = qsizetype(strings.size());
    const qsizetype perBucket = std::max<qsizetype>(8, (count + maxBuckets - 1) / maxBuckets);
    ByteWriter buckets;
    buckets.u16(quint16(perBucket));

    SstBuilder sst(stream.size());
    sst.start(sstRecord);
    sst.u32(quint32(count));
    sst.u32(quint32(count));
    ByteWriter units;
    for (qsizetype i = 0; i < count; ++i) {
        if (sst.left <= 4)
            sst.start(RC_BifWriters::ContinueRecord);
        if (i % perBucket == 0) {
            buckets.u32(quint32(sst.streamPosition()));
            buckets.u16(quint16(sst.offsetInRecord()));
            buckets.u16(0);
        }
        const QString text = RC_BifWriters::Utf16Prefix(strings[size_t(i)], maxCellText);
        sst.u16(quint16(text.size()));
        sst.u8(1);
        units.clear();
        RC_BifWriters::AnsiToUtf16Buffer(text, units);
        for (qsizetype done = 0;;) {
            const qsizetype piece = std::min(units.size() - done, sst.left) & ~qsizetype(1);
            sst.raw(units.data() + done, piece);
            done += piece;
            if (done == units.size())
                break;
            sst.start(RC_BifWriters::ContinueRecord);
            sst.u8(1);
        }
    }
    sst.finish();
    stream.bytes(sst.bytes.bytes());
    RC_BifWriters::WriteBiffRecord(stream, extSstRecord, buckets);
}

} // namespace RC_BifBIFF8
