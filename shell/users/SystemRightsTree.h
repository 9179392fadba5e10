// The system page of the rights editor: what a system holds that rights
// can be given on, the node of a system as a user's entry checks it, and
// the entry that a checked node stands for.
//
// A system's node is captioned with its SystemName and has the four groups
// 数据表 (tables, each with its fields in FieldOrder), 汇总表 (collect
// tables), 报表 (reports) and 历史库 (数据表, 汇总表, 报表 of the history
// copies).
//
// Promises:
// - Reading filters every table of Data.mdb by the system's number; values
//   are bound parameters. A position that is null reads as 0 and so indexes
//   nothing.
// - Building: the system node is checked when the entry has the right; a
//   table, collect table or report when its string has '1' at its position;
//   a field only under a checked table, by its position; the three groups
//   when their string holds any '1' and they have children; the history
//   nodes by their flags and 历史库 when any flag is set.
// - Rebuilding starts from the empty entry: the right is the system node's
//   check (and the system still being there); each checked table, collect
//   table and report sets '1' at its position; under a checked table each
//   field with a node sets its position by the node's check; the history
//   nodes set the flags. Nodes whose caption names nothing give nothing;
//   only the four groups directly under the system node are read.
#pragma once

#include "shell/users/RightsNode.h"
#include "store/Unit_DM.h"

#include <QString>
#include <vector>

struct RightsItem {
    QString Name;
    int Position = 0;
};

struct RightsTable {
    QString Name;
    int Position = 0;
    qint32 Number = 0;
    std::vector<RightsItem> Fields; // in FieldOrder
};

struct SystemRightsCatalogue {
    bool Exists = false; // the manager database has the system's System row
    QString SystemName;
    std::vector<RightsTable> Tables;
    std::vector<RightsItem> Collects;
    std::vector<RightsItem> Reports;
};

// The System row from the manager database, the rest from the system's
// Data.mdb; a system without a System row reads nothing else.
SystemRightsCatalogue ReadSystemRightsCatalogue(const QString &managerConnection, const QString &dataConnection,
                                                qint32 systemNumber);

RightsNode BuildSystemNode(const SystemRightsCatalogue &catalogue, const Unit_DM::TSystemID &entry);

Unit_DM::TSystemID RebuildSystemEntry(const RightsNode &systemNode, const SystemRightsCatalogue &catalogue,
                                      qint32 systemNumber);
