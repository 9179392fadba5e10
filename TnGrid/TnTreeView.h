// A tree view with a check box before every node. A node's check is its
// check state in the tree (checked or unchecked; every node gets one when
// it is added). A left press on a node selects it and raises OnChecked or
// OnUnChecked with the node's check as it is after the press: a press on
// the box toggles it first, so every handler of the press and the click
// already sees the new state. With XChildChecked the node's check is
// copied to all its descendants on each such press.
//
// Nodes are QTreeWidgetItem of the first column. Everything else is the
// platform's tree view.
#pragma once

#include <QTreeWidget>
#include <functional>

using TTnTreeViewCheckedEvent = std::function<void(QObject *Sender, QTreeWidgetItem *Node)>;

class TTnTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TTnTreeView(QWidget *parent = nullptr);

    bool XChildChecked() const { return xChildChecked; }
    void SetXChildChecked(bool value) { xChildChecked = value; }

    void SetChecked(QTreeWidgetItem *Node, bool Checked);
    bool GetChecked(const QTreeWidgetItem *Node) const;
    // Every descendant, depth first; the node itself keeps its check.
    void SetChildrenChecked(QTreeWidgetItem *Node, bool Checked);

    TTnTreeViewCheckedEvent OnChecked;
    TTnTreeViewCheckedEvent OnUnChecked;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    virtual void MouseDown(QMouseEvent *event);

private:
    // Gives new nodes (and their subtrees) an unchecked box.
    void giveChecks(QTreeWidgetItem *node);
    bool onCheckBox(const QPoint &point) const;
    bool xChildChecked = false;
};
