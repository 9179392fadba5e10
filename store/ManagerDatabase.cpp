// The manager database's tables, in the Jet words of the metadata stores.
#include "store/ManagerDatabase.h"

#include "platform/db/Connection.h"

#include <QStringList>

void CreateManagerTables(const db::Connection &store)
{
    // The Counter columns number systems and users by themselves, so an insert need not supply
    // SystemNumber or User_ID. MenuItem's columns have the names and order of MenuCatalogueRow's
    // fields; a field added there needs its column here.
    static const QStringList statements = {
        QStringLiteral("Create Table System (SystemNumber Counter primary key, SystemName varchar(255), "
                       "SystemPath text, PathName varchar(255), SystemPosition integer)"),
        QStringLiteral("Create Table SysUser (User_ID Counter primary key, User_Name varchar(255), "
                       "User_Type varchar(1), User_Pass varchar(32), OperatItem text)"),
        QStringLiteral("Create Table MenuItem (ID varchar(4), Name varchar(50), Promise short, "
                       "MenuName varchar(50), ToolButtonName varchar(50), Tabletype byte)"),
        QStringLiteral("Create Table SystemPara (AutoSaveTable bit, DisplayFirstTable bit, HistoryDays short)"),
        QStringLiteral("Create Table SysLog (Operator varchar(255), InputTime datetime, ExitTime datetime, "
                       "SystemName varchar(255), OperatModule varchar(50))"),
    };
    // Jet takes one statement per command, so each table is created by its own call, in list
    // order.
    for (const QString &statement : statements)
        store.execute(statement);
}
