// The widgets behind the rights editor's plans: plans as tree nodes and
// back (a node's caption is its text, its check its check state, its
// children in order), and the menu bar as the names the menu plan reads.
#pragma once

#include "shell/users/RightsNode.h"

#include <QStringList>

#include <vector>

class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;

// A new item, unowned until it is added to a tree.
QTreeWidgetItem *RightsTreeItem(const RightsNode &node);
RightsNode RightsNodeOfItem(const QTreeWidgetItem &item);
std::vector<RightsNode> RightsNodesOfTree(const QTreeWidget &tree);

// Element i: the object names of the items directly inside bar menu i.
std::vector<QStringList> BarItemNames(const QMenuBar &menuBar);
