// Bringing a set of files into a folder in one go: each file is first
// copied into a hidden staging folder of the target folder, and only when
// all are there does install() change the folder.
//
// Promises:
// - Staging changes nothing in the folder; a file that cannot be staged
//   raises db::Error naming it.
// - install() moves aside every file of the folder that a staged file
//   replaces (a table with its companions, found without regard to ASCII
//   case, as TableFileTransfer.h moves tables) and every file marked for
//   removal, then moves the staged files in. When a step fails, what was
//   moved in goes back to staging and what was moved aside comes back, and
//   db::Error gives the summary and the reason. Nothing is deleted before
//   the whole set is in place; what was moved aside goes with the object.
// - The hidden folders lie inside the folder (so every move is a rename on
//   one file system) and are removed, with what they hold, when the object
//   goes.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class StagedFiles {
public:
    explicit StagedFiles(const QString &folder);
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Copies a table with its companions, or a plain file, into staging.
    void stageTable(const QString &tablePath);
    void stageFile(const QString &path);
    // Where the caller writes a file of that name into staging; it is
    // installed like a copied one.
    QString newStagedFile(const QString &fileName);

    // Files of the folder that install() takes away: a table by name, a
    // plain file by its name (any ASCII case); missing ones are no error.
    void removeTable(const QString &tableName);
    void removeFile(const QString &fileName);

    void install(const QString &failureSummary);

private:
    QString folder;
    QTemporaryDir staging;
    QTemporaryDir aside;
    QStringList stagedTables; // file names in staging
    QStringList stagedFiles;
    QStringList tablesToRemove;
    QStringList filesToRemove;
};
