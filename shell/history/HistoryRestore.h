// Restoring the open system's data tables, and on request its collect
// tables and reports, from a history copy.
//
// Promises:
// - The system folder changes only after every file to bring back was
//   copied out of the copy into a hidden staging folder of the system
//   folder; a file that cannot be copied (one the copy lacks among them)
//   ends the restore with db::Error naming it, and nothing has changed.
// - Files of the system folder that the restore replaces are moved aside
//   as whole tables (TableFileTransfer.h), never deleted before the new
//   ones are in place; when a step fails, what was installed goes and what
//   was moved aside comes back, and db::Error tells the user so.
// - Every data table the copy's store describes is restored, with its memo
//   and index files, unless the system's own store no longer describes it
//   (its file could not be shown): such a table is named, not restored.
//   A data table of the system that the copy lacks is kept and stays
//   listed. Field tables are neither replaced nor removed.
// - With collects and reports, the system's collect tables and the report
//   files of its ReportName rows give way to those of the copy whose
//   source table is restored; without, they all stay, files and list
//   entries. Data.mdb stays; the copy's comes only into a folder without one.
// - The system file is written last from the lists that result, with the
//   copy's version text.
#pragma once

#include "shell/history/HistoryCopyContents.h"

#include <QString>
#include <QStringList>

namespace HistoryRestore {

// The open system as the restore sees it.
struct SystemState {
    QString folder;
    QString systemName;
    QString dataConnection;
    qint32 systemNumber = 0;
    QStringList tables;
    QStringList collects;
    QStringList reports;
};

struct Outcome {
    QString version;
    QStringList tables;
    QStringList collects;
    QStringList reports;
    // Tables of the copy that the system no longer describes.
    QStringList notRestored;
};

// No data set of the caller writes the system's tables meanwhile; one that
// shows them holds its rows in memory and is let go of once the restore
// succeeded.
Outcome Restore(const QString &copyFolder, const HistoryCopyContents &copy, bool withCollectsAndReports,
                const SystemState &system);

} // namespace HistoryRestore
