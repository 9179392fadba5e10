// A node of the rights editor's trees without the widget: its caption, its
// check and its children in order. The trees are planned and read back in
// this form, so that what they show and what 确定 makes of them can be
// checked without a screen.
#pragma once

#include <QString>
#include <vector>

struct RightsNode {
    QString Caption;
    bool Checked = false;
    std::vector<RightsNode> Children;
};
