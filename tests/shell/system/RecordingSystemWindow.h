// A main window for the system commands that records what they ask of it,
// and a few helpers that tests of those commands share.
#pragma once

#include "shell/system/SystemCommands.h"

#include "platform/db/Connection.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QDirIterator>
#include <QMenuBar>
#include <QStringList>

#include <utility>
#include <vector>

// Calls that change the window go into one list in the order they arrive, so comparing `calls`
// with an expected list checks which calls were made, their arguments and their sequence at once.
// Log rows are kept apart in `logRows`, so a test can expect a log entry while `calls` stays
// empty, as it does for a cancelled rename.
class RecordingSystemWindow : public SystemCommandWindow {
public:
    QStringList calls;
    std::vector<std::pair<QString, QString>> logRows; // (system name, module)

    QMenuBar menuBar;

    QWidget *dialogOwner() override { return nullptr; }
    // The reference points at a member, so it is valid only while this window lives.
    const QMenuBar &mainMenu() override { return menuBar; }
    void CloseShownTable() override { calls << QStringLiteral("CloseShownTable"); }
    void SetSystemCaption(const QString &systemName) override { calls << QStringLiteral("caption ") + systemName; }
    void LoadUserRights() override { calls << QStringLiteral("LoadUserRights"); }
    void BuildDirectoryTree() override { calls << QStringLiteral("BuildDirectoryTree"); }
    void ApplyMenuRights(const QString &rights) override { calls << QStringLiteral("rights ") + rights; }
    void RenameSystemNode(const QString &oldName, const QString &newName) override
    {
        // The two-argument form of arg fills both places in one pass, so a name that itself
        // contains "%2" is recorded as it is.
        calls << QStringLiteral("node %1 -> %2").arg(oldName, newName);
    }
    void Directory_TreeViewChange() override { calls << QStringLiteral("Directory_TreeViewChange"); }
    // The first text and both times are dropped; only the two values the tests compare are kept.
    void WriteSysLog(const QString &, const QString &systemName, const QDateTime &, const QDateTime &,
                     const QString &module) override
    {
        logRows.emplace_back(systemName, module);
    }
};

// Every file and folder below the folder, as relative paths, sorted.
inline QStringList treeOf(const QString &folder)
{
    QStringList entries;
    // Folders get entries of their own, so an empty folder that appears or vanishes also changes
    // the result.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        entries << QDir(folder).relativeFilePath(walk.next());
    // The iterator promises no order; sorting lets two snapshots be compared with ==.
    entries.sort();
    return entries;
}

// The System rows as "name|stored path|path name", in store order.
inline QStringList systemRows()
{
    QStringList rows;
    const db::ResultSet result = db::Connection(Unit_Initialize::SysConnStr)
                                     .query(QStringLiteral("select SystemName, SystemPath, PathName from [System]"));
    for (const std::vector<db::Value> &row : result.rows)
        rows << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    return rows;
}

// Connects through Unit_Initialize::SysConnStr, which must be set by then. Every row added here
// gets position 1.
inline void addSystemRow(const QString &name, const QString &storedPath, const QString &pathName)
{
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("insert into [System] (SystemName, SystemPath, PathName, SystemPosition) "
                                "values (?, ?, ?, ?)"),
                 {name, storedPath, pathName, 1});
}
