// Searches over the directory-tree interface; see DirectoryTree.h.
#include "store/DirectoryTree.h"

#include "platform/text/AsciiCase.h"

namespace {

// Finds nodes by their text and returns nullptr when none fits. findFirstNode walks the top-level
// nodes in order and searches each whole branch through findBelow, a node before its children, so
// a match deep in the first branch wins over a later top-level node. findChild looks one level
// down only.
DirectoryTreeNode *findBelow(DirectoryTreeNode *node, const QString &text)
{
    if (node->text() == text)
        return node;
    for (int index = 0; index < node->childCount(); ++index) {
        if (DirectoryTreeNode *found = findBelow(node->child(index), text))
            return found;
    }
    return nullptr;
}

} // namespace

DirectoryTreeNode *findFirstNode(const DirectoryTree &tree, const QString &text)
{
    for (int index = 0; index < tree.topLevelCount(); ++index) {
        if (DirectoryTreeNode *found = findBelow(tree.topLevelNode(index), text))
            return found;
    }
    return nullptr;
}

// Among children with equal texts the first one wins.
DirectoryTreeNode *findChild(const DirectoryTreeNode &node, const QString &text, bool ignoringCase)
{
    for (int index = 0; index < node.childCount(); ++index) {
        DirectoryTreeNode *child = node.child(index);
        if (ignoringCase ? text::equalsIgnoringAsciiCase(child->text(), text) : child->text() == text)
            return child;
    }
    return nullptr;
}
