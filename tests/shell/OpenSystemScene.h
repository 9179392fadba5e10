// A program folder for the tests of opening systems in the real main
// window: the system 工资 (tables 职工 and dept) below it, the delivered
// users, rights catalogue and parameters, and helpers that read back what
// the window did (its tree, its log rows) and that make history copies.
#pragma once

#include "tests/shell/MainWindowFixture.h"

#include "tests/support/SystemFixture.h"

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>

class OpenSystemScene {
public:
    OpenSystemScene();

    SystemFixture salary{QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase()};
    int staffTable = 0;
    int deptTable = 0;

    db::Connection manager() const { return db::Connection(salary.managerConnectionString()); }
    QString programFolder() const { return salary.programFolder(); }
    QString historyFolder() const;

    // The one SystemPara row; a null count of copies leaves it null.
    void setParameters(bool displayFirstTable, const db::Value &historyDays) const;
    // An ordinary user with every menu right.
    void addOrdinaryUser(const QString &name, const QString &password) const;
    // The user's rights row on the system of the metadata store.
    static void addOperatRow(const db::Connection &metadata, const QString &userName, const db::Connection &manager,
                             int systemNumber);

    // A copy folder below the history folder: Data.mdb when asked, a system
    // file of the tables and collect tables when any are given, and the
    // table files named.
    void makeHistoryCopy(const QString &name, bool withDataMdb, const QStringList &tables = {},
                         const QStringList &collects = {}, const QStringList &tableFiles = {}) const;

    // "system name|module" per SysLog row, oldest first.
    QStringList logRows() const;
};

// The tree as indented lines "text [image]" (no image for -1).
QStringList treeLines(const QTreeWidget &tree);

// "name sha1" for every file of the folder (not below it), by name: a
// failing comparison names the file that changed.
QStringList fileDigests(const QString &folder);

// Records physically in a free table's file (deleted ones included).
quint32 physicalRecords(const QString &dbfFile);
