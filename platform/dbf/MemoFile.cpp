// Memo blocks: bounds-checked reads of both formats and the append-then-link
// writes of .fpt files.
#include "platform/dbf/MemoFile.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfError.h"

#include <cstring>

namespace dbf {
namespace {

using namespace format;

// The buffer readDbt fills on each step of its search for the end-of-file byte; a read shorter
// than this means the file has ended.
constexpr int dbtChunk = dbtBlockSize;

} // namespace

MemoFile::MemoFile(const QString &path, MemoFormat format, bool writable)
    : file(path, writable ? FileHandle::Mode::ReadWrite : FileHandle::Mode::Read), memoFormat(format)
{
    char header[memoHeaderSize];
    const qint64 got = file.readAt(0, header, memoHeaderSize);
    if (memoFormat == MemoFormat::Fpt) {
        if (got < memoHeaderSize)
            throw damagedMemo(path, QStringLiteral("文件头不完整"));
        block = readBig16(header + memoBlockSizeOffset);
    } else {
        // The size field is optional in a .dbt: a file too short to hold it, or one with 0 there,
        // gets dbtBlockSize. An .fpt must have its whole header.
        block = got >= dbtBlockSizeOffset + 2 ? readLittle16(header + dbtBlockSizeOffset) : 0;
        if (block == 0)
            block = dbtBlockSize;
    }
    // Every offset is a block number times this size and fptBlocks divides by it, so zero must not
    // get past the constructor.
    if (block < 1)
        throw damagedMemo(path, QStringLiteral("块大小不对"));
}

void MemoFile::create(const QString &path, int blockSize)
{
    char header[memoHeaderSize] = {};
    // The first free block is the header size rounded up to whole blocks: (512 + 63) / 64 = 8 for
    // 64-byte blocks, 1 for 1024-byte blocks. It is never 0, which records use for "no memo".
    writeBig32(header + memoNextFreeOffset, quint32((memoHeaderSize + blockSize - 1) / blockSize));
    writeBig16(header + memoBlockSizeOffset, quint16(blockSize));
    FileHandle(path, FileHandle::Mode::Replace).writeAt(0, header, memoHeaderSize);
}

QByteArray MemoFile::read(quint32 firstBlock) const
{
    // Tested before the offset check, which would refuse 0 as a pointer into the header.
    if (firstBlock == 0)
        return {};
    // Widened before multiplying, since the product can pass 32 bits: block 70,000,000 of 64 bytes
    // starts at 4,480,000,000.
    const qint64 offset = qint64(firstBlock) * block;
    const qint64 fileSize = file.size();
    if (offset < memoHeaderSize || offset >= fileSize)
        throw damagedMemo(path(), QStringLiteral("备注指针 %1 超出备注文件").arg(firstBlock));
    return memoFormat == MemoFormat::Fpt ? readFpt(offset, fileSize) : readDbt(offset, fileSize);
}

QByteArray MemoFile::readFpt(qint64 offset, qint64 fileSize) const
{
    char header[memoBlockHeaderSize];
    if (file.readAt(offset, header, memoBlockHeaderSize) < memoBlockHeaderSize)
        throw damagedMemo(path(), QStringLiteral("备注指针超出备注文件"));
    // Held in 64 bits so that the sum below cannot wrap, and checked against the file size before
    // memory is allocated for it.
    const qint64 length = readBig32(header + 4);
    if (offset + memoBlockHeaderSize + length > fileSize)
        throw damagedMemo(path(), QStringLiteral("备注长度超出文件末尾"));
    QByteArray data(length, Qt::Uninitialized);
    if (file.readAt(offset + memoBlockHeaderSize, data.data(), length) < length)
        throw damagedMemo(path(), QStringLiteral("备注长度超出文件末尾"));
    return data;
}

// dBase IV marks a memo with FF FF 08 00 and its length; dBase III memos run
// to the first end-of-file byte (or the end of the file).
QByteArray MemoFile::readDbt(qint64 offset, qint64 fileSize) const
{
    char header[dbtBlockHeaderSize] = {};
    const qint64 got = file.readAt(offset, header, dbtBlockHeaderSize);
    static constexpr char dbase4Mark[] = {char(0xFF), char(0xFF), 0x08, 0x00};
    if (got == dbtBlockHeaderSize && std::memcmp(header, dbase4Mark, 4) == 0) {
        // The stored length counts the block header as well, so that is taken off; a stored value
        // smaller than the header turns negative and is refused.
        const qint64 length = qint64(readLittle32(header + 4)) - dbtBlockHeaderSize;
        if (length < 0 || offset + dbtBlockHeaderSize + length > fileSize)
            throw damagedMemo(path(), QStringLiteral("备注长度超出文件末尾"));
        QByteArray data(length, Qt::Uninitialized);
        if (file.readAt(offset + dbtBlockHeaderSize, data.data(), length) < length)
            throw damagedMemo(path(), QStringLiteral("备注长度超出文件末尾"));
        return data;
    }
    QByteArray data;
    char chunk[dbtChunk];
    for (qint64 at = offset;;) {
        const qint64 read = file.readAt(at, chunk, dbtChunk);
        // Only the bytes just read are searched, because a short read leaves older bytes in the
        // rest of the chunk. The end byte itself is not part of the memo.
        const void *end = std::memchr(chunk, endOfFile, size_t(read));
        if (end) {
            data.append(chunk, static_cast<const char *>(end) - chunk);
            return data;
        }
        data.append(chunk, read);
        if (read < dbtChunk)
            return data;
        at += read;
    }
}

// Rounds the memo header plus data up to whole blocks. With 64-byte blocks and the 8-byte header,
// 56 bytes fit in one block and 57 take two.
qint64 MemoFile::fptBlocks(qint64 dataLength) const
{
    return (memoBlockHeaderSize + dataLength + block - 1) / block;
}

quint32 MemoFile::append(const QByteArray &data, quint32 type)
{
    // Comes before the write checks, so storing empty data succeeds even on a .dbt or a read-only
    // file.
    if (data.isEmpty())
        return 0;
    if (memoFormat != MemoFormat::Fpt || !file.writable())
        throw db::Error(QStringLiteral("备注文件“%1”不能写入").arg(path()));
    char header[4];
    if (file.readAt(memoNextFreeOffset, header, 4) < 4)
        throw damagedMemo(path(), QStringLiteral("文件头不完整"));
    const quint32 next = readBig32(header);
    const qint64 blocks = fptBlocks(data.size());
    // A next-free block inside the header would let the memo overwrite it, and the block after the
    // memo must still fit the 32-bit header field.
    if (qint64(next) * block < memoHeaderSize || next + blocks > 0xFFFFFFFFLL)
        throw damagedMemo(path(), QStringLiteral("下一个空闲块不对"));
    writeMemo(next, data, type);
    writeBig32(header, quint32(next + blocks));
    file.writeAt(memoNextFreeOffset, header, 4);
    return next;
}

// Writes a memo padded to whole blocks, so that the next-free block always
// lies at or past the end of the file.
void MemoFile::writeMemo(quint32 at, const QByteArray &data, quint32 type)
{
    QByteArray bytes(fptBlocks(data.size()) * block, '\0');
    writeBig32(bytes.data(), type);
    // The length without the padding, which is how readFpt knows where the data ends.
    writeBig32(bytes.data() + 4, quint32(data.size()));
    std::memcpy(bytes.data() + memoBlockHeaderSize, data.constData(), size_t(data.size()));
    file.writeAt(qint64(at) * block, bytes.constData(), bytes.size());
}

} // namespace dbf
