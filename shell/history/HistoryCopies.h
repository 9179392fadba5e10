// Where the history copies of a system lie: below the folder "History" of
// the program folder, one folder per system named by its history name, and
// in it one copy of the system folder per day, named yyyy-mm-dd and
// recognised by the Data.mdb it holds.
//
// Promises: a history name that is not one plain file name (IsPlainFileName)
// has no history folder, so nothing outside the system's own history folder
// is ever listed, written or deleted.
#pragma once

#include <QString>
#include <QStringList>

// Whether a name read from a store or a file may name a file or folder of a
// folder: not empty, no path separator, no "..", no control character, and
// not hidden (no leading ".", which also rules out "." itself).
bool IsPlainFileName(const QString &name);

// The system's history folder; empty when the history name is unusable.
QString HistoryFolderOf(const QString &programFolder, const QString &historyName);

// The names of the copies in the history folder, sorted by name (oldest
// first); folders without a Data.mdb are no copies. None when the folder
// is empty or does not exist.
QStringList HistoryCopies(const QString &historyFolder);
