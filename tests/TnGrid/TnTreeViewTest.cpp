// The check-box tree view: every node's box, the check accessors, and the
// press that toggles a box before the press and click handlers hear of it.
#include "TnGrid/TnTreeView.h"

#include "tests/support/CaseNames.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A root with two children, the first of which has a child of its own.
class TreeView : public ::testing::Test {
protected:
    // The tree is filled and shown before the handlers are attached, so nothing from the set-up
    // gets into the log.
    void SetUp() override
    {
        tree = std::make_unique<TTnTreeView>();
        tree->resize(300, 200);
        root = new QTreeWidgetItem(tree.get(), QStringList{"系统管理"});
        first = new QTreeWidgetItem(root, QStringList{"用户设置"});
        grandChild = new QTreeWidgetItem(first, QStringList{"权限"});
        second = new QTreeWidgetItem(root, QStringList{"数据备份"});
        // visualItemRect gives no usable rectangle for an item inside a collapsed parent, and the
        // mouse helpers below depend on it.
        tree->expandAll();
        tree->show();
        QApplication::setActiveWindow(tree.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(tree.get()));
        tree->OnChecked = [this](QObject *sender, QTreeWidgetItem *node) { note(sender, node, "Checked"); };
        tree->OnUnChecked = [this](QObject *sender, QTreeWidgetItem *node) { note(sender, node, "UnChecked"); };
        QObject::connect(tree.get(), &QTreeWidget::itemPressed, tree.get(),
                         [this](QTreeWidgetItem *node) { note(tree.get(), node, "pressed"); });
        QObject::connect(tree.get(), &QTreeWidget::itemClicked, tree.get(),
                         [this](QTreeWidgetItem *node) { note(tree.get(), node, "clicked"); });
    }
    // Logs the node's check as it is during the call, which shows whether the box was toggled
    // before that handler ran. Both flags print as 1 or 0, so "pressed 用户设置 1 1" means ticked and
    // sent by the tree.
    void note(QObject *sender, QTreeWidgetItem *node, const char *what)
    {
        events << QStringLiteral("%1 %2 %3 %4")
                      .arg(what, node->text(0))
                      .arg(tree->GetChecked(node))
                      .arg(sender == tree.get());
    }
    // Eight pixels in from the item's left edge falls on the check box; the 40 used by textOf
    // falls past it, on the text.
    QPoint boxOf(QTreeWidgetItem *node) const
    {
        const QRect rect = tree->visualItemRect(node);
        return {rect.left() + 8, rect.center().y()};
    }
    QPoint textOf(QTreeWidgetItem *node) const
    {
        const QRect rect = tree->visualItemRect(node);
        return {rect.left() + 40, rect.center().y()};
    }
    // Lists the nodes from top to bottom as displayed: root, first, grandChild, second. Expected
    // values have to follow this order.
    std::vector<bool> checks() const
    {
        return {tree->GetChecked(root), tree->GetChecked(first), tree->GetChecked(grandChild), tree->GetChecked(second)};
    }

    std::unique_ptr<TTnTreeView> tree;
    // The items belong to the tree through their parents, so these pointers must not be deleted
    // here and are valid as long as the tree is.
    QTreeWidgetItem *root = nullptr;
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *grandChild = nullptr;
    QTreeWidgetItem *second = nullptr;
    QStringList events;
};

// SetChildrenChecked reaches all levels below a node but not the node itself. From root it ticks
// first, grandChild and second and leaves root clear; from first it then clears grandChild alone.
TEST_F(TreeView, EveryNodeHasAnUncheckedBox)
{
    EXPECT_EQ(checks(), std::vector<bool>({false, false, false, false}));
    EXPECT_EQ(grandChild->checkState(0), Qt::Unchecked);
    tree->SetChecked(first, true);
    EXPECT_TRUE(tree->GetChecked(first));
    EXPECT_EQ(first->text(0), "用户设置");
    tree->SetChildrenChecked(root, true);
    EXPECT_EQ(checks(), std::vector<bool>({false, true, true, true}));
    tree->SetChildrenChecked(first, false);
    EXPECT_EQ(checks(), std::vector<bool>({false, true, false, true}));
}

// The state logged with "pressed" is already the new one, so the toggle happens ahead of
// itemPressed. The tree's own event follows between pressed and clicked: OnChecked after ticking,
// OnUnChecked after clearing.
TEST_F(TreeView, PressOnTheBoxTogglesBeforeAnyHandlerRuns)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, boxOf(first));
    EXPECT_EQ(checks(), std::vector<bool>({false, true, false, false}));
    EXPECT_EQ(tree->currentItem(), first);
    EXPECT_EQ(events, QStringList({"pressed 用户设置 1 1", "Checked 用户设置 1 1", "clicked 用户设置 1 1"}));

    events.clear();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, boxOf(first));
    EXPECT_FALSE(tree->GetChecked(first));
    EXPECT_EQ(events, QStringList({"pressed 用户设置 0 1", "UnChecked 用户设置 0 1", "clicked 用户设置 0 1"}));
}

// The expected checks are in the order of checks(), after a press on root's text.
struct TextPressCase {
    std::string name;
    bool xChildChecked;
    std::vector<bool> expected;
};

void PrintTo(const TextPressCase &c, std::ostream *out) { *out << c.name; }

class TreeTextPress : public TreeView, public ::testing::WithParamInterface<TextPressCase> {};

// Before the press the checks are true, false, false, true. A press on the text leaves root
// ticked, and with the option on it gives root's state to all nodes below.
TEST_P(TreeTextPress, KeepsTheCheckAndCopiesItOnlyWhenAsked)
{
    tree->SetXChildChecked(GetParam().xChildChecked);
    tree->SetChecked(root, true);
    tree->SetChecked(grandChild, false);
    tree->SetChecked(second, true);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, textOf(root));
    EXPECT_EQ(checks(), GetParam().expected);
    EXPECT_EQ(tree->currentItem(), root);
    // The event is raised although root's check did not change. It comes from the press, as
    // SetChecked raises none.
    EXPECT_TRUE(events.contains("Checked 系统管理 1 1"));
}

// With the option off the mixed state survives: second stays ticked and the other two stay clear.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeTextPress,
    ::testing::Values(TextPressCase{"CopiesToDescendants", true, {true, true, true, true}},
                      TextPressCase{"LeavesDescendants", false, {true, false, false, true}}),
    casenames::CaseName());

// The press is on the box with copying switched on, where a left press would change checks. The
// empty filter also shows that SetChecked raises no event, since it ran with the handlers
// attached.
TEST_F(TreeView, RightPressChangesNoCheckAndRaisesNoEvent)
{
    tree->SetXChildChecked(true);
    tree->SetChecked(root, true);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, boxOf(root));
    EXPECT_EQ(checks(), std::vector<bool>({true, false, false, false}));
    EXPECT_TRUE(events.filter("Checked").isEmpty()); // neither Checked nor UnChecked
}

} // namespace
