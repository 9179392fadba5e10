// The real main window for tests: a program folder with a copy of the
// delivered System/ (users, rights catalogue, parameters, log), the window
// made on that folder, and the administrator logged in through the login
// dialog as a user would, with every message box recorded.
//
// With a system: make it first on the delivered store, in its own program
// folder, and hand that folder to the fixture:
//   SystemFixture system(QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase());
//   MainWindowFixture main(system.programFolder());
// The working state of the previous test is cleared before the window is
// made; the window goes before the folder does.
#pragma once

#include "tests/support/MetadataFixture.h" // readable texts in failures
#include "platform/ui/MessageRecorder.h"
#include "shell/UNIT_Tablinum.h"

#include <QString>
#include <QTreeWidgetItem>
#include <QTemporaryDir>
#include <memory>

class MainWindowFixture {
public:
    static inline const QString administrator = QStringLiteral("管理员");
    static inline const QString defaultPassword = QStringLiteral("6402");

    // An empty folder means a temporary one of the fixture's own with a
    // copy of the delivered System/; any other must hold System/System.mdb.
    // Without logIn the window is made but neither shown nor logged in;
    // call logIn() before showing it (a first showing starts the login).
    explicit MainWindowFixture(const QString &programFolder = {}, bool logIn = true);
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // The System/ folder and System.mdb beside the test binary.
    static QString deliveredSystemFolder();
    static QString deliveredManagerDatabase();

    const QString &programFolder() const { return folder; }
    TForm_Tablinum &window() const { return *mainWindow; }
    ui::MessageRecorder &messages() { return recorder; }

    // The tree of an open system as the window shows it, with one data
    // table, one collect table and one history copy holding the same data
    // table; nothing is selected.
    struct SystemTree {
        QTreeWidgetItem *system, *table, *collect, *historyCopy, *historyTable;
    };
    SystemTree buildSystemTree(const QString &systemName, const QString &tableName, const QString &collectName);

    // Runs the login loop, answering each showing of the dialog with the
    // next (user, password) pair; a missing pair cancels the dialog. True
    // when the window let the user in.
    bool logIn(const QList<std::pair<QString, QString>> &attempts);

private:
    std::unique_ptr<QTemporaryDir> ownFolder;
    QString folder;
    ui::MessageRecorder recorder;
    std::unique_ptr<TForm_Tablinum> mainWindow;
};
