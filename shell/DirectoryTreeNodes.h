// The nodes of the main window's directory tree: each keeps its image
// number (the kind of node) under TForm_Tablinum::NodeImageRole and shows an
// icon for it, and the metadata services reach the tree through
// TreeWidgetDirectory, which adds nodes the same way.
//
// Image numbers: 9 the root, 75 the organisation before a system is open,
// 0 the system (1 while selected), 3 a data table, 4 a collect table,
// 10 the history group; -1 the groups and copies, which have no image of
// their own.
#pragma once

#include "store/DirectoryTree.h"

#include <QObject>
#include <QString>
#include <memory>
#include <unordered_map>

class QTreeWidget;
class QTreeWidgetItem;

// A last child of the parent (a top-level node of the tree when the parent
// is null) with the images; selectedImage -1 means the same as image.
QTreeWidgetItem *addTreeNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, int image = -1,
                             int selectedImage = -1);

// The tree widget as the metadata services see it; one per tree, owned by
// the tree. A node handed out stays valid while its tree node lives; the
// services never keep one beyond a call, and forgetNodes() drops the
// views of removed nodes.
class TreeWidgetDirectory : public QObject, public DirectoryTree {
    Q_OBJECT

public:
    // The tree's own, made on first use.
    static TreeWidgetDirectory &of(QTreeWidget &tree);
    ~TreeWidgetDirectory() override;

    int topLevelCount() const override;
    DirectoryTreeNode *topLevelNode(int index) const override;
    void forgetNodes();

private:
    explicit TreeWidgetDirectory(QTreeWidget &tree);
    class Node;
    DirectoryTreeNode *nodeOf(QTreeWidgetItem *item) const;

    QTreeWidget &tree;
    mutable std::unordered_map<QTreeWidgetItem *, std::unique_ptr<Node>> nodes;
};
