// The open system's name lists and their directory-tree entries, on a small
// tree of the test's own.
#include "store/DirectoryTree.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks how TIM enters table, collect and report names into the lists of Unit_Initialize and into
// a directory tree. FakeNode and FakeTree implement the tree interface in memory: TIM walks and
// extends them through it, while the tests read captions, images and the expanded flag directly.
// SetUp builds the tree, keeps pointers to the nodes of interest and hands the tree to TIM. The
// lists are static and outlive a test, so SetUp and TearDown both reset them.
class FakeNode : public DirectoryTreeNode {
public:
    explicit FakeNode(QString text, int image = -1) : caption(std::move(text)), image(image) {}

    QString text() const override { return caption; }
    int childCount() const override { return int(children.size()); }
    DirectoryTreeNode *child(int index) const override { return children.at(index).get(); }
    void addChild(const QString &text, int imageIndex) override { add(text, imageIndex); }
    void expand() override { expanded = true; }

    // The reference stays valid as siblings are added: the vector may move its pointers, but the
    // nodes stay where they are. SetUp relies on this when it keeps node addresses.
    FakeNode &add(const QString &text, int imageIndex = -1)
    {
        children.push_back(std::make_unique<FakeNode>(text, imageIndex));
        return *children.back();
    }
    // "text:image" of every child, in order.
    QStringList shown() const
    {
        QStringList result;
        for (const auto &node : children)
            result << QStringLiteral("%1:%2").arg(node->caption).arg(node->image);
        return result;
    }

    QString caption;
    int image;
    bool expanded = false;
    std::vector<std::unique_ptr<FakeNode>> children;
};

class FakeTree : public DirectoryTree {
public:
    int topLevelCount() const override { return int(roots.size()); }
    DirectoryTreeNode *topLevelNode(int index) const override { return roots.at(index).get(); }
    FakeNode &add(const QString &text)
    {
        roots.push_back(std::make_unique<FakeNode>(text));
        return *roots.back();
    }
    std::vector<std::unique_ptr<FakeNode>> roots;
};

// A system with one table and one collect table, and a history copy of it.
class TreeNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeNode &top = tree.add(QStringLiteral("工资系统"));
        tables = &top.add(QStringLiteral("表"));
        tables->add(QStringLiteral("Staff"), 3);
        collects = &top.add(QStringLiteral("汇总表"));
        // The history copy repeats the captions of the live system, so a search that stopped at
        // the wrong 表 or 汇总表 would show in the tests.
        FakeNode &copy = tree.add(QStringLiteral("历史库")).add(QStringLiteral("2024-01-05"));
        historyTables = &copy.add(QStringLiteral("表"));
        historyCollects = &copy.add(QStringLiteral("汇总表"));
        Unit_Initialize::TableList = {QStringLiteral("Staff")};
        Unit_Initialize::CollectList.clear();
        Unit_Initialize::ReportList.clear();
        im.setDirectoryTree(&tree);
    }
    void TearDown() override
    {
        Unit_Initialize::TableList.clear();
        Unit_Initialize::CollectList.clear();
        Unit_Initialize::ReportList.clear();
    }

    // Declared before im, so it is destroyed after it and the pointer given to setDirectoryTree
    // does not dangle.
    FakeTree tree;
    FakeNode *tables = nullptr;
    FakeNode *collects = nullptr;
    FakeNode *historyTables = nullptr;
    FakeNode *historyCollects = nullptr;
    TIM im;
};

TEST_F(TreeNodes, NewTableGoesUnderTheFirstTablesNodeAndIntoTheList)
{
    im.AddTableNode(QStringLiteral("工资"));
    EXPECT_EQ(tables->shown(), QStringList({"Staff:3", "工资:3"}));
    EXPECT_TRUE(tables->expanded);
    EXPECT_EQ(Unit_Initialize::TableList, QStringList({"Staff", "工资"}));
    EXPECT_TRUE(historyTables->children.empty());
}

TEST_F(TreeNodes, NameDifferingOnlyInCaseAddsNothing)
{
    im.AddTableNode(QStringLiteral("STAFF"));
    im.AddCollectNode(QStringLiteral("Sum"));
    // The first spelling is kept: Sum stays and sUM is dropped.
    im.AddCollectNode(QStringLiteral("sUM"));
    EXPECT_EQ(tables->shown(), QStringList({"Staff:3"}));
    EXPECT_FALSE(tables->expanded);
    EXPECT_EQ(Unit_Initialize::TableList, QStringList({"Staff"}));
    EXPECT_EQ(collects->shown(), QStringList({"Sum:4"}));
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList({"Sum"}));
}

TEST_F(TreeNodes, WithoutItsNodeNothingChanges)
{
    // Has a system node but no 表 or 汇总表 below it, so an entry has no place to go and the name must
    // stay out of the lists as well.
    FakeTree bare;
    bare.add(QStringLiteral("工资系统"));
    im.setDirectoryTree(&bare);
    im.AddTableNode(QStringLiteral("工资"));
    im.AddCollectNode(QStringLiteral("汇总"));
    // With no tree at all the call must also do nothing. This detaches bare too, which is
    // destroyed before im.
    im.setDirectoryTree(nullptr);
    im.AddTableNode(QStringLiteral("工资"));
    EXPECT_EQ(Unit_Initialize::TableList, QStringList({"Staff"}));
    EXPECT_TRUE(Unit_Initialize::CollectList.isEmpty());
    EXPECT_EQ(bare.roots[0]->childCount(), 0);
}

TEST_F(TreeNodes, HistoryEntriesGoBelowTheCopyFoundIgnoringCaseAndChangeNoList)
{
    // The date caption has no letters, so it is renamed to make the case of the name matter.
    tree.roots[1]->children[0]->caption = QStringLiteral("Copy");
    im.AddHistoryTableNode(QStringLiteral("COPY"), QStringLiteral("工资"));
    im.AddHistoryTableNode(QStringLiteral("copy"), QStringLiteral("工资"));
    im.AddHistoryCollectNode(QStringLiteral("Copy"), QStringLiteral("汇总"));
    // No copy bears this name, so nothing is added anywhere.
    im.AddHistoryTableNode(QStringLiteral("2023-12-31"), QStringLiteral("其他"));
    EXPECT_EQ(historyTables->shown(), QStringList({"工资:3"}));
    EXPECT_EQ(historyCollects->shown(), QStringList({"汇总:4"}));
    EXPECT_EQ(tables->shown(), QStringList({"Staff:3"}));
    EXPECT_EQ(Unit_Initialize::TableList, QStringList({"Staff"}));
    EXPECT_TRUE(Unit_Initialize::CollectList.isEmpty());
}

TEST_F(TreeNodes, ReportNameIsAddedOnceIgnoringCase)
{
    im.AddReportName(QStringLiteral("Pay.rpt"));
    // Differs from the first name in case alone, so the list keeps Pay.rpt and ignores this one.
    im.AddReportName(QStringLiteral("PAY.RPT"));
    im.AddReportName(QStringLiteral("工资表.rpt"));
    EXPECT_EQ(Unit_Initialize::ReportList, QStringList({"Pay.rpt", "工资表.rpt"}));
}

} // namespace
