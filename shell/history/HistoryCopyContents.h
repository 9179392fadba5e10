// What a history copy offers to a restore: the version and the name lists
// of its system file, and the data tables its Data.mdb describes for the
// system, each with the source table of its collect tables and reports.
//
// Promises: every name handed out may become a file name in the system
// folder. Table and collect names pass the table-name checks, report names
// are plain file names (HistoryCopies.h); others, which only a damaged or
// crafted copy holds, are left out.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct HistoryCopyContents {
    QString version;
    // The system's TableName rows in the copy's store, in store order.
    QStringList tables;
    // The lists of the copy's system file.
    QStringList collects;
    QStringList reports;
    // The source table's name of each collect table and report, by its
    // name in ASCII lower case; missing when the copy's store has no row.
    QHash<QString, QString> collectSources;
    QHash<QString, QString> reportSources;
};

// The copy's system file is the system's name + ".dbs" in the copy folder
// (any case of the name). Nothing when the file is refused as no system
// file (the user was told); db::Error when it or the copy's store cannot
// be read.
std::optional<HistoryCopyContents> ReadHistoryCopy(const QString &copyFolder, const QString &systemName,
                                                   qint32 systemNumber, const QString &databasePassword);
