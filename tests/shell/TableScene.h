// A system made by the program's own routines, opened in the real main
// window as the 打开系统 command opens it, with helpers to select the tree's
// nodes as the user does and to read the system folder's files back.
// Tables are made first (tables()), then open().
#pragma once

#include "tests/shell/MainWindowFixture.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "tests/support/SystemFixture.h"

#include <QDir>
#include <QTreeWidget>
#include <QStringList>
#include <QTreeWidgetItem>

#include <optional>
#include <stdexcept>

class TableScene {
public:
    TableScene() : system(QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase()) {}

    // The window on the system's program folder, logged in as the
    // administrator, with the system open and its system node selected.
    void open()
    {
        main.emplace(system.programFolder());
        QFont font = window().Main_DBGrid->Font();
        font.setPointSize(9);
        window().Main_DBGrid->SetFont(font);
        if (!window().OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()))
            throw std::runtime_error("the system did not open");
    }

    TForm_Tablinum &window() { return main->window(); }
    // Log rows of the module.
    static int logged(const QString &module)
    {
        return db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select count(*) from SysLog where OperatModule = ?"), {module})
            .rows.at(0)
            .at(0)
            .toInt();
    }
    ui::MessageRecorder &messages() { return main->messages(); }
    // The texts of the boxes shown so far, oldest first.
    QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::Message &message : messages().messages())
            texts << message.text;
        return texts;
    }

    // The node reached from the system node through the texts, or null.
    QTreeWidgetItem *node(const QStringList &path)
    {
        QTreeWidgetItem *at = nullptr;
        const QList<QTreeWidgetItem *> roots =
            window().Directory_TreeView->findItems(system.systemName(), Qt::MatchExactly | Qt::MatchRecursive);
        if (!roots.isEmpty())
            at = roots.front();
        for (const QString &text : path) {
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; at && i < at->childCount() && !next; ++i)
                if (at->child(i)->text(0) == text)
                    next = at->child(i);
            at = next;
        }
        return at;
    }
    void select(const QStringList &path)
    {
        QTreeWidgetItem *target = node(path);
        if (!target)
            throw std::runtime_error("no such node");
        window().Directory_TreeView->setCurrentItem(target);
    }
    void selectTable(const QString &table) { select({QStringLiteral("表"), table}); }

    // A report file in the system folder.
    QString reportFile(const QString &name) const
    {
        return QDir(system.folder()).filePath(name + QStringLiteral(".rcf"));
    }
    // The lists of the system file on disk; a file that does not read
    // fails the test.
    struct FiledLists {
        QStringList tables, collects, reports;
    };
    FiledLists filedLists() const
    {
        QString version;
        FiledLists lists;
        if (!TIM().ReadSystemFile(system.systemFilePath(), version, lists.tables, lists.collects, lists.reports))
            throw std::runtime_error("the system file does not read");
        return lists;
    }
    QStringList filedTables() const { return filedLists().tables; }
    QStringList systemFileReports() const { return filedLists().reports; }

    int fieldNumber(int table, const QString &name) const
    {
        return TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table, name);
    }
    void setTable(int table, const QString &column, const db::Value &value)
    {
        system.connection().execute(QStringLiteral("update [TableName] set [%1] = ? where [TableNumber] = ?").arg(column),
                                    {value, table});
    }
    // The rows of a result as "value|value|..." ("null" for a null cell), sorted.
    static QStringList sortedLines(const db::ResultSet &result)
    {
        QStringList lines;
        for (const std::vector<db::Value> &row : result.rows) {
            QStringList cells;
            for (const db::Value &cell : row)
                cells << (db::isNull(cell) ? QStringLiteral("null") : cell.toString());
            lines << cells.join(u'|');
        }
        lines.sort();
        return lines;
    }
    // The position of a table or field in the rights strings.
    int position(const QString &sql, int number)
    {
        return system.connection().query(sql, {number}).rows.at(0).at(0).toInt();
    }
    int tablePosition(int table)
    {
        return position(QStringLiteral("select [TablePosition] from [TableName] where [TableNumber] = ?"), table);
    }
    int fieldPosition(int field)
    {
        return position(QStringLiteral("select [FieldPosition] from [TableField] where [FieldNumber] = ?"), field);
    }

    // The rights of an ordinary user on the open system: '1' at the positions given.
    void becomeOrdinaryUser(const QList<int> &tables, const QList<int> &fields = {})
    {
        TForm_Tablinum &w = window();
        w.UserType = 1;
        w.HasSystemRight = true;
        w.OperatTable = QString(1000, QLatin1Char('0'));
        for (int position : tables)
            w.OperatTable[position - 1] = QLatin1Char('1');
        w.OperatField = QString(500000, QLatin1Char('0'));
        for (int position : fields)
            w.OperatField[position - 1] = QLatin1Char('1');
        w.OperatCollect = QString(1000, QLatin1Char('0'));
        w.OperatHTable = w.OperatHCollect = false;
    }

    SystemFixture system;
    std::optional<MainWindowFixture> main;
};
