// Restoring a system from a history copy; see HistoryRestore.h.
#include "shell/history/HistoryRestore.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/dbf/TableFiles.h"
#include "platform/text/AsciiCase.h"
#include "shell/history/HistoryCopies.h"
#include "shell/history/StagedFiles.h"
#include "store/TIM.h"
#include "store/UsableTableNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace HistoryRestore {
namespace {

// Plans by name first and touches files afterwards. planOf decides which tables, collects and
// reports the system will hold, Restore stages the copy's files for them together with a newly
// written system file, then marks the old collects and reports for removal, and
// StagedFiles::install makes the change. The order matters: whatever fails before install leaves
// the system's own files as they were. The Outcome handed back is the same one the system file was
// written from, so a caller that adopts its lists agrees with the folder.
const QString reportExtension = QStringLiteral(".rcf");

// The copy and the system may spell one table differently, so "Orders" is found in a list holding
// "ORDERS". An empty list gives false.
bool listed(const QStringList &names, const QString &name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &other) { return text::equalsIgnoringAsciiCase(other, name); });
}

// The names whose source table (by lower-cased name) is among the tables.
QStringList fromTables(const QStringList &names, const QHash<QString, QString> &sources, const QStringList &tables)
{
    QStringList kept;
    // The sources are keyed by lower-cased name: collect "Sum1" is looked up as "sum1", and with
    // source "Orders" it is kept if the tables hold "ORDERS". It keeps its own spelling, and a
    // name without a source entry is dropped.
    for (const QString &name : names)
        if (const auto source = sources.constFind(text::asciiLower(name));
            source != sources.constEnd() && listed(tables, *source))
            kept << name;
    return kept;
}

// Column and table go into the SQL text, because a placeholder can stand only for a value; pass
// fixed names here, as both callers do. The system number is bound. Without an "order by" the row
// order is the database's own.
QStringList storedNames(const QString &dataConnection, qint32 systemNumber, const QString &column,
                        const QString &table)
{
    QStringList names;
    const db::ResultSet rows =
        db::Connection(dataConnection)
            .query(QStringLiteral("select [%1] from [%2] where [SystemNumber] = ?").arg(column, table), {systemNumber});
    for (const std::vector<db::Value> &row : rows.rows)
        names << row.at(0).toString();
    return names;
}

// A file of the copy, which it must hold; found is the lookup's answer.
QString required(const QString &found, const QString &copyFolder, const QString &fileName)
{
    // An empty lookup result means the file was not found. Throwing here, while files are still
    // being staged, is what ends a restore from an incomplete copy early.
    if (found.isEmpty())
        throw db::Error(QStringLiteral("历史库备份中没有文件“%1”。").arg(QDir(copyFolder).filePath(fileName)));
    return found;
}

QString copyFile(const QString &copyFolder, const QString &fileName)
{
    return required(db::existingFileIgnoringCase(QDir(copyFolder).filePath(fileName)), copyFolder, fileName);
}

// The lookup takes the bare table name; ".dbf" is added only so that the error names a file the
// user can look for.
QString copyTable(const QString &copyFolder, const QString &tableName)
{
    return required(dbf::findTable(copyFolder, tableName), copyFolder, tableName + QStringLiteral(".dbf"));
}

// What the system holds once the copy is restored, and which of the copy's
// tables it can take.
Outcome planOf(const HistoryCopyContents &copy, bool withCollectsAndReports, const SystemState &system,
               QStringList &restored)
{
    // restored is appended to and then becomes the start of outcome.tables, so the caller must
    // pass it empty.
    Outcome outcome;
    outcome.version = copy.version;
    const QStringList described = storedNames(system.dataConnection, system.systemNumber,
                                              QStringLiteral("TableName"), QStringLiteral("TableName"));
    // With Orders and Stock in the copy, and Orders and Staff both described and listed by the
    // system, Orders goes to restored, Stock to notRestored, and outcome.tables ends as Orders,
    // Staff.
    for (const QString &table : copy.tables)
        (listed(described, table) ? restored : outcome.notRestored) << table;
    outcome.tables = restored;
    // The test is against the copy's tables and not against restored, so a name just put into
    // notRestored does not return through the system's own list.
    for (const QString &table : system.tables)
        if (!listed(copy.tables, table))
            outcome.tables << table;
    // Filtered by restored and not by outcome.tables: a collect whose source table is merely kept
    // by the system does not come from the copy.
    outcome.collects = withCollectsAndReports ? fromTables(copy.collects, copy.collectSources, restored)
                                              : system.collects;
    outcome.reports = withCollectsAndReports ? fromTables(copy.reports, copy.reportSources, restored)
                                             : system.reports;
    return outcome;
}

} // namespace

Outcome Restore(const QString &copyFolder, const HistoryCopyContents &copy, bool withCollectsAndReports,
                const SystemState &system)
{
    QStringList restored;
    const Outcome outcome = planOf(copy, withCollectsAndReports, system, restored);
    StagedFiles files(system.folder);
    // Only staging stands inside this try, because its message says that the system has not
    // changed. Errors of install pass by it and carry install's own summary.
    try {
        for (const QString &table : restored)
            files.stageTable(copyTable(copyFolder, table));
        if (withCollectsAndReports) {
            for (const QString &collect : std::as_const(outcome.collects))
                files.stageTable(copyTable(copyFolder, collect));
            for (const QString &report : std::as_const(outcome.reports))
                files.stageFile(copyFile(copyFolder, report + reportExtension));
        }
        // An existing store is left alone, so the descriptions that planOf read from the system
        // stay in force.
        if (db::existingFileIgnoringCase(QDir(system.folder).filePath(QStringLiteral("Data.mdb"))).isEmpty())
            files.stageFile(copyFile(copyFolder, QStringLiteral("Data.mdb")));
        // The system file keeps the name it has, whatever its case.
        const QString ownName = system.systemName + QStringLiteral(".dbs");
        // If the folder holds "ORDERS.DBS" for the system "Orders", the new file is staged as
        // "ORDERS.DBS" and takes the old one's place under that name. Being staged last, it is
        // also the last file install moves in.
        const QString own = db::existingFileIgnoringCase(QDir(system.folder).filePath(ownName));
        TIM().WriteSystemFile(outcome.version, files.newStagedFile(own.isEmpty() ? ownName : QFileInfo(own).fileName()),
                              outcome.tables, outcome.collects, outcome.reports);
    } catch (const db::Error &error) {
        throw db::Error(QStringLiteral("从历史库恢复数据失败，系统没有改变：\n") + error.message());
    }

    if (withCollectsAndReports) {
        // A working copy, since TakeOutUnusable changes the list it is given and system is const.
        // Only the names left in it are marked for removal.
        QStringList collects = system.collects;
        usablenames::TakeOutUnusable(collects);
        for (const QString &collect : std::as_const(collects))
            files.removeTable(collect);
        // These names come from database rows and not from system.reports, so each is tested as a
        // file name, extension included, before it may mark a file.
        for (const QString &report : storedNames(system.dataConnection, system.systemNumber,
                                                 QStringLiteral("ReportName"), QStringLiteral("ReportName")))
            if (IsPlainFileName(report + reportExtension))
                files.removeFile(report + reportExtension);
    }
    // install throws when it fails, so the outcome reaches the caller only once the files are in
    // place.
    files.install(QStringLiteral("从历史库恢复数据失败，已恢复原来的文件：\n"));
    return outcome;
}

} // namespace HistoryRestore
