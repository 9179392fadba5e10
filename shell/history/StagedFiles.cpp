// Staging files and installing them together; see StagedFiles.h.
#include "shell/history/StagedFiles.h"

#include "platform/db/FileLookup.h"
#include "platform/dbf/TableFileTransfer.h"
#include "platform/dbf/TableFiles.h"
#include "shell/UndoSteps.h"
#include "shell/history/HiddenFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Gathers files in a hidden staging folder and then swaps them into the target folder, pairing
// each move with a step that undoes it. Staging calls fill the folder and record file names, the
// remove calls record names only, and install works through these lists: removals first, then
// tables, then plain files. The lists are not cleared afterwards, so one object serves one
// install.
QString baseNameOf(const QString &fileName) { return fileName.left(fileName.lastIndexOf(u'.')); }

} // namespace

StagedFiles::StagedFiles(const QString &folder)
    : folder(folder), staging(HiddenFolderIn(folder, QStringLiteral("staging"))),
      aside(HiddenFolderIn(folder, QStringLiteral("replaced")))
{
}

void StagedFiles::stageTable(const QString &tablePath)
{
    // The name is recorded only after the copy succeeded, so stagedTables never lists a table
    // whose copying threw.
    dbf::copyTableFiles(tablePath, staging.path());
    stagedTables << QFileInfo(tablePath).fileName();
}

void StagedFiles::stageFile(const QString &path)
{
    dbf::copyFile(path, newStagedFile(QFileInfo(path).fileName()));
}

QString StagedFiles::newStagedFile(const QString &fileName)
{
    // The name is recorded before the file exists. install moves every recorded name, so the
    // caller must have written the file by then.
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
        // Added only after the move went through, so a rollback covers just the moves that
        // happened. The new path is captured by value because the step outlives this lambda's
        // locals.
        undo.add([this, moved] { dbf::moveTableFiles(moved, folder); });
    };
    const auto fileAside = [&](const QString &fileName) {
        const QString existing = db::existingFileIgnoringCase(target.filePath(fileName));
        if (existing.isEmpty())
            return;
        const QString moved = QDir(aside.path()).filePath(QFileInfo(existing).fileName());
        dbf::moveFile(existing, moved);
        undo.add([existing, moved] { dbf::moveFile(moved, existing); });
    };
    try {
        for (const QString &table : std::as_const(tablesToRemove))
            tableAside(table);
        for (const QString &file : std::as_const(filesToRemove))
            fileAside(file);
        for (const QString &table : std::as_const(stagedTables)) {
            // Staged names carry an extension while findTable wants none, so "Orders.dbf" is
            // looked up as "Orders". A table that was also marked for removal is already aside,
            // and this call then finds nothing.
            tableAside(baseNameOf(table));
            const QString installed = dbf::moveTableFiles(staging.filePath(table), folder);
            undo.add([this, installed] { dbf::moveTableFiles(installed, staging.path()); });
        }
        for (const QString &file : std::as_const(stagedFiles)) {
            fileAside(file);
            const QString installed = target.filePath(file);
            dbf::moveFile(staging.filePath(file), installed);
            undo.add([this, installed, file] { dbf::moveFile(installed, staging.filePath(file)); });
        }
    } catch (const std::exception &error) {
        // Catches std::exception and not just db::Error, so other standard failures halfway
        // through also lead to the undo steps.
        undo.rollBack(failureSummary, error);
    }
}
