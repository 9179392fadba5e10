// The shared string table. It is written into the stream in memory, each
// record's length patched in once its last piece is placed; the index is
// built beside it, because it needs the stream offset at which each
// bucket's first string lies.
#include "workbook/RC_BifBIFF8Sst.h"

#include <algorithm>

namespace RC_BifBIFF8 {

using RC_BifWriters::ByteWriter;

namespace {

constexpr quint16 sstRecord = 0x00FC;
constexpr quint16 extSstRecord = 0x00FF;
constexpr qsizetype maxCellText = 32767;
constexpr qsizetype maxBuckets = 128;

// Each piece of a text is copied once, from the text to the stream.
class SstBuilder {
public:
    explicit SstBuilder(ByteWriter &bytes) : bytes(bytes) {}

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
    void units(QStringView text) { left -= 2 * RC_BifWriters::AnsiToUtf16Buffer(text, bytes); }

    qsizetype streamPosition() const { return bytes.size(); }
    qsizetype offsetInRecord() const { return bytes.size() - recordStart; }

    qsizetype left = 0;

private:
    ByteWriter &bytes;
    qsizetype recordStart = -1;
};

template <typename Texts>
void writeSharedStrings(ByteWriter &stream, const Texts &strings)
{
    if (strings.empty())
        return;
    const qsizetype count = qsizetype(strings.size());
    const qsizetype perBucket = std::max<qsizetype>(8, (count + maxBuckets - 1) / maxBuckets);
    ByteWriter buckets;
    buckets.u16(quint16(perBucket));

    SstBuilder sst(stream);
    sst.start(sstRecord);
    sst.u32(quint32(count));
    sst.u32(quint32(count));
    qsizetype i = 0;
    for (const auto &string : strings) {
        if (sst.left <= 4)
            sst.start(RC_BifWriters::ContinueRecord);
        if (i % perBucket == 0) {
            buckets.u32(quint32(sst.streamPosition()));
            buckets.u16(quint16(sst.offsetInRecord()));
            buckets.u16(0);
        }
        const QStringView text = RC_BifWriters::Utf16Prefix(string, maxCellText);
        sst.u16(quint16(text.size()));
        sst.u8(1);
        for (qsizetype done = 0;;) {
            const qsizetype piece = std::min(text.size() - done, sst.left / 2);
            sst.units(text.mid(done, piece));
            done += piece;
            if (done == text.size())
                break;
            sst.start(RC_BifWriters::ContinueRecord);
            sst.u8(1);
        }
        ++i;
    }
    sst.finish();
    RC_BifWriters::WriteBiffRecord(stream, extSstRecord, buckets);
}

} // namespace

void WriteSharedStrings(ByteWriter &stream, const std::vector<QString> &strings)
{
    writeSharedStrings(stream, strings);
}

void WriteSharedStrings(ByteWriter &stream, const TBifBlockList<QStringView> &strings)
{
    writeSharedStrings(stream, strings);
}

} // namespace RC_BifBIFF8
