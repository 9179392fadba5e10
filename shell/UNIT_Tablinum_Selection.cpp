// What the directory tree's selected node is: a data or collect table of the
// open system or of one of its history copies. The node's kind is told by
// its image and the texts of the nodes above it, as the tree builds them.
#include "shell/UNIT_Tablinum.h"

#include "store/Unit_Initialize.h"

#include <QTreeWidget>

namespace {

constexpr int tableImage = 3;
constexpr int collectImage = 4;

// The selected node when it has the image and sits below a group node of
// that text; null otherwise.
const QTreeWidgetItem *groupMember(const QTreeWidgetItem *node, int image, const QString &group)
{
    if (!node || TForm_Tablinum::NodeImage(node) != image || !node->parent() || node->parent()->text(0) != group)
        return nullptr;
    return node->parent()->parent();
}

bool ofOpenSystem(const QTreeWidgetItem *owner) { return owner && owner->text(0) == Unit_Initialize::CurSystemName; }

bool ofHistoryCopy(const QTreeWidgetItem *owner)
{
    return owner && owner->parent() && owner->parent()->text(0) == QStringLiteral("历史库");
}

} // namespace

int TForm_Tablinum::NodeImage(const QTreeWidgetItem *node)
{
    const QVariant image = node ? node->data(0, NodeImageRole) : QVariant();
    return image.isValid() ? image.toInt() : -1;
}

bool TForm_Tablinum::IsCurrentTableNode() const
{
    return ofOpenSystem(groupMember(Directory_TreeView->currentItem(), tableImage, QStringLiteral("表")));
}

bool TForm_Tablinum::IsCurrentCollectNode() const
{
    return ofOpenSystem(groupMember(Directory_TreeView->currentItem(), collectImage, QStringLiteral("汇总表")));
}

bool TForm_Tablinum::IsHistoryTableNode() const
{
    return ofHistoryCopy(groupMember(Directory_TreeView->currentItem(), tableImage, QStringLiteral("表")));
}

bool TForm_Tablinum::IsHistoryCollectNode() const
{
    return ofHistoryCopy(groupMember(Directory_TreeView->currentItem(), collectImage, QStringLiteral("汇总表")));
}
