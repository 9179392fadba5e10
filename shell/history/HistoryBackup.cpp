// Building a history copy; see HistoryBackup.h.
#include "shell/history/HistoryBackup.h"

#include "platform/db/Error.h"
#include "platform/dbf/TableFileTransfer.h"
#include "platform/text/AsciiCase.h"
#include "shell/history/HiddenFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace HistoryBackup {
namespace {

const QString failure = QStringLiteral("系统数据备份失败：");

void renameFolder(const QString &from, const QString &to)
{
    if (!QDir().rename(from, to))
        throw db::Error(QStringLiteral("无法把目录“%1”改名为“%2”。").arg(from, to));
}

// Builds the copy, replacing one of its name.
void build(const QString &systemFolder, const QString &historyFolder, const QString &copyName)
{
    const QTemporaryDir building = HiddenFolderIn(historyFolder, copyName);
    CopySystemFiles(systemFolder, building.path());
    // The hidden folder was made private; the copy is as open as the others.
    QFile::setPermissions(building.path(), QFileInfo(historyFolder).permissions());
    const QString copy = QDir(historyFolder).filePath(copyName);
    if (!QFileInfo::exists(copy)) {
        renameFolder(building.path(), copy);
        return;
    }
    // The old copy goes into a hidden folder that takes it away once the
    // new one is in place; it comes back when the new one cannot go there.
    const QTemporaryDir replaced = HiddenFolderIn(historyFolder, copyName + QStringLiteral("-replaced"));
    const QString old = QDir(replaced.path()).filePath(copyName);
    renameFolder(copy, old);
    try {
        renameFolder(building.path(), copy);
    } catch (...) {
        QDir().rename(old, copy);
        throw;
    }
}

} // namespace

bool MakeBackupFolder(const QString &historyFolder, const QString &copyName)
{
    if (!QDir().mkpath(historyFolder))
        throw db::Error(failure + QStringLiteral("无法建立目录“%1”。").arg(historyFolder));
    return !QFileInfo::exists(QDir(historyFolder).filePath(copyName));
}

void CopySystemFiles(const QString &systemFolder, const QString &targetFolder)
{
    const QFileInfoList entries = QDir(systemFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    QSet<QString> copied;
    // Tables first, each with its companions, so that a memo file never
    // belongs to another moment than its table.
    for (const QFileInfo &entry : entries)
        if (text::equalsIgnoringAsciiCase(entry.suffix(), QStringLiteral("dbf")))
            for (const QString &copy : dbf::copyTableFiles(entry.filePath(), targetFolder))
                copied.insert(QFileInfo(copy).fileName());
    for (const QFileInfo &entry : entries)
        if (!copied.contains(entry.fileName()))
            dbf::copyFile(entry.filePath(), QDir(targetFolder).filePath(entry.fileName()));
}

void BuildCopy(const QString &systemFolder, const QString &historyFolder, const QString &copyName)
{
    try {
        build(systemFolder, historyFolder, copyName);
    } catch (const db::Error &error) {
        throw db::Error(failure + error.message());
    }
}

} // namespace HistoryBackup
