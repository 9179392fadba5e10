// The system page's nodes and entries; see SystemRightsTree.h.
#include "shell/users/SystemRightsTree.h"

#include "platform/db/Connection.h"
#include "store/RightsStrings.h"

#include <QHash>

#include <algorithm>

namespace {

// These captions are both what the user sees and the keys by which RebuildSystemEntry finds the
// groups again, so building and rebuilding must share them. 数据表, 汇总表 and 报表 occur twice in a
// system's node, once directly under it and once under 历史库; childNamed looks only at direct
// children, so the two never mix.
const QString tablesGroup = QStringLiteral("数据表");
const QString collectsGroup = QStringLiteral("汇总表");
const QString reportsGroup = QStringLiteral("报表");
const QString historyGroup = QStringLiteral("历史库");

bool anyRight(const QString &rights) { return rights.contains(QLatin1Char('1')); }

// The group's check comes from the whole string, not from the items listed: a '1' at a position
// that no item has still checks a group that has children. An empty group stays unchecked whatever
// the string holds.
RightsNode itemGroup(const QString &caption, const std::vector<RightsItem> &items, const QString &rights)
{
    RightsNode group{caption, !items.empty() && anyRight(rights), {}};
    for (const RightsItem &item : items)
        group.Children.push_back({item.Name, RightsStrings::HasRight(rights, item.Position), {}});
    return group;
}

// Searches one level only and returns the first match, or null when there is none. The pointer
// leads into the node's own Children, so it holds only while that vector is left unchanged.
const RightsNode *childNamed(const RightsNode &node, const QString &caption)
{
    const auto child = std::find_if(node.Children.begin(), node.Children.end(),
                                    [&](const RightsNode &candidate) { return candidate.Caption == caption; });
    return child == node.Children.end() ? nullptr : &*child;
}

// Of several items with one name the first wins, so a checked node gives the right at that item's
// position. Null means that the caption names nothing in the catalogue; callers test for it before
// use.
template <typename Item>
const Item *itemNamed(const std::vector<Item> &items, const QString &name)
{
    const auto item =
        std::find_if(items.begin(), items.end(), [&](const Item &candidate) { return candidate.Name == name; });
    return item == items.end() ? nullptr : &*item;
}

// Each checked node of the group that names an item sets '1' at its position.
void grantChecked(const RightsNode &group, const std::vector<RightsItem> &items, int length, QString &rights)
{
    // The group's own check is not consulted here; each child's check decides for itself.
    // Positions that are not set keep what the caller's string held, which is the empty entry in
    // RebuildSystemEntry.
    for (const RightsNode &node : group.Children)
        if (node.Checked)
            if (const RightsItem *item = itemNamed(items, node.Caption))
                RightsStrings::SetRight(rights, length, item->Position, true);
}

void grantTables(const RightsNode &group, const SystemRightsCatalogue &catalogue, Unit_DM::TSystemID &entry)
{
    for (const RightsNode &node : group.Children) {
        // An unchecked node and a caption unknown to the catalogue both end as null and are
        // skipped with all their fields. Field checks left under an unchecked table therefore give
        // no rights.
        const RightsTable *table = node.Checked ? itemNamed(catalogue.Tables, node.Caption) : nullptr;
        if (!table)
            continue;
        RightsStrings::SetRight(entry.OperatTable, RightsStrings::TableLength, table->Position, true);
        // The loop runs over the catalogue's fields and looks for their nodes, not the other way
        // round, so a node that names no field is ignored. A field without a node keeps its
        // position as it was.
        for (const RightsItem &field : table->Fields)
            if (const RightsNode *fieldNode = childNamed(node, field.Name))
                RightsStrings::SetRight(entry.OperatField, RightsStrings::FieldLength, field.Position,
                                        fieldNode->Checked);
    }
}

} // namespace

