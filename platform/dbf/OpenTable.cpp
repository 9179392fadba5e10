// Opening a table's files and reading its header.
#include "platform/dbf/OpenTable.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/TableFiles.h"

#include <utility>

namespace dbf {

// Reads the header prefix again on each call, because the count may have changed since layout was
// parsed at opening.
quint32 OpenTable::readRecordCount() const
{
    char prefix[format::headerPrefixSize];
    if (table.readAt(0, prefix, format::headerPrefixSize) < format::headerPrefixSize)
        throw damagedTable(table.path(), QStringLiteral("文件头不完整"));
    return checkedRecordCount(layout, prefix, table.size(), table.path());
}

void OpenTable::requireWritable() const
{
    if (!table.writable())
        throw db::Error(QStringLiteral("表文件“%1”是以只读方式打开的").arg(table.path()));
    if (layout.version != format::versionVisualFoxPro)
        throw db::Error(QStringLiteral("表文件“%1”的格式不能修改（只能修改 Visual FoxPro 自由表）").arg(table.path()));
    if (layout.tableFlags & format::tableFlagIndex)
        throw db::Error(QStringLiteral("表文件“%1”带有索引文件，不能修改").arg(table.path()));
}

// The generations are compared first, so the path is looked at only when they match.
bool OpenTable::isCurrent(const QString &path, quint64 currentGeneration) const
{
    return generation == currentGeneration && table.isFileAt(path);
}

FileHold::FileHold(std::shared_ptr<const OpenTable> held, LockMode mode) : files(std::move(held))
{
    // Held across the count and the file lock together, so two threads cannot both find no holds
    // and both lock the file.
    const std::lock_guard guard(files->holdMutex);
    // heldMode is set by the first hold and stays until the count returns to 0. If an exclusive
    // hold is joined by a shared one and ends first, the file remains exclusively locked until the
    // shared one ends.
    if (files->holds > 0) {
        if (mode == LockMode::Exclusive && files->heldMode == LockMode::Shared)
            throw db::Error(QStringLiteral("表文件“%1”正以共享方式锁定，不能写入").arg(files->table.path()));
    } else {
        files->table.lock(mode);
        files->heldMode = mode;
    }
    // Counted only once the lock is taken: if locking throws, the count is unchanged, and no
    // destructor runs to lower it.
    ++files->holds;
}

FileHold::~FileHold()
{
    if (!files)
        return;
    const std::lock_guard guard(files->holdMutex);
    if (--files->holds == 0)
        files->table.unlock();
}

std::shared_ptr<OpenTable> openTable(const QString &path, bool writable, quint64 generation)
{
    auto files = std::make_shared<OpenTable>();
    files->table = FileHandle(path, writable ? FileHandle::Mode::ReadWrite : FileHandle::Mode::Read);
    files->generation = generation;
    char prefix[format::headerPrefixSize];
    if (files->table.readAt(0, prefix, format::headerPrefixSize) < format::headerPrefixSize)
        throw damagedTable(path, QStringLiteral("文件头不完整"));
    // The header is read in two steps: the fixed prefix announces the full length, then the whole
    // header is read from offset 0 for parseHeader.
    QByteArray header(announcedHeaderLength(prefix), Qt::Uninitialized);
    // An announced length shorter than the prefix cannot be right and is refused before parsing.
    if (header.size() < format::headerPrefixSize)
        throw damagedTable(path, QStringLiteral("文件头长度不对"));
    if (files->table.readAt(0, header.data(), header.size()) < header.size())
        throw damagedTable(path, QStringLiteral("文件头不完整"));
    files->layout = parseHeader(header, path);
    files->columns = files->layout.columns();
    const MemoFormat memoFormat = files->layout.memoFormat();
    // memo stays empty for a table whose layout names no memo format; where one is named, a
    // missing companion file makes the opening fail.
    if (memoFormat != MemoFormat::None) {
        const QString memoPath = companionPath(path, memoFormat == MemoFormat::Fpt ? QStringLiteral("fpt")
                                                                                  : QStringLiteral("dbt"));
        if (memoPath.isEmpty())
            throw db::Error(QStringLiteral("找不到表文件“%1”的备注文件").arg(path));
        files->memo.emplace(memoPath, memoFormat, writable);
    }
    return files;
}

} // namespace dbf
