// A system with a table 职工 (姓名, 部门, 工资, Bonus) opened in the main
// window, ten clerks of 财务部 unless others are given, with helpers that
// store a report (file and row), run a report menu's run-time item as a
// click does, and read the report's state back: its row, its file, the
// system file's report list and the log.
#pragma once

#include "tests/shell/TableScene.h"
#include "tests/shell/reports/WageReportForm.h"

#include "report/RCReport.h"
#include "store/ReportRecords.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <vector>

#include <gtest/gtest.h>

class ReportScene : public TableScene {
public:
    ReportScene() : ReportScene(tenClerks()) {}
    explicit ReportScene(const std::vector<Clerk> &staff)
    {
        table = system.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8},
                                                             {QStringLiteral("部门"), 0, 10},
                                                             {QStringLiteral("工资"), 8, 10, 2},
                                                             {QStringLiteral("Bonus"), 8, 10, 2}});
        for (const Clerk &clerk : staff)
            system.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), clerk.name},
                                                       {QStringLiteral("部门"), clerk.department},
                                                       {QStringLiteral("工资"), clerk.wage},
                                                       {QStringLiteral("Bonus"), 1.0}});
        open();
        selectTable(QStringLiteral("职工"));
    }
    ~ReportScene() { TRCReport::setDesignerFactory(nullptr); }

    QString systemFolder() const { return Unit_Initialize::CurSystemPath; }

    // A report file of one detail row, one cell per text, over the report
    // query as the report commands name it.
    void writeReport(const QString &path, const QStringList &cells);
    // The report's file and row, listed in the menus as the window lists them.
    void addReport(const QString &name, int position, const QStringList &cells = {QStringLiteral("#姓名#")},
                   const db::Value &condition = {})
    {
        writeReport(reportFile(name), cells);
        system.insert(QStringLiteral("ReportName"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("Condition"),
                       QStringLiteral("ReportName"), QStringLiteral("ReportPosition")},
                      {qint64(SystemFixture::systemNumber), qint64(table), condition, name, qint64(position)});
        Unit_Initialize::ReportList << name;
        relist();
    }
    void relist()
    {
        window().ClearReportMenus();
        window().BuildReportMenus(Unit_Initialize::DataConnStr);
    }
    // Clicks the item of the report under the parent; false when it is not listed.
    bool click(QMenu *parent, const QString &name)
    {
        for (QAction *item : parent->actions())
            if (item->toolTip() == name) {
                item->trigger();
                return true;
            }
        return false;
    }
    QStringList listed(QMenu *parent) const
    {
        QStringList names;
        for (const QAction *item : parent->actions())
            names << item->toolTip();
        return names;
    }
    std::optional<ReportRecords::ReportRow> row(const QString &name) const
    {
        return ReportRecords::FindReport(Unit_Initialize::DataConnStr, SystemFixture::systemNumber, name);
    }
    // An ordinary user whose report rights hold '1' at the positions given.
    void becomeClerk(const QList<int> &reports)
    {
        becomeOrdinaryUser({});
        window().OperatReport = QString(1000, u'0');
        for (int position : reports)
            window().OperatReport[position - 1] = u'1';
    }

    int table = 0;

private:
    static std::vector<Clerk> tenClerks()
    {
        std::vector<Clerk> staff;
        for (int i = 1; i <= 10; ++i)
            staff.push_back({QStringLiteral("员工%1").arg(i), QStringLiteral("财务部"), 300.0 * i});
        return staff;
    }
};
