// Making a history copy of a system folder: the copy of today (or of any
// name) below the system's history folder, built whole before anyone sees
// it.
//
// Promises:
// - A copy holds every file of the system folder under its own name: the
//   free tables with their memo and index files (each table copied at one
//   moment of it, TableFileTransfer.h), Data.mdb, the system file, the
//   reports. Hidden files (names beginning ".", the free-table engine's
//   scratch files among them), sub-folders and symbolic links are not part
//   of a system and are left out.
// - The copy is built under a hidden name beside the copies and renamed to
//   its own name only once every file is in it; an existing copy of that
//   name is replaced in the same way, and kept when anything fails. A file
//   that cannot be copied ends the backup with db::Error naming it, and the
//   half-made copy is removed.
#pragma once

#include <QString>

namespace HistoryBackup {

// Makes the folder "History" of the program folder and the system's
// history folder in it where they are missing; false when the copy of that
// name exists already (nothing is made then). db::Error when a folder
// cannot be made.
bool MakeBackupFolder(const QString &historyFolder, const QString &copyName);

// Copies the files of the system folder into the (empty) target folder.
void CopySystemFiles(const QString &systemFolder, const QString &targetFolder);

// Builds the copy of that name in the history folder, replacing one there.
void BuildCopy(const QString &systemFolder, const QString &historyFolder, const QString &copyName);

} // namespace HistoryBackup
