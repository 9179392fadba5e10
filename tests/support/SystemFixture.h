// A whole system for tests, made the way the program makes one: a program
// folder with a manager database System/System.mdb that holds the
// system's System row, the system folder below it with Data.mdb and the
// system file, and data tables made by the program's table-creation
// routine and field tables by the program's field-table routine, so that
// their files, columns and metadata rows are those every later command
// reads. Match conditions, sort orders and formulas are added as metadata
// rows (MetadataFixture).
//
// The system is stored below the program folder ("./" and its folder
// name); makeCurrent() points the whole working state at it.
#pragma once

#include "MetadataFixture.h"

#include "store/TableCreation.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class SystemFixture : public MetadataFixture {
public:
    explicit SystemFixture(const QString &systemName = QStringLiteral("测试系统"));
    // The same system in a program folder whose System/System.mdb is a copy
    // of the given manager database (the delivered one, with its users and
    // rights catalogue, for tests of the main window).
    SystemFixture(const QString &systemName, const QString &managerDatabaseToCopy);

    const QString &systemName() const { return name; }
    QString programFolder() const { return temporaryFolder(); }
    const QString &managerConnectionString() const { return managerConnection; }
    QString dbfConnectionString() const;
    db::Connection dbfConnection() const { return db::Connection(dbfConnectionString()); }
    QString systemFilePath() const;
    const QStringList &tables() const { return tableList; }

    // One field of each of the seven kinds, in the order of their codes:
    // 姓名 字符型(8), 生日 日期型, 照片 图片型, 年龄 整数型, 在职 逻辑型,
    // 简历 备注型, 工资 实数型(10,2).
    static std::vector<TableFieldDefinition> fieldsOfEveryKind();

    // A data table made by CreateDataTable, added to the system's table list
    // and its system file; returns its number.
    int createTable(const QString &tableName, const std::vector<TableFieldDefinition> &fields);
    // A field table of a data table's field, made by CreateFieldTable as
    // the designer makes one; returns its number. The sub-fields' numbers
    // come back in memoFields when asked for.
    int createMemoTable(int table, int field, const QString &memoTableName,
                        const std::vector<TableFieldDefinition> &subFields, std::vector<int> *memoFields = nullptr);

    // Appends a row to a free table, values by column name; returns the
    // row's RowID (drawn when the values give none and the table has the
    // column; 0 for a field table).
    qint32 appendRow(const QString &tableName, const std::vector<std::pair<QString, db::Value>> &values);

    // Rewrites the system file from the table list.
    void writeSystemFile() const;
    // The working state: program folder, the three connection strings,
    // system number, name, folder and history name, the name lists, and the
    // current table (its name too when it is a data table of the system).
    void makeCurrent(int table = 0) const;

private:
    // Adds the system's System row to the manager database and writes its
    // system file.
    void registerSystem();

    QString name;
    QString managerConnection;
    QStringList tableList;
};
