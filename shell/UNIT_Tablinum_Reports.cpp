// The report menus: under 修改报表, 删除报表, 打印报表 and 报表重命名 one item
// per report stored for the table selected in the tree. Each item shows the
// report's name with a trailing "&" and carries the plain name as its hint,
// which the report commands read.
#include "shell/UNIT_Tablinum.h"

#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// The four parents, found by name in every bar menu of that caption; a
// parent that is missing is left out.
QList<QMenu *> reportParents(const QMenuBar &bar)
{
    static const QStringList names = {QStringLiteral("report_modify"), QStringLiteral("report_delete"),
                                      QStringLiteral("report_print"), QStringLiteral("report_rename")};
    QList<QMenu *> parents;
    for (QAction *barItem : bar.actions()) {
        if (!barItem->menu() || barItem->text() != QStringLiteral("报表管理(&P)"))
            continue;
        for (const QString &name : names) {
            const QList<QAction *> items = barItem->menu()->actions();
            const auto found = std::find_if(items.begin(), items.end(), [&](const QAction *item) {
                return item->menu() && item->objectName().toLower() == name;
            });
            if (found != items.end())
                parents << (*found)->menu();
        }
    }
    return parents;
}

} // namespace

void TForm_Tablinum::ClearReportMenus()
{
    for (QMenu *parent : reportParents(*Tablinum_MainMenu))
        parent->clear();
}

void TForm_Tablinum::BuildReportMenus(const QString &connectionString)
{
    using namespace Unit_Initialize;
    ADOQuery->close();
    const QTreeWidgetItem *node = Directory_TreeView->currentItem();
    if (IsCurrentTableNode() || IsHistoryTableNode()) {
        // A history copy's table is numbered as in the open system.
        const QString lookup = IsCurrentTableNode() ? connectionString : DataConnStr;
        const int table = IM->GetTableNumber(lookup, node->text(0), CurSystemNumber);
        ADOQuery->setConnectionString(connectionString);
        ADOQuery->setSQL(QStringLiteral("select ReportName from ReportName where SystemNumber = ? and "
                                        "TableNumber = ? and CTableID is null"));
        ADOQuery->parameters() = {qint64(CurSystemNumber), qint64(table)};
    } else if (IsCurrentCollectNode() || IsHistoryCollectNode()) {
        const int collect = IM->GetCollectTableID(connectionString, node->text(0), CurSystemNumber);
        const int table = IM->GetCollectSourceTable(connectionString, CurSystemNumber, collect);
        ADOQuery->setConnectionString(connectionString);
        ADOQuery->setSQL(QStringLiteral("select ReportName from ReportName where SystemNumber = ? and "
                                        "TableNumber = ? and CTableID = ?"));
        ADOQuery->parameters() = {qint64(CurSystemNumber), qint64(table), qint64(collect)};
    } else {
        return;
    }
    ADOQuery->open();
    const QList<QMenu *> parents = reportParents(*Tablinum_MainMenu);
    for (ADOQuery->first(); !ADOQuery->eof(); ADOQuery->next()) {
        const QString name = ADOQuery->fieldByName(QStringLiteral("ReportName")).asString();
        for (QMenu *parent : parents) {
            QAction *item = parent->addAction(name + QLatin1Char('&'));
            item->setToolTip(name);
            connectReportItem(item, parent);
        }
    }
    ADOQuery->close();
}
