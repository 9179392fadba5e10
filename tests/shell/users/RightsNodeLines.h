// The rights editor's trees as indented lines "caption [x]" (checked) or
// "caption [ ]", from the plans and from the widgets alike, so that a
// failing comparison shows the whole tree.
#pragma once

#include "shell/users/RightsNode.h"
#include "shell/users/RightsTreeItems.h"

#include <QStringList>
#include <QTreeWidget>

#include <vector>

inline void addLines(const RightsNode &node, int depth, QStringList &lines)
{
    lines << QString(depth * 2, u' ') + node.Caption + (node.Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    for (const RightsNode &child : node.Children)
        addLines(child, depth + 1, lines);
}

inline QStringList linesOf(const std::vector<RightsNode> &nodes)
{
    QStringList lines;
    for (const RightsNode &node : nodes)
        addLines(node, 0, lines);
    return lines;
}

inline QStringList linesOf(const QTreeWidget &tree) { return linesOf(RightsNodesOfTree(tree)); }

// The 1-based positions that hold '1'.
inline QList<int> onesIn(const QString &rights)
{
    QList<int> positions;
    for (qsizetype i = 0; i < rights.size(); ++i)
        if (rights.at(i) == u'1')
            positions << int(i + 1);
    return positions;
}
