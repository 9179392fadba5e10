// The export kinds and destinations; see DataExportKinds.h.
#include "store/DataExportKinds.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/FileLookup.h"
#include "store/TIM.h"

#include <QDir>
#include <QFileInfo>

namespace DataExport {

// Lists the export kinds and works out where an export goes. A kind's file mode drives the rest:
// it decides whether a table is written into the folder and which connection text the chosen file
// gets. The folder checks stand apart and look only at the disk. The list is built once and
// shared, and its order is the order in which the kinds are offered.
const QList<Kind> &Kinds()
{
    static const QList<Kind> kinds{
        {QStringLiteral("Access2000(*.mdb)"), 0, batAccess},
        {QStringLiteral("Dbase 5.0(*.dbf)"), 2, batDbase50},
        {QStringLiteral("FoxPro(*.dbf)"), 6, batFoxpro},
        {QStringLiteral("Excel 8.0(*.xls)"), 7, batExcel80},
        {QStringLiteral("Text(*.txt)"), 12, batText},
    };
    return kinds;
}

bool WritesTable(const Kind &kind) { return kind.fileMode == batDbase50 || kind.fileMode == batFoxpro; }

QString DestinationConnection(const Kind &kind, const QString &file)
{
    using db::ConnectionString;
    // The dBase, FoxPro and text drivers take a folder as their data source and see its files as
    // tables, while Access and Excel take the file itself.
    const QString folder = QFileInfo(file).absolutePath();
    switch (kind.fileMode) {
    case batAccess:
        // A semicolon separates the parts of a connection text, so the path goes through
        // quoteValue.
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ConnectionString::quoteValue(file)
            + QStringLiteral(";Mode=ReadWrite;Persist Security Info=False");
    case batDbase50:
        return QStringLiteral("Driver={Microsoft dBASE Driver (*.dbf)};DriverID=277;Dbq=")
            + ConnectionString::quoteValue(folder) + u';';
    case batFoxpro:
        return TIM().BuildVfpConnectionString(folder);
    case batExcel80:
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ConnectionString::quoteValue(file)
            + QStringLiteral(";Extended Properties=\"Excel 8.0;HDR=Yes;\";Persist Security Info=False");
    case batText:
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ConnectionString::quoteValue(folder)
            + QStringLiteral(";Extended Properties=\"Text\";Persist Security Info=False");
    }
    return {};
}

// Either sign is enough. A folder that does not exist shows neither and gives false.
bool HoldsSystem(const QString &folder)
{
    const QDir dir(folder);
    if (!db::existingFileIgnoringCase(dir.filePath(QStringLiteral("Data.mdb"))).isEmpty())
        return true;
    // Name filters ignore case unless told otherwise.
    return !dir.entryList({QStringLiteral("*.dbs")}, QDir::Files).isEmpty();
}

QString InitialFolder(const QString &systemFolder)
{
    const QString data = QDir(systemFolder).filePath(QStringLiteral("Data"));
    // A plain file named "Data" does not count as the folder.
    return QFileInfo(data).isDir() ? data : systemFolder;
}

} // namespace DataExport
