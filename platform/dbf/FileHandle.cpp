// POSIX file access behind FileHandle; retries reads and writes that the
// system cuts short or interrupts.
#include "platform/dbf/FileHandle.h"

#include "platform/db/Error.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbf {
namespace {

// Reads errno at the moment of the call, so it belongs directly after the failed system call;
// another call in between could overwrite the number.
QString systemMessage() { return QString::fromLocal8Bit(std::strerror(errno)); }

int openFlags(FileHandle::Mode mode)
{
    switch (mode) {
    case FileHandle::Mode::Read: return O_RDONLY;
    case FileHandle::Mode::ReadWrite: return O_RDWR;
    case FileHandle::Mode::Replace: return O_RDWR | O_CREAT | O_TRUNC;
    }
    // Each enumerator returns above; a value outside the enum gets the least access.
    return O_RDONLY;
}

} // namespace

FileHandle::FileHandle(const QString &path, Mode mode)
    : canWrite(mode != Mode::Read), filePath(path)
{
    const QByteArray name = QFile::encodeName(path);
    do {
        // O_CLOEXEC keeps the descriptor out of programs this process starts. The 0644 counts only
        // when Replace creates the file, and the process's umask still trims it.
        descriptor = ::open(name.constData(), openFlags(mode) | O_CLOEXEC, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0)
        return;
    if (errno == ENOENT)
        throw db::Error(QStringLiteral("找不到文件“%1”").arg(path));
    throw db::Error(QStringLiteral("打不开文件“%1”：%2").arg(path, systemMessage()));
}

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
FileHandle::FileHandle(FileHandle &&other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), canWrite(other.canWrite), filePath(std::move(other.filePath))
{
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    // Without this test a move onto itself would close the descriptor and then keep its number as
    // if it were open.
    if (this != &other) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        canWrite = other.canWrite;
        filePath = std::move(other.filePath);
    }
    return *this;
}

FileHandle::~FileHandle()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

qint64 FileHandle::size() const
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw db::Error(QStringLiteral("读取文件“%1”失败：%2").arg(filePath, systemMessage()));
    return status.st_size;
}

qint64 FileHandle::readAt(qint64 offset, char *data, qint64 length) const
{
    qint64 done = 0;
    // pread may return less than asked, so each round goes on behind the bytes it has: of 100
    // bytes wanted at offset 50, a first read of 60 leaves 40 to read at offset 110.
    while (done < length) {
        const ssize_t got = ::pread(descriptor, data + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw db::Error(QStringLiteral("读取文件“%1”失败：%2").arg(filePath, systemMessage()));
        if (got == 0)
            break;
        done += got;
    }
    // Less than length means the end of the file was met; the rest of the caller's buffer is left
    // untouched.
    return done;
}

void FileHandle::writeAt(qint64 offset, const char *data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(descriptor, data + done, size_t(length - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure here, unlike in readAt: the loop would make no progress and
        // never end. When this throws, the first done bytes have already been written.
        if (put <= 0)
            throw db::Error(QStringLiteral("写入文件“%1”失败：%2").arg(filePath, systemMessage()));
        done += put;
    }
}

void FileHandle::sync()
{
    if (::fsync(descriptor) != 0)
        throw db::Error(QStringLiteral("写入文件“%1”失败：%2").arg(filePath, systemMessage()));
}

void FileHandle::lock(LockMode mode) const
{
    int result;
    do {
        // Blocks while another open of the file holds a conflicting lock; a signal that ends the
        // wait early only starts it again.
        result = ::flock(descriptor, mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        throw db::Error(QStringLiteral("锁定文件“%1”失败：%2").arg(filePath, systemMessage()));
}

void FileHandle::unlock() const
{
    // Fails only for a descriptor that is not open, which a handle never holds.
    ::flock(descriptor, LOCK_UN);
}

bool FileHandle::isFileAt(const QString &path) const
{
    struct stat open {};
    struct stat named {};
    if (::fstat(descriptor, &open) != 0)
        throw db::Error(QStringLiteral("读取文件“%1”失败：%2").arg(filePath, systemMessage()));
    // A path that cannot be looked up, for instance because the file was removed, answers false
    // and does not throw.
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void syncFolderOf(const QString &path)
{
    // A rename changes the folder's entry, which syncing the file itself need not write out. A
    // folder can be opened only for reading, and fsync accepts such a descriptor.
    FileHandle folder(QFileInfo(path).absolutePath(), FileHandle::Mode::Read);
    folder.sync();
}

} // namespace dbf
