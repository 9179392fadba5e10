// Reading values out of a Paradox memo file; see ParadoxMemo.h.
#include "platform/db/paradox/ParadoxMemo.h"

#include "platform/db/Error.h"

#include <QFileInfo>
#include <QtEndian>

namespace db::paradox {
namespace {

constexpr qint64 chunk = 4096;
constexpr quint8 headerBlock = 0;
constexpr quint8 singleValueBlock = 2;
constexpr quint8 sharedBlock = 3;
constexpr qint64 singleHead = 9;
constexpr qint64 sharedHead = 12;
constexpr int entryCount = 64;
constexpr qint64 entrySize = 5;
constexpr qint64 paragraph = 16;

quint16 word(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
quint32 longWord(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

} // namespace

MemoFile::MemoFile(const QString &path) : file(path)
{
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("不能打开Paradox备注文件“%1”。").arg(QFileInfo(path).fileName()));
    size = file.size();
    const QByteArray head = bytesAt(0, 3);
    if (quint8(head[0]) != headerBlock)
        damaged();
}

void MemoFile::damaged() const
{
    throw Error(QStringLiteral("Paradox备注文件“%1”已损坏。").arg(QFileInfo(file.fileName()).fileName()));
}

QByteArray MemoFile::bytesAt(qint64 position, qint64 count)
{
    if (position < 0 || count < 0 || position > size || count > size - position)
        damaged();
    if (!file.seek(position))
        damaged();
    QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        damaged();
    return bytes;
}

QByteArray MemoFile::read(const MemoReference &reference)
{
    const qint64 block = reference.offset & ~quint32(0xFF);
    const quint32 entry = reference.offset & 0xFF;
    const qint64 length = reference.length;
    // Block 0 is the file's head; blocks start on chunk boundaries.
    if (block == 0 || block % chunk != 0)
        damaged();
    const QByteArray head = bytesAt(block, entry == 0xFF ? singleHead : 3);
    const quint8 type = quint8(head[0]);
    // The last block may end early, with its data: bytesAt() keeps every
    // read inside the file.
    const qint64 blockSize = qint64(word(head, 1)) * chunk;
    if (blockSize == 0)
        damaged();
    if (entry == 0xFF) {
        if (type != singleValueBlock || longWord(head, 3) != reference.length || word(head, 7) != reference.modification
            || length > blockSize - singleHead)
            damaged();
        return bytesAt(block + singleHead, length);
    }
    if (type != sharedBlock || entry >= entryCount || blockSize != chunk)
        damaged();
    const QByteArray place = bytesAt(block + sharedHead + entry * entrySize, entrySize);
    const qint64 start = qint64(quint8(place[0])) * paragraph;
    const qint64 paragraphs = quint8(place[1]);
    // The data lies after the entry table, inside the block, and fills the
    // paragraphs its entry gives it.
    if (start < sharedHead + entryCount * entrySize || word(place, 2) != reference.modification
        || length > paragraphs * paragraph || length <= (paragraphs - 1) * paragraph || start + length > blockSize)
        damaged();
    return bytesAt(block + start, length);
}

} // namespace db::paradox
