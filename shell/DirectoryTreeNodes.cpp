// The directory tree's nodes and their view for the metadata services; see
// DirectoryTreeNodes.h.
#include "shell/DirectoryTreeNodes.h"

#include "shell/UNIT_Tablinum.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Creates tree nodes with their icons and wraps them for the metadata services.
// TreeWidgetDirectory::of finds or makes the adapter of a tree, nodeOf hands out one cached Node
// for each tree item, and Node::addChild comes back to addTreeNode, so nodes from either side get
// the same image number and icon treatment. The cache keeps its wrappers until forgetNodes, which
// invalidates every pointer handed out before it.
QStyle::StandardPixmap pixmapOf(int image)
{
    switch (image) {
    case 9: return QStyle::SP_ComputerIcon;
    case 75: return QStyle::SP_DirHomeIcon;
    case 0: return QStyle::SP_DriveHDIcon;
    case 1: return QStyle::SP_DirOpenIcon;
    case 3: return QStyle::SP_FileIcon;
    case 4: return QStyle::SP_FileDialogDetailedView;
    case 10: return QStyle::SP_FileDialogContentsView;
    default: return QStyle::SP_DirIcon;
    }
}

QIcon iconOf(int image, int selectedImage)
{
    const QStyle *style = QApplication::style();
    QIcon icon = style->standardIcon(pixmapOf(image));
    // The second pixmap is needed only when the images differ: with image 0 and selectedImage 1
    // the node shows a drive, and an open folder while selected.
    if (selectedImage != image)
        icon.addPixmap(style->standardPixmap(pixmapOf(selectedImage)), QIcon::Selected);
    return icon;
}

} // namespace

QTreeWidgetItem *addTreeNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, int image,
                             int selectedImage)
{
    auto *node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
    // A negative number is not stored, so the role then yields an invalid QVariant. Its toInt()
    // would give 0, the system's number, so a reader has to check validity first.
    if (image >= 0)
        node->setData(0, TForm_Tablinum::NodeImageRole, image);
    node->setIcon(0, iconOf(image, selectedImage < 0 ? image : selectedImage));
    return node;
}

class TreeWidgetDirectory::Node : public DirectoryTreeNode {
public:
    Node(const TreeWidgetDirectory &directory, QTreeWidgetItem *item) : directory(directory), item(item) {}

    QString text() const override { return item->text(0); }
    int childCount() const override { return item->childCount(); }
    DirectoryTreeNode *child(int index) const override { return directory.nodeOf(item->child(index)); }
    void addChild(const QString &text, int imageIndex) override
    {
        // No selected image is passed, so a node added this way keeps the same icon when selected.
        addTreeNode(item->treeWidget(), item, text, imageIndex);
    }
    void expand() override { item->setExpanded(true); }

private:
    const TreeWidgetDirectory &directory;
    QTreeWidgetItem *item;
};

// Making the tree the QObject parent gives it ownership and lets of() find the adapter again. The
// adapter dies late in the tree's destruction, so its destructor must not use the tree.
TreeWidgetDirectory::TreeWidgetDirectory(QTreeWidget &tree) : QObject(&tree), tree(tree) {}

// Defined here because destroying the map needs the complete Node type, which exists only in this
// source file.
TreeWidgetDirectory::~TreeWidgetDirectory() = default;

TreeWidgetDirectory &TreeWidgetDirectory::of(QTreeWidget &tree)
{
    // Only direct children are searched, so an adapter deeper in the widget hierarchy is not
    // mistaken for this tree's own.
    auto *directory = tree.findChild<TreeWidgetDirectory *>(QString(), Qt::FindDirectChildrenOnly);
    return directory ? *directory : *new TreeWidgetDirectory(tree);
}

void TreeWidgetDirectory::forgetNodes() { nodes.clear(); }

int TreeWidgetDirectory::topLevelCount() const { return tree.topLevelItemCount(); }

DirectoryTreeNode *TreeWidgetDirectory::topLevelNode(int index) const { return nodeOf(tree.topLevelItem(index)); }

DirectoryTreeNode *TreeWidgetDirectory::nodeOf(QTreeWidgetItem *item) const
{
    // operator[] inserts an empty pointer for an item not seen before, which is then filled. This
    // changes the map during a const lookup, hence the mutable member.
    std::unique_ptr<Node> &node = nodes[item];
    if (!node)
        node = std::make_unique<Node>(*this, item);
    return node.get();
}
