// The report menus list the reports of the table selected in the tree under
// the four report parents, and clearing them leaves the parents empty.
#include "tests/shell/MainWindowFixture.h"

#include "tests/support/SystemFixture.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class ReportMenus : public ::testing::Test {
protected:
    // The window is built on the program folder before the tables and reports exist, which works
    // because the menus are built when showReportsOf asks for them. The tables come first since
    // their numbers go into the reports, and 部门表 belongs to another table so that a missing filter
    // would show.
    ReportMenus()
        : system(QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase()), main(system.programFolder())
    {
        table = system.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8}});
        const int other = system.createTable(QStringLiteral("部门"), {{QStringLiteral("名称"), 0, 8}});
        collect = system.addCollect(table, QStringLiteral("工资汇总"));
        addReport(table, {}, QStringLiteral("月报"));
        addReport(table, {}, QStringLiteral("年报"));
        addReport(other, {}, QStringLiteral("部门表"));
        addReport(table, collect, QStringLiteral("汇总报表"));
        system.makeCurrent(table);
        tree = main.buildSystemTree(system.systemName(), QStringLiteral("职工"), QStringLiteral("工资汇总"));
    }

    // A null collectId makes a report of the data table itself, otherwise it belongs to that
    // collect table. The position counts up over all calls, so 月报 gets 1 and 年报 gets 2, the order
    // in which the menus are expected to list them.
    void addReport(int tableNumber, const db::Value &collectId, const QString &name)
    {
        system.insert(QStringLiteral("ReportName"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("CTableID"),
                       QStringLiteral("ReportName"), QStringLiteral("ReportPosition")},
                      {qint64(SystemFixture::systemNumber), qint64(tableNumber), collectId, name, qint64(++position)});
    }

    // Per parent: the captions and the hints of its items.
    QStringList listed(QMenu *parent) const
    {
        QStringList items;
        for (const QAction *item : parent->actions())
            items << item->text() + u'|' + item->toolTip();
        return items;
    }

    // The node has to be current before the menus are built, because BuildReportMenus is given
    // just the connection and takes the table from the selection.
    void showReportsOf(QTreeWidgetItem *node)
    {
        main.window().Directory_TreeView->setCurrentItem(node);
        main.window().ClearReportMenus();
        main.window().BuildReportMenus(Unit_Initialize::DataConnStr);
    }

    QList<QMenu *> parents() const
    {
        TForm_Tablinum &window = main.window();
        return {window.Report_Modify, window.Report_Delete, window.Report_Print, window.Report_Rename};
    }

    // Declared ahead of the window, which is constructed from its program folder and destroyed
    // before it.
    SystemFixture system;
    MainWindowFixture main;
    int table = 0;
    int collect = 0;
    int position = 0;
    MainWindowFixture::SystemTree tree{};
};

} // namespace

TEST_F(ReportMenus, ListTheReportsOfTheSelectedTableUnderEachParent)
{
    showReportsOf(tree.table);
    showReportsOf(tree.table); // each showing clears before it builds
    // The caption ends in an ampersand while the hint holds the bare name. 部门表 and 汇总报表 must be
    // missing, since they belong to another table and to the collect table.
    for (QMenu *parent : parents())
        EXPECT_EQ(listed(parent), QStringList({"月报&|月报", "年报&|年报"})) << parent->objectName().toStdString();
}

TEST_F(ReportMenus, ListTheReportsOfTheSelectedCollectTable)
{
    showReportsOf(tree.collect);
    for (QMenu *parent : parents())
        EXPECT_EQ(listed(parent), QStringList{QStringLiteral("汇总报表&|汇总报表")});
}

// The menus are filled first each time, so that empty parents prove a clearing and not merely that
// nothing was ever listed.
TEST_F(ReportMenus, ListNothingForOtherNodesAndClearToEmptyParents)
{
    showReportsOf(tree.table);
    showReportsOf(tree.system);
    for (QMenu *parent : parents())
        EXPECT_TRUE(parent->actions().isEmpty());
    showReportsOf(tree.table);
    main.window().ClearReportMenus();
    for (QMenu *parent : parents())
        EXPECT_TRUE(parent->actions().isEmpty());
}
