// The menu page of the rights editor: which nodes the catalogue MenuItem
// and the menu bar give, how a user's menu rights check them, and the
// rights that a checked tree stands for.
//
// Promises:
// - The tree has the eight group nodes of the bar menus 0..7 (系统管理 ..
//   系统设置) in that order, whatever the catalogue holds.
// - A row is read by its ID: "A", the bar menu's index as one digit, then
//   "00" for the group row itself. A group row checks the group node of
//   its Name. Another row gets a node under the group of its first two
//   characters ("A0".."A7"; any other beginning keeps the group of the row
//   before) when an item directly inside the bar menu of its index has the
//   object name MenuName (ASCII case ignored). A row before any group, or
//   whose index names no bar menu or no such item, gets no node.
// - A node is checked when the rights hold '1' at the row's Promise.
// - Rebuilding changes only the positions of the tree's nodes: each node
//   sets the Promise of the first row whose Name equals its caption (ASCII
//   case ignored), when that Promise is above 0.
#pragma once

#include "shell/users/RightsNode.h"

#include <QString>
#include <QStringList>
#include <vector>

struct MenuRightsRow {
    QString ID;
    QString Name;
    int Promise = 0; // 0 when the row has none
    QString MenuName;
};

// The rows of MenuItem in the order the store returns them.
std::vector<MenuRightsRow> ReadMenuRightsRows(const QString &managerConnection);

// barItems[i]: the object names of the items directly inside bar menu i.
std::vector<RightsNode> BuildMenuTree(const std::vector<MenuRightsRow> &rows, const std::vector<QStringList> &barItems,
                                      const QString &rights);

QString RebuildMenuRights(const std::vector<RightsNode> &tree, const std::vector<MenuRightsRow> &rows, QString rights);

// The menu rights of a user who stops being a super user: '1' at the
// Promise of every row, '0' elsewhere.
QString CatalogueMenuRights(const std::vector<MenuRightsRow> &rows);
