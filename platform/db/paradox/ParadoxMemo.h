// The memo file (.mb) beside a Paradox table: where the memos, formatted
// memos, binary and graphic values live that do not fit into their record.
//
// The file is a row of 4096-byte chunks. A record's value points at a block
// by its offset: the low byte 0xFF names a block that holds one value (a
// 9-byte head, then the data), any other low byte is the entry, 0 to 63,
// of a block shared by small values (a table of 64 five-byte entries after
// a 12-byte head, each entry giving the place of its data in 16-byte
// paragraphs).
//
// Promises: every offset, length and entry is checked against the block it
// lies in and the size of the file before a byte is read, and the value's
// length and modification number must agree with what its block records;
// a value that fails any check raises db::Error naming the file, never
// reads outside it. The file is opened read-only, once, and read by
// position.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace db::paradox {

// The last ten bytes of a value's field in its record.
struct MemoReference {
    quint32 offset = 0;
    quint32 length = 0;
    quint16 modification = 0;
};

class MemoFile {
public:
    // Raises db::Error when the file cannot be opened or is no memo file.
    explicit MemoFile(const QString &path);

    QByteArray read(const MemoReference &reference);

private:
    [[noreturn]] void damaged() const;
    QByteArray bytesAt(qint64 position, qint64 count);

    QFile file;
    qint64 size = 0;
};

} // namespace db::paradox
