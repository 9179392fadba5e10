// The working state's variables, all empty at start; see Unit_Initialize.h.
#include "store/Unit_Initialize.h"

namespace Unit_Initialize {

// Defines the one instance of each variable that the header declares extern. The initialisers here
// give the plain numbers and pointers their start values, while strings, lists and dates start
// empty or null through their own constructors. ExpandSystemPath is the only logic, and it reads
// AppPath at each call, so AppPath must be set first.
TIM *IM = nullptr;

QString AppPath;
QString SysConnStr;
QString DataConnStr;
QString DbfConnStr;

qint32 CurSystemNumber = 0;
QString CurSystemName;
QString CurSystemPath;
QString CurPathName;
qint32 CurTableNumber = 0;
QString CurTableName;
qint32 CurRowID = 0;

QString OperatorName;
QString OperatorRights;

QStringList TableList;
QStringList CollectList;
QStringList ReportList;
QString SystemFileVersion;

Unit_DM::TablesExpression ExpressionList;

QDateTime LogStartTime;
QDateTime LogEndTime;
QString LogModule;

db::DataSource *RowIDRegistry = nullptr;
db::DataSource *FieldRowRegistry = nullptr;

quint8 OperationMode = 0;
quint8 IsNewTable = 0;
QString NewTableName;
QString CurFieldTableName;
Unit_DM::FieldRowList FieldTableFields;
QList<QStringList> CopiedRows;
quint8 ExpressionEditMode = 0;
quint8 SourceKind = 0;
QString SourceConnStr;
QString TargetDbfConnStr;
QString ImportFolder;
QString ImportSourcePath;

QString HistoryDataConnStr;
QString HistoryDbfConnStr;
qint32 HistoryTableNumber = 0;
QString HistoryFolder;

QString ExpandSystemPath(const QString &storedPath)
{
    if (!storedPath.startsWith(QLatin1String("./")) && !storedPath.startsWith(QLatin1String(".\\")))
        return storedPath;
    // mid(2) drops the two-character prefix: with AppPath "/opt/app", "./Sales" becomes
    // "/opt/app/Sales". Backslashes further on in the text are kept.
    return AppPath + u'/' + storedPath.mid(2);
}

} // namespace Unit_Initialize
