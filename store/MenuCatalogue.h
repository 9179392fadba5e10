// The catalogue of menu rights delivered in System.mdb (table MenuItem).
//
// One group row per menu of the main window's menu bar that rights govern
// (系统管理 .. 系统设置, menu index 0..7), each followed by one row per
// command item directly inside that menu. Commandless and hidden items and
// the Help menu have no rows: a right on them would grant nothing.
//
// Promises:
// - ID is "A", the menu index as one digit and two digits: "00" for the
//   group row, "01", "02", ... for the menu's items in menu order.
// - Promise, the row's position in a user's 255-character rights string, is
//   30 * menu index + item number + 1 (so "A000" is 1, "A101" is 32). Each
//   menu owns a fixed block of 30 positions, so an item added to one menu
//   later never moves the positions that stored rights already refer to.
// - Name is unique (the rights editor finds rows by caption); a group row
//   is named as its node in the rights editor, an item by its menu caption
//   without the accelerator mark.
// - MenuName and ToolButtonName are object names of the main window's menu
//   items and tool buttons; ToolButtonName is empty where no button runs
//   the same command.
// - Tabletype says when an item may be enabled: 0 always (its menu's own
//   right governs), 1 with a data table selected, 2 with a collect table
//   selected, 3 with or without an open system when the right is held,
//   4 only while no system is open, 5 whenever a system is open.
#pragma once

#include <QString>
#include <vector>

struct MenuCatalogueRow {
    QString ID, Name;
    int Promise;
    QString MenuName, ToolButtonName;
    int Tabletype;
};

// The rows in delivery order: menu by menu, the group row before its items.
const std::vector<MenuCatalogueRow> &menuCatalogue();
