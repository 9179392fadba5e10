// The test system's folders, stores and free tables; see SystemFixture.h.
#include "SystemFixture.h"

#include "platform/db/Connection.h"
#include "platform/text/AsciiCase.h"
#include "store/FieldTableCreation.h"
#include "store/ManagerDatabase.h"
#include "store/ProgramSettings.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace {

// Both databases of the fixture use this one password, for making them and for opening them.
QString password() { return ProgramSettings::defaultDatabasePassword(); }

// Data tables have a RowID column; field tables have their own keys.
bool hasRowKey(const db::Connection &folder, const QString &tableName)
{
    const std::vector<db::ColumnInfo> columns = folder.columns(tableName);
    // One matching column is enough, and the case of ASCII letters does not count, so a column
    // named rowid is found too.
    return std::any_of(columns.begin(), columns.end(), [](const db::ColumnInfo &column) {
        return text::equalsIgnoringAsciiCase(column.name, QStringLiteral("RowID"));
    });
}

} // namespace

// The base class is built first, so the temporary folder, the system folder and its Data.mdb exist
// when this body runs. The temporary folder serves as the program folder.
SystemFixture::SystemFixture(const QString &systemName) : MetadataFixture(systemName), name(systemName)
{
    const QString managerFolder = QDir(programFolder()).filePath(QStringLiteral("System"));
    if (!QDir().mkpath(managerFolder))
        throw std::runtime_error("no manager folder");
    // The file is made first, then its tables, and only then the System row, since registerSystem
    // inserts into a table that must already exist.
    db::createDatabase(QDir(managerFolder).filePath(QStringLiteral("System.mdb")), password());
    managerConnection = TIM().BuildJetConnectionString(managerFolder, QStringLiteral("System.mdb"), password());
    // The manager database's tables as the delivered store has them; only
    // the System row is filled.
    const db::Connection manager(managerConnection);
    CreateManagerTables(manager);
    registerSystem();
}

// Takes the tables and rows from the given file, so CreateManagerTables is not called here. The
// work goes on in a copy, and the given file stays as it is. The copy is opened with the default
// password, so the given database must use that one.
SystemFixture::SystemFixture(const QString &systemName, const QString &managerDatabaseToCopy)
    : MetadataFixture(systemName), name(systemName)
{
    const QString managerFolder = QDir(programFolder()).filePath(QStringLiteral("System"));
    if (!QDir().mkpath(managerFolder) ||
        !QFile::copy(managerDatabaseToCopy, QDir(managerFolder).filePath(QStringLiteral("System.mdb"))))
        throw std::runtime_error("no copy of the manager database");
    managerConnection = TIM().BuildJetConnectionString(managerFolder, QStringLiteral("System.mdb"), password());
    registerSystem();
}

// Needs managerConnection, so each constructor sets that first and calls this last.
void SystemFixture::registerSystem()
{
    const db::Connection manager(managerConnection);
    // SystemPath is relative to the program folder, for example "./测试系统", while PathName is the
    // bare folder name. The position is drawn at random, so tests should not count on its value.
    manager.execute(QStringLiteral("insert into [System] ([SystemNumber], [SystemName], [SystemPath], [PathName], "
                                   "[SystemPosition]) values (?, ?, ?, ?, ?)"),
                    {systemNumber, name, QStringLiteral("./") + name, name, RowKeys::RandomBelow(10000)});
    // No table has been made yet, so this first system file has an empty table list.
    writeSystemFile();
}

// The free tables lie in the system folder itself, beside Data.mdb.
QString SystemFixture::dbfConnectionString() const { return TIM().BuildVfpConnectionString(folder()); }

QString SystemFixture::systemFilePath() const { return QDir(folder()).filePath(name + QStringLiteral(".dbs")); }

