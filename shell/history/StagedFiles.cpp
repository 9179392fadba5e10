// Staging files and installing them together; see StagedFiles.h.
#include "shell/history/StagedFiles.h"

#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/dbf/TableFileTransfer.h"
#include "platform/dbf/TableFiles.h"
#include "shell/UndoSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QTemporaryDir hiddenFolderIn(const QString &folder, const QString &purpose)
{
    QTemporaryDir made(QDir(folder).filePath(u'.' + purpose + QStringLiteral("-XXXXXX")));
    if (!made.isValid())
        throw db::Error(QStringLiteral("无法在“%1”中建立目录：%2").arg(folder, made.errorString()));
    return made;
}

void renameFile(const QString &from, const QString &to)
{
    QFile file(from);
    if (QFileInfo::exists(to) || !file.rename(to))
        throw db::Error(QStringLiteral("无法把文件“%1”移到“%2”：%3")
                            .arg(from, to, QFileInfo::exists(to) ? QStringLiteral("目标文件已经存在") : file.errorString()));
}

QString baseNameOf(const QString &fileName) { return fileName.left(fileName.lastIndexOf(u'.')); }

} // namespace

StagedFiles::StagedFiles(const QString &folder)
    : folder(folder), staging(hiddenFolderIn(folder, QStringLiteral("staging"))),
      aside(hiddenFolderIn(folder, QStringLiteral("replaced")))
{
}

void StagedFiles::stageTable(const QString &tablePath)
{
    dbf::copyTableFiles(tablePath, staging.path());
    stagedTables << QFileInfo(tablePath).fileName();
}

void StagedFiles::stageFile(const QString &path)
{
    const QString copy = newStagedFile(QFileInfo(path).fileName());
    QFile file(path);
    if (!file.copy(copy))
        throw db::Error(QStringLiteral("无法把文件“%1”复制到“%2”：%3").arg(path, copy, file.errorString()));
}

QString StagedFiles::newStagedFile(const QString &fileName)
{
    stagedFiles << fileName;
    return staging.filePath(fileName);
}

void StagedFiles::removeTable(const QString &tableName) { tablesToRemove << tableName; }

void StagedFiles::removeFile(const QString &fileName) { filesToRemove << fileName; }

void StagedFiles::install(const QString &failureSummary)
{
    const QDir target(folder);
    UndoSteps undo;
    const auto tableAside = [&](const QString &tableName) {
        const QString existing = dbf::findTable(folder, tableName);
        if (existing.isEmpty())
            return;
        const QString moved = dbf::moveTableFiles(existing, aside.path());
        undo.add([this, moved] { dbf::moveTableFiles(moved, folder); });
    };
    const auto fileAside = [&](const QString &fileName) {
        const QString existing = db::existingFileIgnoringCase(target.filePath(fileName));
        if (existing.isEmpty())
            return;
        const QString moved = QDir(aside.path()).filePath(QFileInfo(existing).fileName());
        renameFile(existing, moved);
        undo.add([existing, moved] { renameFile(moved, existing); });
    };
    try {
        for (const QString &table : std::as_const(tablesToRemove))
            tableAside(table);
        for (const QString &file : std::as_const(filesToRemove))
            fileAside(file);
        for (const QString &table : std::as_const(stagedTables)) {
            tableAside(baseNameOf(table));
            const QString installed = dbf::moveTableFiles(staging.filePath(table), folder);
            undo.add([this, installed] { dbf::moveTableFiles(installed, staging.path()); });
        }
        for (const QString &file : std::as_const(stagedFiles)) {
            fileAside(file);
            const QString installed = target.filePath(file);
            renameFile(staging.filePath(file), installed);
            undo.add([this, installed, file] { renameFile(installed, staging.filePath(file)); });
        }
    } catch (const std::exception &error) {
        undo.rollBack(failureSummary, error);
    }
}
