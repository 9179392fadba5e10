// Copying and moving whole tables between folders; see TableFileTransfer.h.
#include "platform/dbf/TableFileTransfer.h"

#include "platform/db/Error.h"
#include "platform/dbf/FileHandle.h"
#include "platform/dbf/TableLock.h"
#include "platform/dbf/TableReplacement.h"
#include "platform/text/AsciiCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <optional>
#include <ranges>

namespace dbf {
namespace {

db::Error noTable(const QString &tablePath) { return db::Error(QStringLiteral("找不到表文件“%1”").arg(tablePath)); }

QString inFolder(const QString &folder, const QString &path) { return QDir(folder).filePath(QFileInfo(path).fileName()); }

// Puts each (from, to) pair back, newest first, as far as it goes.
void moveBack(const std::vector<std::pair<QString, QString>> &moved)
{
    // A rename that fails is passed over, so the remaining files still get their chance to go
    // back.
    for (const auto &[from, to] : std::views::reverse(moved))
        QFile::rename(to, from);
}

} // namespace

// Lists the table file first, exactly as the caller wrote its path, then the memo and index files
// found beside it.
QStringList tableFiles(const QString &tablePath)
{
    const QFileInfo table(tablePath);
    const QString name = table.fileName();
    // Cut at the last dot, so the companions of a.b.dbf are looked for under a.b.
    const QString base = name.left(name.lastIndexOf(u'.'));
    QStringList files{tablePath};
    // Every case of a companion's extension belongs to the table: one left
    // behind would be taken for the companion of the table that comes next.
    for (const QString &entry : table.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // Four more characters are the dot and a three-letter extension: for orders, orders.fpt
        // fits and orders.fpt.bak does not. The base name must agree in case, unlike the
        // extension.
        if (entry.size() != base.size() + 4 || !entry.startsWith(base + u'.'))
            continue;
        const QString extension = entry.right(3);
        if (text::equalsIgnoringAsciiCase(extension, QStringLiteral("fpt")) ||
            text::equalsIgnoringAsciiCase(extension, QStringLiteral("cdx")))
            files << table.dir().filePath(entry);
    }
    return files;
}

namespace {

// Copies each of the table's files that target() names a path for (an empty
// path leaves the file behind), at one moment of the table.
template <typename Target>
QStringList copyHeldTable(const QString &tablePath, Target &&target)
{
    const std::shared_ptr<TableState> state = tableState(tablePath);
    const ReplacementLock replacing(tablePath, *state);
    // Looked at under the replacement lock, so that a replacement halfway through its renames is
    // not taken for a missing table.
    if (!QFileInfo(tablePath).isFile())
        throw noTable(tablePath);
    const FileHandle table(tablePath, FileHandle::Mode::Read);
    // Held with the state's mutex until the last file is copied, so the table and its memo file
    // match: other readers may go on, writers wait.
    table.lock(LockMode::Shared);
    const std::shared_lock lock(state->mutex);
    QStringList copies;
    for (const QString &file : tableFiles(tablePath)) {
        const QString copy = target(file);
        if (copy.isEmpty())
            continue;
        copies << copy;
        copyFile(file, copy);
    }
    return copies;
}

} // namespace

QStringList copyTableFiles(const QString &tablePath, const QString &targetFolder)
{
    return copyHeldTable(tablePath, [&](const QString &file) { return inFolder(targetFolder, file); });
}

QStringList copyTableWithoutIndex(const QString &tablePath, const QString &targetTablePath)
{
    // Assumes a path ending in a dot and three letters: new.dbf gives new, and the memo file then
    // becomes new.fpt whatever the case of the source's extension.
    const QString base = targetTablePath.left(targetTablePath.size() - 4);
    return copyHeldTable(tablePath, [&](const QString &file) {
        // This comparison works because tableFiles returns the table's path unchanged.
        if (file == tablePath)
            return targetTablePath;
        // An index gets the empty path, which makes copyHeldTable leave it out.
        return text::equalsIgnoringAsciiCase(file.right(3), QStringLiteral("fpt")) ? base + QStringLiteral(".fpt")
                                                                                 : QString();
    });
}

QString moveTableFiles(const QString &tablePath, const QString &targetFolder)
{
    const QString target = inFolder(targetFolder, tablePath);
    // The two folder locks would wait for each other.
    if (QFileInfo(QFileInfo(tablePath).absolutePath()).canonicalFilePath() ==
        QFileInfo(targetFolder).canonicalFilePath())
        throw db::Error(QStringLiteral("表文件“%1”已在目录“%2”中").arg(tablePath, targetFolder));
    const std::shared_ptr<TableState> state = tableState(tablePath);
    const std::shared_ptr<TableState> targetState = tableState(target);
    // Both folder locks come first, then the file lock, then the two mutexes: a thread that
    // already held a table could otherwise block a replacement it is itself waiting for.
    const ReplacementLock leaving(tablePath, *state);
    const ReplacementLock arriving(target, *targetState);
    const std::optional<FileHandle> held = lockedTableFile(tablePath);
    if (!held)
        throw noTable(tablePath);
    const std::unique_lock lock(state->mutex);
    const std::unique_lock targetLock(targetState->mutex);

    std::vector<std::pair<QString, QString>> moved;
    try {
        // The list of files is complete before the first one moves, so the changing folder does
        // not affect it.
        for (const QString &file : tableFiles(tablePath)) {
            moveFile(file, inFolder(targetFolder, file));
            // Recorded after the move succeeded, so moveBack touches just the files that really
            // went; the one that failed is still in its old place.
            moved.emplace_back(file, inFolder(targetFolder, file));
        }
    } catch (const db::Error &) {
        moveBack(moved);
        throw;
    }
    // Both paths changed their meaning: the old one has lost its table and the new one has gained
    // one, so users of either must look again.
    ++state->generation;
    ++targetState->generation;
    // A move changes the entries of two folders, so both are synced.
    syncFolderOf(tablePath);
    syncFolderOf(target);
    return target;
}

void copyFile(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite: a file already at the target makes this throw and stays as
    // it is.
    QFile source(from);
    if (!source.copy(to))
        throw db::Error(QStringLiteral("无法把文件“%1”复制到“%2”：%3").arg(from, to, source.errorString()));
}

void moveFile(const QString &from, const QString &to)
{
    // rename() alone would replace the file there.
    QFile source(from);
    // The existence test runs before the rename. In the message it is asked again, because an
    // occupied target leaves no error text in source.
    if (QFileInfo::exists(to) || !source.rename(to))
        throw db::Error(QStringLiteral("无法把文件“%1”移到“%2”：%3")
                            .arg(from, to, QFileInfo::exists(to) ? QStringLiteral("目标文件已经存在") : source.errorString()));
}

} // namespace dbf
