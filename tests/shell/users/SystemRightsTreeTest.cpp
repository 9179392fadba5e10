// The system page's plan: what a system's stores give, how an entry checks
// the nodes, and the entry that a checked node gives back.
#include "shell/users/SystemRightsTree.h"

#include "tests/shell/users/RightsNodeLines.h"
#include "tests/support/CaseNames.h"
#include "tests/support/SystemFixture.h"

#include "store/RightsStrings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// 职工 (position 3; fields 年龄 before 姓名 by their order), 部门 (no
// position), 工资汇总 (position 2), the reports 月报 (5) and 年报 (0).
const SystemRightsCatalogue catalogue{true,
                                      QStringLiteral("工资"),
                                      {{QStringLiteral("职工"), 3, 1, {{"年龄", 11}, {"姓名", 10}}},
                                       {QStringLiteral("部门"), 0, 2, {{"名称", 12}}}},
                                      {{QStringLiteral("工资汇总"), 2}},
                                      {{QStringLiteral("月报"), 5}, {QStringLiteral("年报"), 0}}};

// Starts from the empty entry of system 7 and sets the given 1-based positions, so entryWith({3},
// ...) puts a '1' at the third character of OperatTable. HasRight is switched on, while the three
// history flags stay false for the caller to set.
Unit_DM::TSystemID entryWith(std::initializer_list<int> tables, std::initializer_list<int> fields,
                             std::initializer_list<int> collects, std::initializer_list<int> reports)
{
    Unit_DM::TSystemID entry = RightsStrings::EmptyEntry(7);
    entry.HasRight = true;
    for (const int p : tables)
        RightsStrings::SetRight(entry.OperatTable, RightsStrings::TableLength, p, true);
    for (const int p : fields)
        RightsStrings::SetRight(entry.OperatField, RightsStrings::FieldLength, p, true);
    for (const int p : collects)
        RightsStrings::SetRight(entry.OperatCollect, RightsStrings::CollectLength, p, true);
    for (const int p : reports)
        RightsStrings::SetRight(entry.OperatReport, RightsStrings::ReportLength, p, true);
    return entry;
}

// Looks through the direct children and returns a reference into the tree, so setting Checked on
// the result changes the node that is rebuilt later. The first match wins.
RightsNode &child(RightsNode &node, const char *caption)
{
    for (RightsNode &candidate : node.Children)
        if (candidate.Caption == QString::fromUtf8(caption))
            return candidate;
    // Throwing makes a mistyped caption fail the test, where a default node would let the edit
    // vanish unnoticed.
    throw std::logic_error("no such node");
}

// One edit of the tree and the entry it must give. The lists hold 1-based positions in ascending
// order, because onesIn collects them from left to right.
struct RebuildCase {
    const char *name;
    std::function<void(RightsNode &system)> edit; // on the node of an entry without any right
    bool systemExists;
    bool hasRight;
    QList<int> tables, fields, collects, reports;
    bool historyTables, historyCollects, historyReports;
};

// Prints the name alone; the edit is a function object and has no readable form.
void PrintTo(const RebuildCase &c, std::ostream *out) { *out << c.name; }

class SystemEntryRebuild : public ::testing::TestWithParam<RebuildCase> {};

} // namespace

