// Plans to tree nodes and back; see RightsTreeItems.h.
#include "shell/users/RightsTreeItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

QTreeWidgetItem *RightsTreeItem(const RightsNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList{node.Caption});
    // The state is set even for an unchecked node, because Qt draws no check box on an item whose
    // check state was never set.
    item->setCheckState(0, node.Checked ? Qt::Checked : Qt::Unchecked);
    for (const RightsNode &child : node.Children)
        item->addChild(RightsTreeItem(child));
    return item;
}

RightsNode RightsNodeOfItem(const QTreeWidgetItem &item)
{
    // Only a full check counts as checked; a partially checked item reads back as unchecked.
    RightsNode node{item.text(0), item.checkState(0) == Qt::Checked, {}};
    for (int i = 0; i < item.childCount(); ++i)
        node.Children.push_back(RightsNodeOfItem(*item.child(i)));
    return node;
}

std::vector<RightsNode> RightsNodesOfTree(const QTreeWidget &tree)
{
    std::vector<RightsNode> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        nodes.push_back(RightsNodeOfItem(*tree.topLevelItem(i)));
    return nodes;
}

std::vector<QStringList> BarItemNames(const QMenuBar &menuBar)
{
    std::vector<QStringList> names;
    for (const QAction *menu : menuBar.actions()) {
        QStringList items;
        // A bar entry without a menu still adds an empty list below, so element i stays the entry
        // at bar position i. Without that, each later menu's names would move down by one.
        if (menu->menu())
            for (const QAction *item : menu->menu()->actions())
                items.append(item->objectName());
        names.push_back(items);
    }
    return names;
}
