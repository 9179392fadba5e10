// Opening a system: the 打开系统 command, the checks that come before
// anything becomes current (the manager database knows the system, the user
// has the right to it, its system file is sound, a shown table's unsaved
// changes were dealt with), then packing its tables, the working state, the
// caption, pruning its history, the tree, the menu rights, the row-key
// registry and, when the parameters ask, the first table.
//
// A name of the system file that is no table name (a path, a control
// character) is skipped by all of it, with one warning naming it: no table
// file outside the system folder is ever packed, cleaned or read.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/SqlName.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/history/HistoryCopies.h"
#include "shell/system/UserRights.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "store/UsableTableNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString textOf(const db::Value &value) { return db::isNull(value) ? QString() : value.toString(); }

// The folder as the manager database stores it: "./" and the rest for a
// folder below the program folder, the full path for any other.
QString storedFolderOf(const QString &folder, const QString &programFolder)
{
    const QString clean = QDir::cleanPath(folder);
    const QString program = QDir::cleanPath(programFolder);
    if (clean.startsWith(program + u'/'))
        return QStringLiteral("./") + clean.mid(program.size() + 1);
    return clean;
}

// A folder below the program folder may have been stored on Windows, with
// a backslash after the dot.
QString otherStoredForm(const QString &systemPath)
{
    if (systemPath.startsWith(QLatin1String("./")))
        return QStringLiteral(".\\") + systemPath.mid(2);
    if (systemPath.startsWith(QLatin1String(".\\")))
        return QStringLiteral("./") + systemPath.mid(2);
    return systemPath;
}

void applyRights(TForm_Tablinum &window, const UserRights &rights)
{
    if (rights.userFound)
        Unit_Initialize::OperatorRights = rights.menuRights;
    window.UserType = rights.userType;
    window.HasSystemRight = rights.hasSystemRight;
    window.OperatTable = rights.operatTable;
    window.OperatField = rights.operatField;
    window.OperatCollect = rights.operatCollect;
    window.OperatReport = rights.operatReport;
    window.OperatHTable = rights.operatHTable;
    window.OperatHCollect = rights.operatHCollect;
    window.OperatHReport = rights.operatHReport;
}

} // namespace

void TForm_Tablinum::OpenClick()
{
    runLoggedCommand(QStringLiteral("打开系统"), [this] {
        const QString file = ui::chooseOpenFile(this, QStringLiteral("打开系统"), Unit_Initialize::AppPath,
                                                QStringLiteral("系统文件(*.dbs)"));
        if (file.isEmpty())
            throw db::Abort();
        const QFileInfo chosen(file);
        OpenSystem(storedFolderOf(chosen.absolutePath(), Unit_Initialize::AppPath), chosen.completeBaseName());
    });
}

bool TForm_Tablinum::OpenSystem(const QString &systemPath)
{
    return OpenSystem(systemPath, Unit_Initialize::CurSystemName);
}

