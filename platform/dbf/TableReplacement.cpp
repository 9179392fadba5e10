// The commit protocol of whole-file rewrites. rename() replaces a file in
// one step, but a table is two files; the marker file is what makes the pair
// change together: its existence says that both new files are complete.
#include "platform/dbf/TableReplacement.h"

#include "platform/db/Error.h"
#include "platform/dbf/FileHandle.h"
#include "platform/dbf/TableFiles.h"
#include "platform/text/AsciiCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace dbf {
namespace {

struct HiddenNames {
    QString table;
    QString memo;
    QString marker;
};

HiddenNames hiddenNames(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QDir folder = info.dir();
    const QString hidden = u'.' + info.fileName();
    return {folder.filePath(hidden + QStringLiteral(".new")), folder.filePath(hidden + QStringLiteral(".memo.new")),
            folder.filePath(hidden + QStringLiteral(".commit"))};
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

void install(const QString &tablePath, const HiddenNames &names, const QString &memoName, bool withMemo)
{
    const QString memoPath = memoName.isEmpty() ? QString() : QFileInfo(tablePath).dir().filePath(memoName);
    if (withMemo) {
        if (exists(names.memo))
            renameOver(names.memo, memoPath);
    } else {
        removeFile(memoPath);
    }
    if (exists(names.table))
        renameOver(names.table, tablePath);
    syncFolderOf(tablePath);
    removeFile(names.marker);
}

} // namespace

TableReplacement::TableReplacement(const QString &tablePath) : tablePath(tablePath)
{
    const HiddenNames names = hiddenNames(tablePath);
    newTable = names.table;
    newMemo = names.memo;
    marker = names.marker;
}

TableReplacement::~TableReplacement()
{
    if (committed)
        return;
    QFile::remove(newTable);
    QFile::remove(newMemo);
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
    FileHandle markerFile(marker, FileHandle::Mode::Replace);
    markerFile.writeAt(0, text.constData(), text.size());
    markerFile.sync();
    syncFolderOf(tablePath);
    committed = true;
    install(tablePath, hiddenNames(tablePath), memoName, withMemo);
}

void finishInterruptedReplacement(const QString &tablePath, TableState &state)
{
    const HiddenNames names = hiddenNames(tablePath);
    if (!exists(names.marker) && !exists(names.table) && !exists(names.memo))
        return;
    const std::unique_lock lock(state.mutex);
    if (exists(names.marker)) {
        QFile markerFile(names.marker);
        if (!markerFile.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("打不开文件“%1”").arg(names.marker));
        const QList<QByteArray> lines = markerFile.readAll().split('\n');
        // The memo name comes from a file: only the table's own memo file may
        // be renamed over or removed.
        const QString memoName = lines.isEmpty() ? QString() : QString::fromUtf8(lines[0]);
        const QString ownMemoName = QFileInfo(newCompanionPath(tablePath, QStringLiteral("fpt"))).fileName();
        if (lines.size() < 2 || (lines[1] != "1" && lines[1] != "0")
            || !(memoName.isEmpty() || text::equalsIgnoringAsciiCase(memoName, ownMemoName)))
            throw db::Error(QStringLiteral("文件“%1”已损坏").arg(names.marker));
        install(tablePath, names, memoName, lines[1] == "1");
        ++state.generation;
    } else {
        removeFile(names.table);
        removeFile(names.memo);
    }
}

} // namespace dbf
