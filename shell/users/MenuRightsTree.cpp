// The menu page's nodes and rights; see MenuRightsTree.h.
#include "shell/users/MenuRightsTree.h"

#include "platform/db/Connection.h"
#include "platform/text/AsciiCase.h"
#include "store/RightsStrings.h"

#include <algorithm>
#include <optional>

namespace {

// The position is the group's index, picked by the digit in a row's ID. The texts matter too: a
// group row finds its node by comparing its Name with them exactly.
const QStringList groupCaptions = {
    QStringLiteral("系统管理"), QStringLiteral("数据表"),   QStringLiteral("表行"),     QStringLiteral("表列"),
    QStringLiteral("数据查询"), QStringLiteral("数据处理"), QStringLiteral("报表管理"), QStringLiteral("系统设置"),
};

// The group of "A0".."A7"; none for any other beginning.
std::optional<std::size_t> groupOf(const QString &id)
{
    // The length is tested first because at() needs a valid position.
    if (id.size() < 2 || id.at(0) != QLatin1Char('A'))
        return std::nullopt;
    // digitValue gives -1 for a character that is no digit, so the range test below turns away
    // "AX" as well as "A8".
    const int index = id.at(1).digitValue();
    if (index < 0 || index >= int(groupCaptions.size()))
        return std::nullopt;
    return std::size_t(index);
}

// The bar menu named by the second character; none when it is no digit.
std::optional<std::size_t> barMenuOf(const QString &id)
{
    // Unlike groupOf this ignores the first character and sets no upper limit: "B305" gives 3, and
    // the caller must check the index against the menus it has.
    const int index = id.size() >= 2 ? id.at(1).digitValue() : -1;
    return index < 0 ? std::nullopt : std::optional<std::size_t>(std::size_t(index));
}

// Looks at the third and fourth characters only: "A300" is a group row, "A301" is not, and an ID
// too short to have both is not.
bool isGroupRow(const QString &id) { return id.mid(2, 2) == QLatin1String("00"); }

void setPromise(QString &rights, int promise, bool checked)
{
    RightsStrings::SetRight(rights, RightsStrings::MenuLength, promise, checked);
}

// Handles the node first and then its children. A caption without a row changes nothing itself,
// but its children are still visited. When nodes lead to the same row, the one visited last
// decides.
void rebuild(const RightsNode &node, const std::vector<MenuRightsRow> &rows, QString &rights)
{
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const MenuRightsRow &candidate) {
        return text::equalsIgnoringAsciiCase(candidate.Name, node.Caption);
    });
    if (row != rows.end())
        setPromise(rights, row->Promise, node.Checked);
    for (const RightsNode &child : node.Children)
        rebuild(child, rows, rights);
}

} // namespace

std::vector<MenuRightsRow> ReadMenuRightsRows(const QString &managerConnection)
{
    std::vector<MenuRightsRow> rows;
    const db::ResultSet result =
        db::Connection(managerConnection).query(QStringLiteral("select ID, Name, Promise, MenuName from MenuItem"));
    // The cells are taken in the order of the select list, which is also the order of the record's
    // fields.
    for (const std::vector<db::Value> &row : result.rows)
        rows.push_back({row.at(0).toString(), row.at(1).toString(), row.at(2).toInt(), row.at(3).toString()});
    return rows;
}

std::vector<RightsNode> BuildMenuTree(const std::vector<MenuRightsRow> &rows, const std::vector<QStringList> &barItems,
                                      const QString &rights)
{
    std::vector<RightsNode> groups;
    for (const QString &caption : groupCaptions)
        groups.push_back({caption, false, {}});

    // Kept across rows, so a row whose ID names no group joins the latest one: after "A201", a row
    // "B305" goes under group 2, while its MenuName is looked up in bar menu 3.
    std::optional<std::size_t> group;
    for (const MenuRightsRow &row : rows) {
        const bool checked = RightsStrings::HasRight(rights, row.Promise);
        if (isGroupRow(row.ID)) {
            // The node is found by Name, not by the digit in the ID; a Name that matches no
            // caption checks nothing.
            for (RightsNode &node : groups)
                if (node.Caption == row.Name)
                    node.Checked = checked;
            // The group still changes for the rows that follow, whether or not a node matched
            // above.
            if (const auto own = groupOf(row.ID))
                group = own;
            continue;
        }
        if (const auto own = groupOf(row.ID))
            group = own;
        const auto menu = barMenuOf(row.ID);
        // Must come before the indexing below: the digit can be as high as 9, and barItems may
        // hold fewer menus.
        if (!group || !menu || *menu >= barItems.size())
            continue;
        const QStringList &items = barItems[*menu];
        const bool present = std::any_of(items.begin(), items.end(), [&](const QString &name) {
            return text::equalsIgnoringAsciiCase(name, row.MenuName);
        });
        // Children follow the order of the catalogue rows, not that of the menu items. The group
        // index is in range because groupOf limits it to the captions.
        if (present)
            groups[*group].Children.push_back({row.Name, checked, {}});
    }
    return groups;
}

// The rights come in by value, so the caller's text stays as it was, and positions that no node
// leads to keep their old setting in the result.
QString RebuildMenuRights(const std::vector<RightsNode> &tree, const std::vector<MenuRightsRow> &rows, QString rights)
{
    for (const RightsNode &node : tree)
        rebuild(node, rows, rights);
    return rights;
}

// Starts from a text without rights and only sets, so neither the order of the rows nor a repeated
// Promise affects the result.
QString CatalogueMenuRights(const std::vector<MenuRightsRow> &rows)
{
    QString rights = RightsStrings::NoMenuRights();
    for (const MenuRightsRow &row : rows)
        setPromise(rights, row.Promise, true);
    return rights;
}
