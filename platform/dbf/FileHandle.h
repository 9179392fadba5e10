// An owned POSIX file descriptor with positioned reads and writes, so that
// cursors and writers never share or move a file position.
//
// Every failure of the system throws db::Error naming the file; a read that
// meets the end of the file is no failure: readAt returns what it got.
#pragma once

#include <QString>

namespace dbf {

class FileHandle {
public:
    enum class Mode {
        Read,
        ReadWrite,
        Replace,   // a new file, emptying one that exists
    };

    FileHandle() = default;
    FileHandle(const QString &path, Mode mode);
    FileHandle(FileHandle &&other) noexcept;
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle();

    const QString &path() const { return filePath; }
    bool writable() const { return canWrite; }
    qint64 size() const;
    qint64 readAt(qint64 offset, char *data, qint64 length) const;
    void writeAt(qint64 offset, const char *data, qint64 length);
    void sync();

private:
    int descriptor = -1;
    bool canWrite = false;
    QString filePath;
};

// Makes renames and removals in the folder of path durable.
void syncFolderOf(const QString &path);

} // namespace dbf