std::vector<TableFieldDefinition> SystemFixture::fieldsOfEveryKind()
{
    // The values are name, type code, width and decimals. Kinds given without a width leave it to
    // the definition's default; only the text field (8) and the real number (10,2) name one.
    return {{QStringLiteral("姓名"), 0, 8},  {QStringLiteral("生日"), 1}, {QStringLiteral("照片"), 4},
            {QStringLiteral("年龄"), 5},     {QStringLiteral("在职"), 6}, {QStringLiteral("简历"), 7},
            {QStringLiteral("工资"), 8, 10, 2}};
}

int SystemFixture::createTable(const QString &tableName, const std::vector<TableFieldDefinition> &fields)
{
    // The list and the system file change only after the table is made, so a creation that throws
    // leaves both as they were.
    const int number = CreateDataTable(connectionString(), dbfConnectionString(), systemNumber, tableName, fields);
    tableList << tableName;
    writeSystemFile();
    return number;
}

int SystemFixture::createMemoTable(int table, int field, const QString &memoTableName,
                                   const std::vector<TableFieldDefinition> &subFields, std::vector<int> *memoFields)
{
    // The field table does not go into tableList, and the system file is not rewritten, unlike in
    // createTable.
    const fieldtables::CreatedFieldTable made = fieldtables::CreateFieldTable(
        {connectionString(), dbfConnectionString(), systemNumber, table, field}, memoTableName, subFields);
    // The new numbers are added at the end, so a vector used for several field tables keeps the
    // earlier ones.
    if (memoFields)
        memoFields->insert(memoFields->end(), made.subFieldNumbers.begin(), made.subFieldNumbers.end());
    return made.number;
}

qint32 SystemFixture::appendRow(const QString &tableName, const std::vector<std::pair<QString, db::Value>> &values)
{
    QStringList columns;
    db::Parameters parameters;
    qint32 rowId = 0;
    bool keyed = false;
    for (const auto &[column, value] : values) {
        columns << u'`' + column + u'`';
        parameters.add(value);
        // A RowID given by the caller is used as it stands and returned, and no second one is
        // added below.
        if (text::equalsIgnoringAsciiCase(column, QStringLiteral("RowID"))) {
            keyed = true;
            rowId = value.toInt();
        }
    }
    // The table's columns are looked up only when the caller gave no key. A table without a RowID
    // column gets none, and the result stays 0.
    if (!keyed && hasRowKey(dbfConnection(), tableName)) {
        rowId = RowKeys::RandomRowID();
        columns << QStringLiteral("`RowID`");
        parameters.add(qint64(rowId));
    }
    QStringList marks;
    // The marks are counted after the key column may have been added, so there is one for each
    // column and parameter.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    dbfConnection().execute(QStringLiteral("insert into `%1` (%2) values (%3)")
                                .arg(tableName, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            parameters);
    return rowId;
}

void SystemFixture::writeSystemFile() const
{
    TIM().WriteSystemFile(QStringLiteral(TABLINUM_VERSION), systemFilePath(), tableList, {}, {});
}

// This hides the base method and does not override it: called through a MetadataFixture reference,
// only the three values of the base are set.
void SystemFixture::makeCurrent(int table) const
{
    MetadataFixture::makeCurrent(table);
    Unit_Initialize::AppPath = programFolder();
    Unit_Initialize::SysConnStr = managerConnection;
    Unit_Initialize::DbfConnStr = dbfConnectionString();
    Unit_Initialize::CurSystemName = name;
    Unit_Initialize::CurSystemPath = folder();
    Unit_Initialize::CurPathName = name;
    // The list is taken as it is now. After a later createTable, makeCurrent has to be called
    // again for the working state to know the new table.
    Unit_Initialize::TableList = tableList;
    // Emptied so that names left by an earlier test in the same process do not show up in this
    // system.
    Unit_Initialize::CollectList.clear();
    Unit_Initialize::ReportList.clear();
    // Table 0 means no current table: the name is emptied without asking the store.
    Unit_Initialize::CurTableName =
        table == 0 ? QString() : TIM().GetTableName(connectionString(), systemNumber, table);
}