SystemRightsCatalogue ReadSystemRightsCatalogue(const QString &managerConnection, const QString &dataConnection,
                                                qint32 systemNumber)
{
    SystemRightsCatalogue catalogue;
    // The one parameter list serves each query below, as all of them filter by the same system
    // number.
    const db::Parameters system{qint64(systemNumber)};
    const db::ResultSet systems =
        db::Connection(managerConnection)
            .query(QStringLiteral("select SystemName from System where SystemNumber = ?"), system);
    // Exists is still false and all lists are empty at this point, and the data connection has not
    // been made yet. Callers must test Exists before they show the result as a system.
    if (systems.rows.empty())
        return catalogue;
    catalogue.Exists = true;
    catalogue.SystemName = systems.rows.front().at(0).toString();

    const db::Connection data(dataConnection);
    // Maps a TableNumber to an index in catalogue.Tables. An index stays right while the vector
    // grows, whereas a pointer to an element could dangle after a push_back.
    QHash<qint32, std::size_t> tableAt;
    for (const auto &row :
         data.query(
                 QStringLiteral("select TableName, TablePosition, TableNumber from TableName where SystemNumber = ?"),
                 system)
             .rows) {
        // Must come before the push_back, since the size at this moment is the index the new table
        // is about to get: 0 for the first row, 1 for the second. If a number occurs twice, the
        // later table replaces the earlier one in the map and receives the fields.
        tableAt.insert(qint32(row.at(2).toInt()), catalogue.Tables.size());
        catalogue.Tables.push_back({row.at(0).toString(), row.at(1).toInt(), qint32(row.at(2).toInt()), {}});
    }
    for (const auto &row : data.query(QStringLiteral("select TableNumber, Field_Name, FieldPosition from TableField "
                                                     "where SystemNumber = ? order by FieldOrder"),
                                      system)
                               .rows) {
        const auto table = tableAt.constFind(qint32(row.at(0).toInt()));
        // A field row whose TableNumber matches none of the system's tables is dropped. The rows
        // arrive in FieldOrder and are appended, so each table's fields keep that order.
        if (table != tableAt.cend())
            catalogue.Tables[*table].Fields.push_back({row.at(1).toString(), row.at(2).toInt()});
    }
    for (const auto &row :
         data.query(QStringLiteral("select CollectTableName, CTPosition from Collect where SystemNumber = ?"), system)
             .rows)
        catalogue.Collects.push_back({row.at(0).toString(), row.at(1).toInt()});
    for (const auto &row :
         data.query(QStringLiteral("select ReportName, ReportPosition from ReportName where SystemNumber = ?"), system)
             .rows)
        catalogue.Reports.push_back({row.at(0).toString(), row.at(1).toInt()});
    return catalogue;
}

RightsNode BuildSystemNode(const SystemRightsCatalogue &catalogue, const Unit_DM::TSystemID &entry)
{
    RightsNode tables{tablesGroup, !catalogue.Tables.empty() && anyRight(entry.OperatTable), {}};
    for (const RightsTable &table : catalogue.Tables) {
        // The table's check is settled first because the field nodes below depend on it: a field
        // whose position holds '1' still shows unchecked when its table is unchecked.
        RightsNode node{table.Name, RightsStrings::HasRight(entry.OperatTable, table.Position), {}};
        for (const RightsItem &field : table.Fields)
            node.Children.push_back(
                {field.Name, node.Checked && RightsStrings::HasRight(entry.OperatField, field.Position), {}});
        tables.Children.push_back(std::move(node));
    }
    // With only OperatHCollect set, for example, 历史库 and its 汇总表 are checked while 数据表 and 报表
    // under it are not.
    RightsNode history{historyGroup,
                       entry.OperatHTable || entry.OperatHCollect || entry.OperatHReport,
                       {{tablesGroup, entry.OperatHTable, {}},
                        {collectsGroup, entry.OperatHCollect, {}},
                        {reportsGroup, entry.OperatHReport, {}}}};
    return {catalogue.SystemName,
            entry.HasRight,
            {std::move(tables), itemGroup(collectsGroup, catalogue.Collects, entry.OperatCollect),
             itemGroup(reportsGroup, catalogue.Reports, entry.OperatReport), std::move(history)}};
}

Unit_DM::TSystemID RebuildSystemEntry(const RightsNode &systemNode, const SystemRightsCatalogue &catalogue,
                                      qint32 systemNumber)
{
    // Nothing is carried over from the user's earlier entry. A right whose table, collect table or
    // report has no checked node is therefore gone after a rebuild.
    Unit_DM::TSystemID entry = RightsStrings::EmptyEntry(systemNumber);
    // The catalogue should be a fresh reading, since its Exists decides together with the check
    // whether the system's right is given.
    entry.HasRight = systemNode.Checked && catalogue.Exists;
    if (const RightsNode *group = childNamed(systemNode, tablesGroup))
        grantTables(*group, catalogue, entry);
    if (const RightsNode *group = childNamed(systemNode, collectsGroup))
        grantChecked(*group, catalogue.Collects, RightsStrings::CollectLength, entry.OperatCollect);
    if (const RightsNode *group = childNamed(systemNode, reportsGroup))
        grantChecked(*group, catalogue.Reports, RightsStrings::ReportLength, entry.OperatReport);
    if (const RightsNode *group = childNamed(systemNode, historyGroup)) {
        // A missing node counts as unchecked, so its flag is false. The check of 历史库 itself is not
        // read; the three flags come from its children alone.
        const auto checked = [group](const QString &caption) {
            const RightsNode *node = childNamed(*group, caption);
            return node && node->Checked;
        };
        entry.OperatHTable = checked(tablesGroup);
        entry.OperatHCollect = checked(collectsGroup);
        entry.OperatHReport = checked(reportsGroup);
    }
    return entry;
}
