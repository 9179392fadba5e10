// An owned POSIX file descriptor with positioned reads and writes, so that
// cursors and writers never share or move a file position.
//
// Every failure of the system throws db::Error naming the file; a read that
// meets the end of the file is no failure: readAt returns what it got.
//
// lock() takes an advisory lock (flock) of the open file: shared or
// exclusive, against every other open of the file, in this process or
// another; it waits for the holders of a conflicting lock. The lock belongs
// to this open and ends with unlock() or when the handle closes. Changing
// the mode of a held lock is not one step (the old lock goes first).
#pragma once

#include <QString>

namespace dbf {

enum class LockMode { Shared, Exclusive };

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
    void lock(LockMode mode) const;
    void unlock() const;
    // Whether path names this open file still (and not a file renamed over it).
    bool isFileAt(const QString &path) const;

private:
    int descriptor = -1;
    bool canWrite = false;
    QString filePath;
};

// Makes renames and removals in the folder of path durable.
void syncFolderOf(const QString &path);

} // namespace dbf