bool TForm_Tablinum::OpenSystem(const QString &systemPath, const QString &systemName)
{
    const db::ResultSet systems =
        db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select SystemNumber, PathName from [System] where SystemName = ? and "
                                  "(SystemPath = ? or SystemPath = ?)"),
                   {systemName, systemPath, otherStoredForm(systemPath)});
    if (systems.rows.empty()) {
        ui::showInformation(QStringLiteral("数据库管理器没有该系统，请导入该系统！"));
        return false;
    }
    const qint32 systemNumber = systems.rows.front().at(0).toInt();
    const QString pathName = textOf(systems.rows.front().at(1));
    const QString folder = Unit_Initialize::ExpandSystemPath(systemPath);
    const QString dataConnection = im->BuildJetConnectionString(
        folder, QStringLiteral("Data.mdb"), ProgramSettings(Unit_Initialize::AppPath).databasePassword());
    // The metadata store must open before anything becomes current.
    const db::Connection metadata(dataConnection);

    const UserRights rights =
        ReadUserRights(Unit_Initialize::SysConnStr, dataConnection, Unit_Initialize::OperatorName, systemNumber);
    if (!rights.hasSystemRight) {
        ui::showMessage(QStringLiteral("您无权打开该系统！"), QStringLiteral("提示信息"), ui::Icon::Warning,
                        ui::Button::Ok);
        return false;
    }

    QString version;
    QStringList tables, collects, reports;
    if (!im->ReadSystemFile(QDir(folder).filePath(systemName + QStringLiteral(".dbs")), version, tables, collects,
                            reports))
        return false;
    // A crafted or damaged file may list paths or names with control
    // characters, which would reach files outside the folder: such a table
    // is left out of everything below, and the user is told once.
    const QStringList skipped = usablenames::TakeOutUnusable(tables) + usablenames::TakeOutUnusable(collects);
    const QString dbfConnection = im->BuildVfpConnectionString(folder);

    // The table shown so far belongs to the system being left.
    if (!canClose())
        return false;
    CloseShownTable();
    Unit_Initialize::CurTableName.clear();
    Unit_Initialize::CurTableNumber = 0;
    PackSystemTables(dbfConnection, tables);

    Unit_Initialize::CurSystemName = systemName;
    Unit_Initialize::CurSystemPath = folder;
    Unit_Initialize::CurSystemNumber = systemNumber;
    Unit_Initialize::CurPathName = pathName;
    Unit_Initialize::DataConnStr = dataConnection;
    Unit_Initialize::DbfConnStr = dbfConnection;
    Unit_Initialize::SystemFileVersion = version;
    Unit_Initialize::TableList = tables;
    Unit_Initialize::CollectList = collects;
    Unit_Initialize::ReportList = reports;
    applyRights(*this, rights);
    SetSystemCaption(systemName);

    const db::ResultSet parameters =
        db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select DisplayFirstTable, HistoryDays from SystemPara"));
    const bool hasParameters = !parameters.rows.empty();
    // Pruned before the tree is built, so that it lists only the copies kept.
    if (hasParameters && !db::isNull(parameters.rows.front().at(1)))
        PruneHistory(parameters.rows.front().at(1).toInt());
    BuildDirectoryTree();
    ApplyMenuRights(Unit_Initialize::OperatorRights);
    BuildRowIDRegistry();
    if (!skipped.isEmpty())
        ui::showWarning(QStringLiteral("系统文件中有%1个表名无效，已跳过这些表：\n").arg(skipped.size()) +
                        skipped.join(u'\n'));
    if (hasParameters && parameters.rows.front().at(0).toBool())
        SelectFirstTable();
    return true;
}

void TForm_Tablinum::PackSystemTables(const QString &dbfConnection, const QStringList &tables)
{
    const db::Connection folder(dbfConnection);
    // A file of the folder whose name is no table name is no table of the
    // program's, and the engine is not asked to find it.
    QStringList folderTables = folder.tables();
    usablenames::TakeOutUnusable(folderTables);
    for (const QString &name : folderTables) {
        try {
            folder.execute(QStringLiteral("pack ") + db::quotedName(name));
        } catch (const db::Error &) {
            // A table in use or damaged keeps its deleted rows until the
            // next opening; the others are packed all the same.
        }
    }
    // Rows without a key cannot be found again by any command.
    for (const QString &name : tables)
        folder.execute(QStringLiteral("delete from ") + db::quotedName(name) + QStringLiteral(" where RowID is null"));
}

void TForm_Tablinum::PruneHistory(int copiesToKeep)
{
    if (copiesToKeep < 1)
        return;
    const QString historyFolder = HistoryFolderOf(Unit_Initialize::AppPath, Unit_Initialize::CurPathName);
    const QStringList copies = HistoryCopies(historyFolder);
    for (qsizetype index = 0; index + copiesToKeep < copies.size(); ++index)
        im->DeleteFolder(QDir(historyFolder).filePath(copies.at(index)));
}

void TForm_Tablinum::CloseShownTable()
{
    if (db::DataSource *source = Main_DBGrid->GetDataSource(); source && source->dataSet())
        source->dataSet()->close();
    Main_DBGrid->Columns().Clear();
}

void TForm_Tablinum::LoadUserRights()
{
    applyRights(*this, ReadUserRights(Unit_Initialize::SysConnStr, Unit_Initialize::DataConnStr,
                                      Unit_Initialize::OperatorName, Unit_Initialize::CurSystemNumber));
}
