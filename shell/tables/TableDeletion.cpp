// Deleting a data table and what names it; see TableDeletion.h.
#include "shell/tables/TableDeletion.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/db/SqlName.h"
#include "store/ConditionSwitchOff.h"
#include "store/TIM.h"
#include "store/UsableTableNames.h"

#include <QDir>
#include <QFile>

namespace TableDeletion {
namespace {

// Compared with User_Name when rights are revoked, to pass over this one account.
const QString administratorName = QStringLiteral("管理员");
const QString refusalEnd = QStringLiteral("无法删除该表！");

// A name that is no table name could reach files outside the folder.
QString nameRefusal(const QString &tableName)
{
    const QString problem = usablenames::ProblemOf(tableName);
    return problem.isEmpty() ? problem : problem + refusalEnd;
}

// Only the existence of a row matters, so one row is fetched and its content is ignored.
bool hasRow(const db::Connection &store, const QString &table, int systemNumber, int tableNumber)
{
    return !store
                .query(QStringLiteral("select top 1 [SystemNumber] from %1 where [SystemNumber] = ? and "
                                      "[TableNumber] = ?")
                           .arg(db::quotedName(table)),
                       {systemNumber, tableNumber})
                .rows.empty();
}

// The names come from the MemoTableName rows of this table, so this must run while those rows
// still exist; afterwards nothing would tell which files to delete.
void deleteFieldTableFiles(const SystemStores &system, const db::Connection &data, int tableNumber)
{
    const db::ResultSet fieldTables = data.query(
        QStringLiteral("select [MemoTableName] from [MemoTableName] where [SystemNumber] = ? and [TableNumber] = ?"),
        {system.systemNumber, tableNumber});
    // A name that is no table name has no files in the folder; as a path
    // it would reach some elsewhere.
    for (const std::vector<db::Value> &row : fieldTables.rows)
        if (const QString name = row.at(0).toString(); usablenames::ProblemOf(name).isEmpty())
            DeleteTableFiles(system.systemFolder, name);
}

// The tables are taken from the store itself, not from a fixed list, so a metadata table added
// later is covered too. The statement needs SystemNumber and TableNumber in each table that
// IsUserTableName accepts; one lacking either column would make it fail and end the removal.
void deleteNumberedRows(const SystemStores &system, const db::Connection &data, int tableNumber)
{
    const TIM im;
    for (const QString &table : data.tables())
        if (im.IsUserTableName(table))
            data.execute(QStringLiteral("delete from %1 where [SystemNumber] = ? and [TableNumber] = ?")
                             .arg(db::quotedName(table)),
                         {system.systemNumber, tableNumber});
}

// These rows name the table in either of two columns, so the number is bound twice. Testing both
// also removes the relations in which the table is only the detail side.
void deleteRelations(const SystemStores &system, const db::Connection &data, int tableNumber)
{
    for (const char *table : {"RelatingTable", "RelatingUpdate"})
        data.execute(QStringLiteral("delete from [%1] where [SystemNumber] = ? and ([MasterTableID] = ? or "
                                    "[DetailTableID] = ?)")
                         .arg(QLatin1String(table)),
                     {system.systemNumber, tableNumber, tableNumber});
}

// Each condition is switched off where its source column names the table,
// the source column emptied with its other value columns.
void switchOffConditionsFrom(const SystemStores &system, const db::Connection &data, int tableNumber)
{
    using namespace ConditionSwitchOff;
    // The source column has two uses: it selects the rows in the where clause, and it is among the
    // columns that the switch-off text empties.
    struct Condition {
        const char *source;
        QString switchOff;
    };
    const Condition conditions[] = {
        {"EnumTableID", QStringLiteral("[IsEnum] = False, ") + Assignments(EnumerationFromTable())},
        {"OtherTableID", QStringLiteral("[IsFill] = False, ") + Assignments(FillFromOtherTable())},
        {"MatchTID", QStringLiteral("[IsMatch] = False, ") + Assignments(Match())},
        {"AISTableID", QStringLiteral("[IsAutoInput] = False, [AICondition] = Null, ") + Assignments(AutoInsertSource())},
    };
    // Each condition gets its own statement, so a row that enumerates from table 7 but matches
    // against table 4 loses only its enumeration when 7 is deleted. The where clause does not
    // restrict the row's own TableNumber, so input rows of the whole system are reached. A second
    // run finds nothing, as the source columns no longer hold the number.
    for (const Condition &condition : conditions)
        data.execute(QStringLiteral("update [TableInput] set %1 where [SystemNumber] = ? and [%2] = ?")
                         .arg(condition.switchOff, QLatin1String(condition.source)),
                     {system.systemNumber, tableNumber});
}

} // namespace

void RevokeRightsPosition(const SystemStores &system, const QString &rightsColumn, int position)
{
    // Positions count from 1; 0 or less would index before the start of the string below.
    if (position <= 0)
        return;
    // The users come from the manager database and their rights from the system's own store, so
    // the two cannot be joined in one statement and each user is looked up in turn.
    const db::Connection data(system.dataConnection);
    const QString column = db::quotedName(rightsColumn);
    const db::ResultSet users =
        db::Connection(system.managerConnection).query(QStringLiteral("select [User_ID], [User_Name] from [SysUser]"));
    for (const std::vector<db::Value> &user : users.rows) {
        if (user.at(1).toString() == administratorName)
            continue;
        const db::Parameters key{user.at(0), system.systemNumber};
        const db::ResultSet rights = data.query(
            QStringLiteral("select %1 from [Operat] where [User_id] = ? and [SystemNumber] = ?").arg(column), key);
        if (rights.rows.empty())
            continue;
        QString positions = rights.rows.front().at(0).toString();
        // A string of four characters has no fifth right: position 5 is passed over instead of
        // being written beyond the end.
        if (position > positions.size())
            continue;
        // Revoking position 3 turns "1111" into "1101". The character is overwritten, not removed,
        // because the later positions belong to other tables and must not shift.
        positions[position - 1] = QLatin1Char('0');
        data.execute(QStringLiteral("update [Operat] set %1 = ? where [User_id] = ? and [SystemNumber] = ?").arg(column),
                     {positions, user.at(0), system.systemNumber});
    }
}

void DeleteTableFiles(const QString &folder, const QString &tableName)
{
    for (const char *extension : {".dbf", ".cdx", ".tbk", ".fpt", ".bak"}) {
        // The lookup yields the name as it is spelled on disk, so "ORDERS.DBF" is found for
        // "orders.dbf"; an empty result means there is nothing to remove.
        const QString file = db::existingFileIgnoringCase(QDir(folder).filePath(tableName + QLatin1String(extension)));
        if (!file.isEmpty())
            QFile::remove(file);
    }
}

QString DeletionRefusal(const QString &dataConnection, int systemNumber, int tableNumber, const QString &tableName)
{
    if (QString refusal = nameRefusal(tableName); !refusal.isEmpty())
        return refusal;
    const db::Connection data(dataConnection);
    // Either kind of use alone blocks the deletion; the order of the two tests decides which
    // message appears when both apply.
    if (hasRow(data, QStringLiteral("Collect"), systemNumber, tableNumber))
        return QStringLiteral("与“") + tableName + QStringLiteral("”表相关的汇总表正在使用,") + refusalEnd;
    if (hasRow(data, QStringLiteral("ReportName"), systemNumber, tableNumber))
        return QStringLiteral("与“") + tableName + QStringLiteral("”表相关的报表正在使用,") + refusalEnd;
    return {};
}

void RemoveTable(const SystemStores &system, int tableNumber, const QString &tableName)
{
    // The check is repeated here because the name is about to become part of file paths, and
    // nothing ensures that the caller asked DeletionRefusal first.
    if (const QString refusal = nameRefusal(tableName); !refusal.isEmpty())
        throw db::Error(refusal);
    const db::Connection data(system.dataConnection);
    DeleteTableFiles(system.systemFolder, tableName);

    // The position is stored only in the table's TableName row, so it must be read and the rights
    // revoked before that row is deleted. If the row is already gone, the rights stay as they are
    // and the rest of the removal continues.
    const db::ResultSet tableRow = data.query(
        QStringLiteral("select [TablePosition] from [TableName] where [SystemNumber] = ? and [TableNumber] = ?"),
        {system.systemNumber, tableNumber});
    if (!tableRow.rows.empty())
        RevokeRightsPosition(system, QStringLiteral("OperatTable"), tableRow.rows.front().at(0).toInt());
    data.execute(QStringLiteral("delete from [TableName] where [SystemNumber] = ? and [TableNumber] = ?"),
                 {system.systemNumber, tableNumber});

    // File names before rows: the next call deletes the numbered rows from which this one learns
    // the field tables' names.
    deleteFieldTableFiles(system, data, tableNumber);
    deleteNumberedRows(system, data, tableNumber);
    deleteRelations(system, data, tableNumber);
    switchOffConditionsFrom(system, data, tableNumber);
}

} // namespace TableDeletion
