// The commit protocol of whole-file rewrites. rename() replaces a file in
// one step, but a table is two files; the marker file is what makes the pair
// change together: its existence says that both new files are complete.
#include "platform/dbf/TableReplacement.h"

#include "platform/db/Error.h"
#include "platform/dbf/FileHandle.h"
#include "platform/dbf/TableFiles.h"
#include "platform/dbf/WriteSteps.h"
#include "platform/text/AsciiCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {
namespace {

struct HiddenNames {
    QString table;
    QString memo;
    QString marker;
    QString markerDraft; // the marker while it is written, before the rename that commits
};

HiddenNames hiddenNames(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QDir folder = info.dir();
    const QString hidden = u'.' + info.fileName();
    return {folder.filePath(hidden + QStringLiteral(".new")), folder.filePath(hidden + QStringLiteral(".memo.new")),
            folder.filePath(hidden + QStringLiteral(".commit")),
            folder.filePath(hidden + QStringLiteral(".commit.new"))};
}

bool exists(const QString &path) { return QFileInfo::exists(path); }

void renameOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw db::Error(QStringLiteral("文件“%1”改名为“%2”失败：%3")
                            .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void removeFile(const QString &path)
{
    if (!path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw db::Error(QStringLiteral("删除文件“%1”失败：%2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// The marker's text: the memo file's name in the folder (empty when there
// is none to install or remove), then "1" when the new table has one.
QByteArray markerText(const QString &memoName, bool withMemo)
{
    return memoName.toUtf8() + '\n' + (withMemo ? '1' : '0') + '\n';
}

struct MarkerText {
    QString memoName;
    bool withMemo = false;
};

// The marker's text when it is whole. Since markers are renamed into place
// after their text is synced, one that is not whole was left by a writer
// that created the marker in place and stopped before its text: its new
// files were complete, but nothing of them was installed yet.
std::optional<MarkerText> parseMarker(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2 || (lines[1] != "1" && lines[1] != "0"))
        return std::nullopt;
    return MarkerText{QString::fromUtf8(lines[0]), lines[1] == "1"};
}

void install(const QString &tablePath, const HiddenNames &names, const QString &memoName, bool withMemo)
{
    const QString memoPath = memoName.isEmpty() ? QString() : QFileInfo(tablePath).dir().filePath(memoName);
    if (withMemo) {
        if (exists(names.memo))
            renameOver(names.memo, memoPath);
        passWriteStep(WriteStep::MemoInstalled);
    } else {
        removeFile(memoPath);
    }
    if (exists(names.table))
        renameOver(names.table, tablePath);
    syncFolderOf(tablePath);
    removeFile(names.marker);
}

// Under the folder's replacement lock: no replacement of the table runs.
void finishLeftovers(const QString &tablePath, TableState &state)
{
    const HiddenNames names = hiddenNames(tablePath);
    const std::unique_lock lock(state.mutex);
    std::optional<MarkerText> marker;
    if (exists(names.marker)) {
        QFile markerFile(names.marker);
        if (!markerFile.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("打不开文件“%1”").arg(names.marker));
        marker = parseMarker(markerFile.readAll());
    }
    if (!marker) {
        removeFile(names.table);
        removeFile(names.memo);
        removeFile(names.markerDraft);
        removeFile(names.marker);
        return;
    }
    // The memo name comes from a file: only the table's own memo file may be
    // renamed over or removed.
    const QString ownMemoName = QFileInfo(newCompanionPath(tablePath, QStringLiteral("fpt"))).fileName();
    if (!(marker->memoName.isEmpty() || text::equalsIgnoringAsciiCase(marker->memoName, ownMemoName)))
        throw db::Error(QStringLiteral("文件“%1”已损坏").arg(names.marker));
    install(tablePath, names, marker->memoName, marker->withMemo);
    ++state.generation;
}

bool leftoversExist(const QString &tablePath)
{
    const HiddenNames names = hiddenNames(tablePath);
    return exists(names.marker) || exists(names.markerDraft) || exists(names.table) || exists(names.memo);
}

} // namespace

TableReplacement::TableReplacement(const QString &tablePath, const ReplacementLock &) : tablePath(tablePath)
{
    const HiddenNames names = hiddenNames(tablePath);
    newTable = names.table;
    newMemo = names.memo;
}

TableReplacement::~TableReplacement()
{
    if (committed)
        return;
    QFile::remove(newTable);
    QFile::remove(newMemo);
    QFile::remove(hiddenNames(tablePath).markerDraft);
}

void TableReplacement::commit(bool withMemo)
{
    FileHandle(newTable, FileHandle::Mode::Read).sync();
    if (withMemo)
        FileHandle(newMemo, FileHandle::Mode::Read).sync();
    QString memoPath = companionPath(tablePath, QStringLiteral("fpt"));
    if (memoPath.isEmpty() && withMemo)
        memoPath = newCompanionPath(tablePath, QStringLiteral("fpt"));
    const QString memoName = memoPath.isEmpty() ? QString() : QFileInfo(memoPath).fileName();
    const QByteArray text = markerText(memoName, withMemo);
    const HiddenNames names = hiddenNames(tablePath);
    passWriteStep(WriteStep::NewFilesWritten);
    {
        FileHandle draft(names.markerDraft, FileHandle::Mode::Replace);
        passWriteStep(WriteStep::MarkerCreated);
        draft.writeAt(0, text.constData(), text.size());
        draft.sync();
    }
    passWriteStep(WriteStep::MarkerWritten);
    renameOver(names.markerDraft, names.marker);
    // From here the new files win, even if making the rename durable fails.
    committed = true;
    syncFolderOf(tablePath);
    passWriteStep(WriteStep::MarkerInPlace);
    install(tablePath, names, memoName, withMemo);
}

ReplacementLock::ReplacementLock(const QString &tablePath, TableState &state)
    : folder(QFileInfo(tablePath).absolutePath(), FileHandle::Mode::Read)
{
    folder.lock(LockMode::Exclusive);
    if (leftoversExist(tablePath))
        finishLeftovers(tablePath, state);
}

void finishInterruptedReplacement(const QString &tablePath, TableState &state)
{
    if (leftoversExist(tablePath)) {
        const ReplacementLock finished(tablePath, state);
    }
}

bool replacementCommitted(const QString &tablePath)
{
    // Asked at every lock of every table, so only the marker's name is made,
    // by plain text: the same file as hiddenNames(tablePath).marker.
    const qsizetype slash = tablePath.lastIndexOf(u'/');
    const QString marker =
        tablePath.left(slash + 1) + u'.' + tablePath.mid(slash + 1) + QStringLiteral(".commit");
    struct stat info {};
    return ::stat(QFile::encodeName(marker).constData(), &info) == 0;
}

std::optional<FileHandle> lockedTableFile(const QString &tablePath)
{
    if (!QFileInfo(tablePath).isFile())
        return std::nullopt;
    std::optional<FileHandle> file(std::in_place, tablePath, FileHandle::Mode::Read);
    file->lock(LockMode::Exclusive);
    return file;
}

} // namespace dbf
