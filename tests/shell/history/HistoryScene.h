// The system of the history tests: the table scene's 工资 (TableScene.h,
// opened in the real main window on demand) holding the data tables 职工
// (with a memo column) and dept, the collect table 汇总 made from 职工, and
// the report 月报 on 职工, all listed in its system file, and the working
// state pointed at it; with helpers that make copies and read back tables,
// files, folders and message boxes.
#pragma once

#include "tests/shell/OpenSystemScene.h"
#include "tests/shell/TableScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/history/HistoryBackup.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QStringList>

#include <stdexcept>

class HistoryScene : public TableScene {
public:
    static inline const QString staff = QStringLiteral("职工");
    static inline const QString dept = QStringLiteral("dept");
    static inline const QString summary = QStringLiteral("汇总");
    static inline const QString report = QStringLiteral("月报");

    HistoryScene()
    {
        staffTable = system.createTable(staff, {{QStringLiteral("姓名"), 0, 8},
                                                {QStringLiteral("简历"), 7},
                                                {QStringLiteral("年龄"), 5}});
        deptTable = system.createTable(dept, {{QStringLiteral("名称"), 0, 10}});
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("张三")},
                                 {QStringLiteral("简历"), QStringLiteral("一九九九年入职")},
                                 {QStringLiteral("年龄"), qint64(30)}});
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("李四")},
                                 {QStringLiteral("简历"), QStringLiteral("二〇〇五年入职")},
                                 {QStringLiteral("年龄"), qint64(41)}});
        system.appendRow(dept, {{QStringLiteral("名称"), QStringLiteral("财务")}});
        system.addCollect(staffTable, summary);
        system.dbfConnection().execute(QStringLiteral("create table `汇总` (`姓名` C(8), `人数` I)"));
        system.dbfConnection().execute(QStringLiteral("insert into `汇总` values ('张三', 1)"));
        system.insert(QStringLiteral("ReportName"), {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"),
                                                     QStringLiteral("ReportName")},
                      {SystemFixture::systemNumber, staffTable, report});
        writeFile(reportFile(), "report of the month");
        TIM().WriteSystemFile(QStringLiteral(TABLINUM_VERSION), system.systemFilePath(), system.tables(), {summary},
                              {report});
        system.makeCurrent();
        Unit_Initialize::CollectList = {summary};
        Unit_Initialize::ReportList = {report};
    }

    QString historyFolder() const { return QDir(system.programFolder()).filePath(QStringLiteral("History/工资")); }
    QString copyFolder(const QString &copy) const { return QDir(historyFolder()).filePath(copy); }
    QString reportFile() const { return QDir(system.folder()).filePath(report + QStringLiteral(".rcf")); }

    // A copy of the system folder as it is now.
    void backUp(const QString &copy) const
    {
        HistoryBackup::MakeBackupFolder(historyFolder(), copy);
        HistoryBackup::BuildCopy(system.folder(), historyFolder(), copy);
    }

    // The rows of a free table of the folder as "value|value|...", sorted.
    static QStringList rows(const QString &folder, const QString &table)
    {
        return sortedLines(
            db::Connection(TIM().BuildVfpConnectionString(folder)).query(QStringLiteral("select * from `%1`").arg(table)));
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write a file of the scene");
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read a file of the scene");
        return file.readAll();
    }

    // Every file and folder below the folder, hidden ones too, as relative
    // paths, sorted.
    static QStringList entriesBelow(const QString &folder)
    {
        QStringList entries;
        QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            entries << QDir(folder).relativeFilePath(walk.next());
        entries.sort();
        return entries;
    }

    // The texts of the boxes shown, oldest first.
    static QStringList texts(const ui::MessageRecorder &boxes)
    {
        QStringList shown;
        for (const ui::Message &message : boxes.messages())
            shown << message.text;
        return shown;
    }
    static QStringList rowsOf(const QListWidget &list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    }

    int staffTable = 0;
    int deptTable = 0;
};
