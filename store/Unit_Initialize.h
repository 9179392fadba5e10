// The program's working state: one set of variables that every window reads
// and writes (program folder, connection strings, the open system and table,
// the operator, the name lists of the system file, the formulas of the
// selected table, the command being logged and a few modes).
//
// Every variable starts empty, zero or null and lives until the program
// ends; nothing of it is saved. All of it belongs to the main thread: the
// formula-list loader hands its finished list to the main thread, which
// alone puts it into ExpressionList. The three name lists are replaced
// whole when a system file is read or a system is made, so nobody keeps a
// reference to one across an open or a create.
#pragma once

#include "store/Unit_DM.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TIM;

namespace db {
class DataSource;
}

namespace Unit_Initialize {

// The program-wide metadata module. The main window owns it: it makes the
// module at start-up before any dialog runs, points IM at it and sets IM
// back to null when it goes away.
extern TIM *IM;

extern QString AppPath;     // the program folder, without a trailing "/"
extern QString SysConnStr;  // System.mdb in AppPath + "/System"
extern QString DataConnStr; // the open system's Data.mdb; changes only at a create or an open
extern QString DbfConnStr;  // the open system's folder of free tables

extern qint32 CurSystemNumber;
extern QString CurSystemName; // the system file's name without its extension
extern QString CurSystemPath; // always a full path (ExpandSystemPath)
extern QString CurPathName;   // the system's folder name below "History"
extern qint32 CurTableNumber;
extern QString CurTableName; // the selected data or collect table; empty when none
extern qint32 CurRowID;      // the data-table row being calculated or whose field table is edited

extern QString OperatorName;
extern QString OperatorRights; // the user's menu-rights string

extern QStringList TableList;   // the open system's data tables
extern QStringList CollectList; // its collect tables
extern QStringList ReportList;  // its report files
extern QString SystemFileVersion;

extern Unit_DM::TablesExpression ExpressionList; // the formulas of the selected data table

extern QDateTime LogStartTime;
extern QDateTime LogEndTime;
extern QString LogModule;

// The registries of row keys: (RowID, table number) of every data-table row
// of the open system, and (MRowID, FieldRowID) of the field-table rows of
// the current row. Each is a data source over an in-memory data set owned by
// the code that builds the registry; null until it does.
extern db::DataSource *RowIDRegistry;
extern db::DataSource *FieldRowRegistry;

// 0 idle, 1 appending a row, 2 inserting a row, 3 adding a field-table
// field, 4 changing a field-table field, 5 done.
extern quint8 OperationMode;
// 1 while a new table or field table is made, 0 while an existing field
// table is changed.
extern quint8 IsNewTable;
extern QString NewTableName;
extern QString CurFieldTableName;
extern Unit_DM::FieldRowList FieldTableFields;
// Field-table rows copied for a later paste: per row, one text per sub-field
// column in column order.
extern QList<QStringList> CopiedRows;
// What the formula editor is opened for: 0 append, 1 change, 2 delete,
// 3 edit the condition.
extern quint8 ExpressionEditMode;
// Kind of the outside database of an import or export: 0 Access, 2 dBase
// 5.0, 6 FoxPro, 7 Excel, 11 Paradox, 12 text.
extern quint8 SourceKind;
extern QString SourceConnStr;
extern QString TargetDbfConnStr;
extern QString ImportFolder;
extern QString ImportSourcePath;

// The history copy whose table is shown.
extern QString HistoryDataConnStr;
extern QString HistoryDbfConnStr;
extern qint32 HistoryTableNumber;
extern QString HistoryFolder;

// The full path of a system folder as the manager database stores it: a
// folder below the program folder is stored as "./" and its name (".\" and
// its name in stores written on Windows), and its leading "." stands for
// AppPath; any other path is already full and comes back unchanged.
QString ExpandSystemPath(const QString &storedPath);

} // namespace Unit_Initialize
