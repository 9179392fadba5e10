// make_system_mdb: writes the manager database delivered with the program.
//
//     make_system_mdb [--admin-password TEXT] <program folder>
//
// Without --admin-password the administrator gets the password that the
// login dialog announces (defaultAdminPassword below); the store keeps only
// its digest.
//
// Promises:
// - <program folder>/System/System.mdb is made only when nothing lies at that
//   path; otherwise the program exits 0 and touches nothing, so a program
//   folder in use keeps its users, systems and log across builds.
// - The store is built under a temporary name in the same folder and renamed
//   into place only when complete, by a rename that refuses to replace a
//   file: an interrupted run never leaves a half-made System.mdb.
// - It is keyed with the program folder's database password setting and
//   holds the tables System, SysUser, MenuItem, SystemPara and SysLog, with
//   the administrator "管理员" (full menu rights), one SystemPara row and the
//   menu-rights catalogue.
// - Failures exit non-zero with a message that never repeats a password.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "store/ManagerDatabase.h"
#include "store/MenuCatalogue.h"
#include "store/PasswordDigest.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The administrator's password as delivered: the default of the option.
// The login and users dialogs state it in their own texts so that the first
// login can happen; it is meant to be changed at once.
const char *const defaultAdminPassword = "6402";

const QString administrator = QStringLiteral("管理员");

void fill(const db::Connection &store, const QString &adminPassword)
{
    CreateManagerTables(store);

    store.execute(QStringLiteral("Insert Into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                 "Values (?, ?, ?, ?)"),
                  {administrator, QStringLiteral("0"), passwordDigest(adminPassword),
                   QString(255, QLatin1Char('1'))});

    store.execute(QStringLiteral("Insert Into SystemPara (AutoSaveTable, DisplayFirstTable, HistoryDays) "
                                 "Values (?, ?, ?)"),
                  {false, true, qint64(7)});

    for (const MenuCatalogueRow &row : menuCatalogue()) {
        const db::Value toolButton = row.ToolButtonName.isEmpty() ? db::Value() : db::Value(row.ToolButtonName);
        store.execute(QStringLiteral("Insert Into MenuItem (ID, Name, Promise, MenuName, ToolButtonName, "
                                     "Tabletype) Values (?, ?, ?, ?, ?, ?)"),
                      {row.ID, row.Name, qint64(row.Promise), row.MenuName, toolButton, qint64(row.Tabletype)});
    }
}

// Builds the store beside `target` and renames it into place; false (with a
// message) when it cannot.
bool make(const QString &target, const QString &databasePassword, const QString &adminPassword)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_system_mdb: cannot create the folder %s\n", qPrintable(folder));
        return false;
    }
    // Removed with everything in it when this function returns, so only a
    // killed run leaves it behind, under a name nobody mistakes for the store.
    QTemporaryDir work(folder + QStringLiteral("/.System.mdb-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "make_system_mdb: cannot write in %s\n", qPrintable(folder));
        return false;
    }
    const QString building = work.filePath(QStringLiteral("System.mdb"));
    try {
        db::createDatabase(building, databasePassword);
        fill(db::Connection(TIM().BuildJetConnectionString(work.path(), QStringLiteral("System.mdb"),
                                                           databasePassword)),
             adminPassword);
    } catch (const db::Error &error) {
        std::fprintf(stderr, "make_system_mdb: %s\n", qPrintable(error.message()));
        return false;
    }
    if (!QFile::rename(building, target)) {
        std::fprintf(stderr, "make_system_mdb: cannot put the new store at %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes System/System.mdb into a program folder unless one is there."));
    parser.addHelpOption();
    const QCommandLineOption adminPassword(
        QStringLiteral("admin-password"),
        QStringLiteral("The administrator's password to deliver (default: the one the login dialog tells)."),
        QStringLiteral("text"), QString::fromUtf8(defaultAdminPassword));
    parser.addOption(adminPassword);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The program folder."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString programFolder = parser.positionalArguments().constFirst();
    const QString target = QDir(programFolder).filePath(QStringLiteral("System/System.mdb"));
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink())
        return 0;
    const QString databasePassword = ProgramSettings(programFolder).databasePassword();
    return make(target, databasePassword, parser.value(adminPassword)) ? 0 : 1;
}