TEST(SystemRightsTree, ReadsTheSystemsRowsWithTheirPositionsAndFieldsInTheirOrder)
{
    SystemFixture system(QStringLiteral("工资"));
    // Asks for the TableNumber that the store gave the new row, because the field rows below refer
    // to their table by that number.
    const int staff = system.insert("TableName", {"SystemNumber", "TableName", "TablePosition"}, {7, "职工", 3},
                                    QStringLiteral("TableNumber"))
                          .toInt();
    // The position is left out here and must be read as 0, the value that stands for "no position"
    // in the catalogue.
    const int dept =
        system.insert("TableName", {"SystemNumber", "TableName"}, {7, "部门"}, QStringLiteral("TableNumber")).toInt();
    // Belongs to system 8. It must not show up among the tables of system 7, which is why exactly
    // two are expected below.
    system.insert("TableName", {"SystemNumber", "TableName", "TablePosition"}, {8, "别的系统", 1});
    // Inserted first but with order 2, while 年龄 follows with order 1. Reading 年龄 first therefore
    // proves that FieldOrder decides: insertion order and the positions 10 and 11 would both give
    // 姓名 first.
    system.insert("TableField", {"SystemNumber", "TableNumber", "Field_Name", "FieldOrder", "FieldPosition"},
                  {7, staff, "姓名", 2, 10});
    system.insert("TableField", {"SystemNumber", "TableNumber", "Field_Name", "FieldOrder", "FieldPosition"},
                  {7, staff, "年龄", 1, 11});
    system.insert("TableField", {"SystemNumber", "TableNumber", "Field_Name", "FieldOrder"}, {7, dept, "名称", 1});
    system.insert("Collect", {"SystemNumber", "CollectTableName", "CTPosition"}, {7, "工资汇总", 2});
    system.insert("ReportName", {"SystemNumber", "ReportName", "ReportPosition"}, {7, "月报", 5});

    const SystemRightsCatalogue read =
        ReadSystemRightsCatalogue(system.managerConnectionString(), system.connectionString(), 7);
    ASSERT_TRUE(read.Exists);
    EXPECT_EQ(read.SystemName, QStringLiteral("工资"));
    // The sizes are asserted before the elements are used, since indexing a vector past its end is
    // undefined behaviour and could bring down the whole test program.
    ASSERT_EQ(read.Tables.size(), 2u);
    EXPECT_EQ(read.Tables[0].Name, QStringLiteral("职工"));
    EXPECT_EQ(read.Tables[0].Position, 3);
    EXPECT_EQ(read.Tables[0].Number, staff);
    ASSERT_EQ(read.Tables[0].Fields.size(), 2u);
    EXPECT_EQ(read.Tables[0].Fields[0].Name, QStringLiteral("年龄"));
    EXPECT_EQ(read.Tables[0].Fields[0].Position, 11);
    EXPECT_EQ(read.Tables[0].Fields[1].Name, QStringLiteral("姓名"));
    EXPECT_EQ(read.Tables[1].Position, 0); // no position
    ASSERT_EQ(read.Tables[1].Fields.size(), 1u);
    EXPECT_EQ(read.Tables[1].Fields[0].Position, 0);
    ASSERT_EQ(read.Collects.size(), 1u);
    EXPECT_EQ(read.Collects[0].Position, 2);
    ASSERT_EQ(read.Reports.size(), 1u);
    EXPECT_EQ(read.Reports[0].Position, 5);

    // The store does hold a table row for number 8, yet no system 8 exists. The result must say so
    // and carry no tables.
    const SystemRightsCatalogue gone =
        ReadSystemRightsCatalogue(system.managerConnectionString(), system.connectionString(), 8);
    EXPECT_FALSE(gone.Exists);
    EXPECT_TRUE(gone.Tables.empty());
}

TEST(SystemRightsTree, AnEntryChecksItsTablesFieldsCollectTablesReportsAndHistory)
{
    // Position 3 checks 职工 and 10 checks 姓名. Position 12 belongs to 名称, but its table 部门 is
    // unchecked, so the field stays unchecked although its right is set. Position 1 matches none
    // of the reports, which have 5 and 0.
    Unit_DM::TSystemID entry = entryWith({3}, {10, 12}, {2}, {1});
    // This one flag checks the node 汇总表 below 历史库 and the group itself; the other two history
    // nodes stay unchecked.
    entry.OperatHCollect = true;
    EXPECT_EQ(linesOf({BuildSystemNode(catalogue, entry)}),
              QStringList({"工资 [x]", "  数据表 [x]", "    职工 [x]", "      年龄 [ ]", "      姓名 [x]",
                           "    部门 [ ]", // no position: unchecked, and so is its field
                           "      名称 [ ]", "  汇总表 [x]", "    工资汇总 [x]",
                           "  报表 [x]", // a '1' somewhere, even at no report's position
                           "    月报 [ ]", "    年报 [ ]", "  历史库 [x]", "    数据表 [ ]", "    汇总表 [x]",
                           "    报表 [ ]"}));
}

TEST(SystemRightsTree, GroupsWithoutChildrenStayUncheckedWhateverTheirStrings)
{
    const SystemRightsCatalogue bare{true, QStringLiteral("空"), {}, {}, {}};
    // The strings are full of ones while HasRight and the history flags are cleared, so a checked
    // group could only come from its string. The three history nodes appear even though the
    // catalogue is empty, because they do not depend on its rows.
    Unit_DM::TSystemID entry = RightsStrings::FullEntry(7);
    entry.HasRight = false;
    entry.OperatHTable = entry.OperatHCollect = entry.OperatHReport = false;
    EXPECT_EQ(linesOf({BuildSystemNode(bare, entry)}),
              QStringList({"空 [ ]", "  数据表 [ ]", "  汇总表 [ ]", "  报表 [ ]", "  历史库 [ ]", "    数据表 [ ]",
                           "    汇总表 [ ]", "    报表 [ ]"}));
}

