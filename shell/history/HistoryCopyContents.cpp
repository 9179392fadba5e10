// Reading a history copy; see HistoryCopyContents.h.
#include "shell/history/HistoryCopyContents.h"

#include "platform/db/Connection.h"
#include "platform/db/FileLookup.h"
#include "platform/text/AsciiCase.h"
#include "shell/history/HistoryCopies.h"
#include "store/TIM.h"
#include "store/UsableTableNames.h"

#include <QDir>

namespace {

// Name -> source table name for the rows of a metadata table that name a
// data table by its number.
QHash<QString, QString> sourcesOf(const db::Connection &store, qint32 systemNumber, const QString &nameColumn,
                                  const QString &table)
{
    // Column and table names cannot be bound as parameters, so they are written into the statement
    // and must be fixed names, as both calls below pass; the system number is bound.
    const db::ResultSet rows = store.query(QStringLiteral("select [%1], [TableNumber] from [%2] where "
                                                          "[SystemNumber] = ?")
                                               .arg(nameColumn, table),
                                           {systemNumber});
    const db::ResultSet tables = store.query(
        QStringLiteral("select [TableNumber], [TableName] from [TableName] where [SystemNumber] = ?"), {systemNumber});
    QHash<qint32, QString> tableNames;
    for (const std::vector<db::Value> &row : tables.rows)
        tableNames.insert(row.at(0).toInt(), row.at(1).toString());
    QHash<QString, QString> sources;
    for (const std::vector<db::Value> &row : rows.rows) {
        // Keys are lower-cased in ASCII, so a lookup must do the same: "Sales" with table number
        // 3, where 3 is T, is found as "sales" with value T. A row whose number has no table is
        // passed over, and a later row of that name may then count.
        const QString key = text::asciiLower(row.at(0).toString());
        // The first row of a name counts, as a lookup of that name finds it.
        if (!sources.contains(key) && tableNames.contains(row.at(1).toInt()))
            sources.insert(key, tableNames.value(row.at(1).toInt()));
    }
    return sources;
}

} // namespace

std::optional<HistoryCopyContents> ReadHistoryCopy(const QString &copyFolder, const QString &systemName,
                                                   qint32 systemNumber, const QString &databasePassword)
{
    const TIM im;
    const QString named = QDir(copyFolder).filePath(systemName + QStringLiteral(".dbs"));
    const QString systemFile = db::existingFileIgnoringCase(named);
    HistoryCopyContents copy;
    // The copy's tables are those its store describes, not its file's list.
    QStringList filedTables;
    // When the search found no file, the plain name is tried; if reading fails, the result is
    // empty and the store is not opened.
    if (!im.ReadSystemFile(systemFile.isEmpty() ? named : systemFile, copy.version, filedTables, copy.collects,
                           copy.reports))
        return std::nullopt;
    usablenames::TakeOutUnusable(copy.collects);
    // A report name is tested with its extension, in the form it has as a file name; "a/b" is
    // dropped for its separator.
    copy.reports.removeIf([](const QString &name) { return !IsPlainFileName(name + QStringLiteral(".rcf")); });

    const db::Connection store(im.BuildJetConnectionString(copyFolder, QStringLiteral("Data.mdb"), databasePassword));
    const db::ResultSet rows = store.query(
        QStringLiteral("select [TableName] from [TableName] where [SystemNumber] = ?"), {systemNumber});
    for (const std::vector<db::Value> &row : rows.rows)
        copy.tables << row.at(0).toString();
    usablenames::TakeOutUnusable(copy.tables);
    // These maps are not filtered as the lists are and may hold names taken out above. Start from
    // a listed name and look up its source, which may be absent, since the lists come from the
    // system file and the sources from the store.
    copy.collectSources = sourcesOf(store, systemNumber, QStringLiteral("CollectTableName"), QStringLiteral("Collect"));
    copy.reportSources = sourcesOf(store, systemNumber, QStringLiteral("ReportName"), QStringLiteral("ReportName"));
    return copy;
}
