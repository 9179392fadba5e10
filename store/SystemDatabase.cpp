// The tables and lookup indexes of a system's metadata store; see
// SystemDatabase.h. The statements are the store's own dialect, written
// out in full so that the column order of every table is plain to see
// (TableInput and TableInputCur must keep the same columns in the same
// order, as must MemoTableInput and MemoTableInputCur).
#include "store/SystemDatabase.h"

#include "platform/db/Connection.h"
#include "store/TIM.h"

#include <QDir>
#include <QStringList>

namespace {

// Four tables share this list: TableInput, TableInputCur, MemoTableInput and MemoTableInputCur. A
// column added, moved or retyped here changes all of them alike, which keeps each pair in the same
// order. The text has no comma at either end, because the key lists put before it bring their own.
const QString conditionColumns = QStringLiteral(
    "IsAutoNo bit, AutoInc short, StartAutoNo integer, InsertZero bit, IsTwoPartNo bit, BeforeChange bit, "
    "BeforeAutoNo byte, "
    "IsEnum bit, IsEnumTable bit, EnumTableID integer, EnumFieldID integer, IsENumString bit, EnumValue text, "
    "IsEnumMemoTable bit, ENumMemoTableNumber integer, EnumMemoTableFieldNumber integer, "
    "EnumMemoTableCondition varchar(255), "
    "IsFill bit, IsFillOther bit, RelationFieldID integer, OtherTableID integer, FillFieldID integer, "
    "TRelationFieldID integer, SRelationFieldID integer, "
    "IsMatch bit, MatchTID integer, MatchRFID integer, MatchFID integer, ReplaceF byte, "
    "DMRecord bit, DMCondi varchar(50), DMValue varchar(50), "
    "IsRange bit, MinValue real, MaxValue real, "
    "IsAutoInput bit, AISTableID integer, AISFieldID integer, AICondition integer, "
    "DenyReadWrite bit, DenyRepeat bit, DenyShow bit");

// The closing comma and space join this list to conditionColumns; without them the statement would
// not parse. MemoTableNumber and MemoTableFieldNumber are plain integers here because these rows
// only refer to numbers that the counters of MemoTableName and MemoTableField hand out.
const QString memoInputKeys = QStringLiteral(
    "SystemNumber integer, TableNumber integer, FieldNumber integer, MemoTableNumber integer, "
    "MemoTableFieldNumber integer, ");

// These are the first three columns of memoInputKeys, in the same order. The separator at the end
// is needed here too.
const QString tableInputKeys = QStringLiteral("SystemNumber integer, TableNumber integer, FieldNumber integer, ");

// The list order is the order of execution. Apart from the primary keys on the counter columns no
// statement declares a constraint, so the store neither checks that a TableNumber in TableField
// exists in TableName nor removes dependent rows with their owner; code that deletes a table's row
// has to see to the others itself.
QStringList tableStatements()
{
    // Column types follow the rights strings. Table, collect and report positions stay within 1000
    // and fit a short, but FieldPosition indexes a string of 500000 characters, beyond the 32767 a
    // short can hold, so it is an integer. The strings in Operat are text because 1000 or more
    // characters exceed the 255 of a varchar.
    return {
        QStringLiteral("create table Collect (SystemNumber integer, TableNumber integer, "
                       "CTableID Counter primary key, CollectTableName varchar(50), Expression text, "
                       "ValueFields varchar(255), ValueFormatS varchar(255), CTPosition short)"),
        QStringLiteral("create table MemoTableField (SystemNumber integer, TableNumber integer, "
                       "FieldNumber integer, MemoTableNumber integer, MemoTableFieldNumber Counter primary key, "
                       "MemoTableFieldName varchar(50), MFieldTitle varchar(50), MDisplayWidth short, "
                       "MFieldOrder short, MFieldwidth short, MFieldDigital byte, MFieldPosition short)"),
        QStringLiteral("create table MemoTableInput (") + memoInputKeys + conditionColumns + u')',
        QStringLiteral("create table MemoTableInputCur (") + memoInputKeys + conditionColumns + u')',
        QStringLiteral("create table MemoTableName (SystemNumber integer, TableNumber integer, "
                       "FieldNumber integer, MemoTableNumber Counter primary key, MemoTableName varchar(50))"),
        QStringLiteral("create table MemoTableSort (SystemNumber integer, TableNumber integer, "
                       "FieldNumber integer, MemoTableFieldNumber integer, SortType varchar(4))"),
        QStringLiteral("create table Operat (User_id integer, SystemNumber integer, OperatTable text, "
                       "OperatField text, OperatCollect text, OperatReport text, OperatHTable bit, "
                       "OperatHCollect bit, OperatHReport bit)"),
        QStringLiteral("create table RelatingTable (SystemNumber integer, MasterTableID integer, "
                       "MasterFieldID integer, DetailTableID integer, DetailFieldID integer, AutoInsert bit)"),
        QStringLiteral("create table RelatingUpdate (SystemNumber integer, MasterTableID integer, "
                       "MasterFieldID integer, DetailTableID integer, DetailFieldID integer, "
                       "UpdateResult byte, DeleteResult byte)"),
        QStringLiteral("create table ReportName (SystemNumber integer, TableNumber integer, CTableID integer, "
                       "Condition varchar(255), ReportName varchar(255), ReportPosition short)"),
        QStringLiteral("create table TableField (SystemNumber integer, TableNumber integer, "
                       "FieldNumber Counter primary key, Field_Name varchar(50), FieldTitle varchar(50), "
                       "DisplayWidth short, FieldOrder integer, Field_width short, Field_Digital byte, "
                       "FieldPosition integer)"),
        QStringLiteral("create table TableInput (") + tableInputKeys + conditionColumns + u')',
        QStringLiteral("create table TableInputCur (") + tableInputKeys + conditionColumns + u')',
        QStringLiteral("create table TableName (SystemNumber integer, TableNumber Counter primary key, "
                       "TableName varchar(50), AutoCalcSum bit, DenyWrite bit, TablePosition short)"),
        QStringLiteral("create table TablesExpressionManager (SystemNumber integer, TableNumber integer, "
                       "FieldNumber integer, MemoTableFieldNumber integer, ExpressionID integer, "
                       "TablesNumber integer, Expression text, Expression_Condition text)"),
        QStringLiteral("create table TableSort (SystemNumber integer, TableNumber integer, FieldNumber integer, "
                       "SortType varchar(4))"),
    };
}

// One index per kind of lookup whose key is not already a counter column
// (those are primary keys). Field names are found without regard to case,
// so their index stops at the table: a table has tens of fields.
QStringList indexStatements()
{
    // Every index leads with SystemNumber, so a query has to restrict the system to profit from
    // it. A composite index also serves its leading columns: TableInput_ByField helps a search by
    // system and table alone. None is declared unique, so the store accepts two tables of one name
    // in a system, and callers must prevent that. The brackets mark identifiers, which keeps the
    // table TableName and its column of the same name readable side by side.
    return {
        QStringLiteral("create index [TableName_ByName] on [TableName] ([SystemNumber], [TableName])"),
        QStringLiteral("create index [TableField_ByTable] on [TableField] ([SystemNumber], [TableNumber])"),
        QStringLiteral("create index [MemoTableName_ByName] on [MemoTableName] ([SystemNumber], [MemoTableName])"),
        QStringLiteral("create index [MemoTableName_ByField] on [MemoTableName] "
                       "([SystemNumber], [TableNumber], [FieldNumber])"),
        QStringLiteral("create index [MemoTableField_ByField] on [MemoTableField] "
                       "([SystemNumber], [TableNumber], [FieldNumber])"),
        QStringLiteral("create index [Collect_ByName] on [Collect] ([SystemNumber], [CollectTableName])"),
        QStringLiteral("create index [RelatingTable_ByMaster] on [RelatingTable] ([SystemNumber], [MasterTableID])"),
        QStringLiteral("create index [TableInput_ByField] on [TableInput] "
                       "([SystemNumber], [TableNumber], [FieldNumber])"),
        QStringLiteral("create index [TablesExpressionManager_ByTable] on [TablesExpressionManager] "
                       "([SystemNumber], [TableNumber])"),
    };
}

} // namespace

// The steps depend on each other: the file must exist before it can be opened, and the tables
// before they can be indexed. No transaction spans them, so an error leaves whatever was finished
// by then.
void CreateSystemDatabase(const QString &systemFolder, const QString &password)
{
    const TIM im;
    // Creation and connection both use this name, the first joined to the folder and the second as
    // a separate argument, so the two reach the same file.
    const QString fileName = QStringLiteral("Data.mdb");
    // When the file cannot be made (one is already there) the statements
    // below run on whatever is there and the first refusal is the error.
    im.CreateAccessDatabase(QDir(systemFolder).filePath(fileName), password);
    // The password must be the one the file was just created with, since the file is opened again
    // here through a connection of its own.
    const db::Connection connection(im.BuildJetConnectionString(systemFolder, fileName, password));
    // An exception from execute leaves the function at once. If the third statement fails, Collect
    // and MemoTableField exist, while the remaining tables and all indexes are not attempted.
    for (const QString &statement : tableStatements())
        connection.execute(statement);
    // Indexes come last because each statement names a table and columns that the loop above
    // creates. Renaming a column there means changing its index statement as well.
    for (const QString &statement : indexStatements())
        connection.execute(statement);
}