TEST_P(SystemEntryRebuild, GivesExactlyTheRightsOfTheCheckedNodes)
{
    const RebuildCase &c = GetParam();
    // Built from an entry without rights, so a node is checked only if the edit of the case checks
    // it.
    RightsNode system = BuildSystemNode(catalogue, RightsStrings::EmptyEntry(7));
    c.edit(system);
    // Works on a copy because the catalogue is a constant shared by the tests. Exists is changed
    // after the tree was built, which plays a system that disappears while its rights are being
    // edited.
    SystemRightsCatalogue now = catalogue;
    now.Exists = c.systemExists;
    const Unit_DM::TSystemID entry = RebuildSystemEntry(system, now, 7);
    EXPECT_EQ(entry.SystemNumber, 7);
    EXPECT_EQ(entry.HasRight, c.hasRight);
    // The strings must have their full lengths in all cases, also when no right is set or the
    // system is gone.
    EXPECT_EQ(entry.OperatTable.size(), RightsStrings::TableLength);
    EXPECT_EQ(entry.OperatField.size(), RightsStrings::FieldLength);
    EXPECT_EQ(entry.OperatCollect.size(), RightsStrings::CollectLength);
    EXPECT_EQ(entry.OperatReport.size(), RightsStrings::ReportLength);
    // Comparing complete lists makes a surplus right fail just as a missing one does.
    EXPECT_EQ(onesIn(entry.OperatTable), c.tables);
    EXPECT_EQ(onesIn(entry.OperatField), c.fields);
    EXPECT_EQ(onesIn(entry.OperatCollect), c.collects);
    EXPECT_EQ(onesIn(entry.OperatReport), c.reports);
    EXPECT_EQ(entry.OperatHTable, c.historyTables);
    EXPECT_EQ(entry.OperatHCollect, c.historyCollects);
    EXPECT_EQ(entry.OperatHReport, c.historyReports);
}

// HasRight needs both a checked system node and an existing system: "system only" gives true, and
// the same edit with the system gone gives false. The rights below the system do not wait for it,
// as the collect table under an unchecked system shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemEntryRebuild,
    ::testing::Values(
        RebuildCase{"nothing checked", [](RightsNode &) {}, true, false, {}, {}, {}, {}, false, false, false},
        RebuildCase{"system only", [](RightsNode &s) { s.Checked = true; }, true, true, {}, {}, {}, {}, false, false,
                    false},
        RebuildCase{"system gone meanwhile", [](RightsNode &s) { s.Checked = true; }, false, false, {}, {}, {}, {},
                    false, false, false},
        RebuildCase{"table with one field",
                    [](RightsNode &s) {
                        // The group 数据表 stays unchecked here and the rights 3 and 10 are given all
                        // the same, so the group's own mark does not count. 年龄 is unchecked, so
                        // its position 11 is missing from the result.
                        s.Checked = true;
                        RightsNode &staff = child(child(s, "数据表"), "职工");
                        staff.Checked = true;
                        child(staff, "姓名").Checked = true;
                    },
                    true, true, {3}, {10}, {}, {}, false, false, false},
        RebuildCase{"unchecked table drops its checked fields",
                    [](RightsNode &s) {
                        // Both fields are checked but 职工 is not, so neither 10 nor 11 reaches the
                        // result: fields count only below a checked table.
                        s.Checked = true;
                        for (RightsNode &field : child(child(s, "数据表"), "职工").Children)
                            field.Checked = true;
                    },
                    true, true, {}, {}, {}, {}, false, false, false},
        RebuildCase{"table without a position still gives its fields",
                    [](RightsNode &s) {
                        // 部门 has position 0, so it leaves no mark in OperatTable, yet being
                        // checked it still lets its field give position 12. The system node is
                        // unchecked, hence HasRight is false beside a field right.
                        RightsNode &dept = child(child(s, "数据表"), "部门");
                        dept.Checked = true;
                        child(dept, "名称").Checked = true;
                    },
                    true, false, {}, {12}, {}, {}, false, false, false},
        RebuildCase{"collect table under an unchecked system",
                    [](RightsNode &s) { child(child(s, "汇总表"), "工资汇总").Checked = true; }, true, false, {}, {},
                    {2}, {}, false, false, false},
        RebuildCase{"reports, one without a position",
                    [](RightsNode &s) {
                        // Both reports are checked, but 年报 has position 0 and cannot be written
                        // into the string. Only the 5 of 月报 remains.
                        s.Checked = true;
                        for (RightsNode &report : child(s, "报表").Children)
                            report.Checked = true;
                    },
                    true, true, {}, {}, {}, {5}, false, false, false},
        RebuildCase{"nodes naming nothing give nothing",
                    [](RightsNode &s) {
                        // The captions added here do not occur in the catalogue, so there is no
                        // position to set for them. The rebuild must pass over such nodes without
                        // failing and still give the system its right.
                        s.Checked = true;
                        child(s, "数据表").Children.push_back({"已删除", true, {{"字段", true, {}}}});
                        child(s, "汇总表").Children.push_back({"已删除", true, {}});
                        child(child(s, "数据表"), "职工").Children.push_back({"已删除", true, {}});
                    },
                    true, true, {}, {}, {}, {}, false, false, false},
        RebuildCase{"history by its three nodes, not by its group",
                    [](RightsNode &s) {
                        // 数据表 names a group of the system and also a node below 历史库; looking it up
                        // from history picks the second. The flags follow the three nodes, giving
                        // true, false, true under an unchecked group.
                        RightsNode &history = child(s, "历史库");
                        history.Checked = false;
                        child(history, "数据表").Checked = true;
                        child(history, "报表").Checked = true;
                    },
                    true, false, {}, {}, {}, {}, true, false, true}),
    casenames::CaseName{});
