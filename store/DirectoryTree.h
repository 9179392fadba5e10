// What the metadata services need of the main window's directory tree: nodes
// with a text and children, a way to add a child with its image, and to
// expand a node. The main window's tree implements it; the services never
// keep a node beyond one call.
#pragma once

#include <QString>

class DirectoryTreeNode {
public:
    virtual ~DirectoryTreeNode() = default;

    virtual QString text() const = 0;
    virtual int childCount() const = 0;
    virtual DirectoryTreeNode *child(int index) const = 0;
    // Adds a last child that shows the image both normally and when selected.
    virtual void addChild(const QString &text, int imageIndex) = 0;
    virtual void expand() = 0;
};

class DirectoryTree {
public:
    virtual ~DirectoryTree() = default;

    virtual int topLevelCount() const = 0;
    virtual DirectoryTreeNode *topLevelNode(int index) const = 0;
};

// The first node, in the order the tree shows them (each node before its
// children), whose text is exactly `text`; null when there is none.
DirectoryTreeNode *findFirstNode(const DirectoryTree &tree, const QString &text);

// The first child of the node whose text equals `text`, ignoring the case
// of Latin letters when asked; null when there is none.
DirectoryTreeNode *findChild(const DirectoryTreeNode &node, const QString &text, bool ignoringCase);
