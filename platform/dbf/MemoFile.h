// The memo file of a table: .fpt (FoxPro, read and written) or .dbt (dBase III
// and IV, read only).
//
// An .fpt starts with a 512-byte header holding the next free block
// (big-endian, at 0) and the block size (big-endian, at 6). Each memo starts
// on a block with its type and length (big-endian) and its data; blocks hold
// one memo only. Block 0 in a record means "no memo".
//
// Promises: read never reads outside the file; a pointer into the header or
// past the end, or a length past the end, throws db::Error naming the file.
// append writes the data first and moves the next-free block after it, so a
// crash in between leaves a header that still describes a sound file.
// The caller serialises access (see TableLock.h); MemoFile keeps no cached
// state that another writer of the same file could make stale.
#pragma once

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/FileHandle.h"

#include <QByteArray>

namespace dbf {

class MemoFile {
public:
    MemoFile(const QString &path, MemoFormat format, bool writable);
    static void create(const QString &path, int blockSize = format::defaultMemoBlockSize);

    const QString &path() const { return file.path(); }
    int blockSize() const { return block; }

    QByteArray read(quint32 firstBlock) const;
    // Stores data in new blocks at the end (never over a memo that a record
    // may still point at, so the record's write stays the one step that
    // changes what it holds). Returns the block to put into the record, 0 for
    // empty data.
    quint32 append(const QByteArray &data, quint32 type);

private:
    QByteArray readFpt(qint64 offset, qint64 fileSize) const;
    QByteArray readDbt(qint64 offset, qint64 fileSize) const;
    qint64 fptBlocks(qint64 dataLength) const;
    void writeMemo(quint32 at, const QByteArray &data, quint32 type);

    FileHandle file;
    MemoFormat memoFormat;
    int block = format::defaultMemoBlockSize;
};

} // namespace dbf
