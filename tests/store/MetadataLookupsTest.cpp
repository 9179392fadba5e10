// Lookups of metadata numbers and names: hits, misses, case rules, and the
// services on the current system and table.
#include "tests/support/MetadataFixture.h"

#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a small set of metadata for each test: two tables with fields, a table with a quote in
// its name, a field table and a collect table.
class MetadataLookups : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared. The store must come before
    // everything that reads its connection text or adds rows to it.
    MetadataFixture system;
    TIM im;
    const QString &store = system.connectionString();
    static constexpr int sys = MetadataFixture::systemNumber;

    // Each add call returns the number it gave the new row, and the tests expect these numbers
    // instead of fixed ones. Parents must be added before their children, since a field needs the
    // table's number and a sub-field needs those of the table, field and field table.
    int wages = system.addTable(QStringLiteral("工资"));
    int staff = system.addTable(QStringLiteral("Staff"));
    // The apostrophe would end a quoted SQL text early if a lookup placed the name in its
    // statement unescaped.
    int quoted = system.addTable(QStringLiteral("O'Brien"));
    int name = system.addField(wages, QStringLiteral("Name"), 0, 20);
    int pay = system.addField(wages, QStringLiteral("基本工资"), 0, 10);
    int age = system.addField(staff, QStringLiteral("Age"), 0, 3);
    int details = system.addMemoTable(wages, name, QStringLiteral("工资明细"));
    int item = system.addMemoField(wages, name, details, QStringLiteral("项目"));
    int amount = system.addMemoField(wages, name, details, QStringLiteral("Amount"));
    int summary = system.addCollect(wages, QStringLiteral("工资汇总"));
};

// One lookup, held as a function so that it runs in the loop and not while the list is built.
// QVariant lets numbers and names share one list.
struct Lookup {
    const char *what;
    std::function<QVariant()> call;
    QVariant expected;
};

// Many misses use a number that exists under another parent: age belongs to Staff, so asking for
// it in 工资 must give an empty name. This shows that a lookup checks the parent as well as the
// number. Table, field and sub-field names are found whatever their case.
TEST_F(MetadataLookups, HitsGiveTheRowAndMissesGiveZeroOrEmpty)
{
    // A QString rather than a bare QVariant, so that a missing name is compared as an empty text.
    const QString none;
    // Each hit is followed by a miss of the same lookup: a miss must not
    // return what the call before it found.
    const std::vector<Lookup> cases = {
        {"table number", [&] { return im.GetTableNumber(store, "工资", sys); }, wages},
        {"table number, case differs", [&] { return im.GetTableNumber(store, "staff", sys); }, staff},
        {"table number, other system", [&] { return im.GetTableNumber(store, "工资", sys + 1); }, 0},
        {"table number, quote in name", [&] { return im.GetTableNumber(store, "O'Brien", sys); }, quoted},
        {"table name", [&] { return im.GetTableName(store, sys, staff); }, "Staff"},
        {"table name, no row", [&] { return im.GetTableName(store, sys, staff + 1); }, none},
        {"field number", [&] { return im.GetFieldNumber(store, sys, wages, "基本工资"); }, pay},
        {"field number, case differs", [&] { return im.GetFieldNumber(store, sys, wages, "nAME"); }, name},
        {"field number, other table", [&] { return im.GetFieldNumber(store, sys, staff, "Name"); }, 0},
        {"field name", [&] { return im.GetFieldName(store, sys, staff, age); }, "Age"},
        {"field name, no row", [&] { return im.GetFieldName(store, sys, wages, age); }, none},
        {"field width", [&] { return im.GetFieldWidth(store, sys, wages, name); }, 20},
        {"field width, no row", [&] { return im.GetFieldWidth(store, sys, staff, name); }, 0},
        {"field-table number", [&] { return im.GetMemoTableNumber(store, "工资明细", sys); }, details},
        {"field-table number, no row", [&] { return im.GetMemoTableNumber(store, "明细", sys); }, 0},
        {"field-table name", [&] { return im.GetMemoTableName(store, sys, details); }, "工资明细"},
        {"field-table name, no row", [&] { return im.GetMemoTableName(store, sys, details + 1); }, none},
        {"field table of a field", [&] { return im.GetMemoTableNameOfField(store, sys, wages, name); }, "工资明细"},
        {"field table of a plain field", [&] { return im.GetMemoTableNameOfField(store, sys, wages, pay); }, none},
        {"field-table owner table", [&] { return im.GetMemoTableOwnerTable(store, sys, details); }, wages},
        {"field-table owner table, no row", [&] { return im.GetMemoTableOwnerTable(store, sys, 1); }, 0},
        {"field-table owner field", [&] { return im.GetMemoTableOwnerField(store, sys, details); }, name},
        {"field-table owner field, no row", [&] { return im.GetMemoTableOwnerField(store, sys + 1, details); }, 0},
        {"sub-field number", [&] { return im.GetMemoFieldNumber(store, sys, wages, name, "Amount"); }, amount},
        {"sub-field number, case differs", [&] { return im.GetMemoFieldNumber(store, sys, wages, name, "amount"); }, amount},
        {"sub-field number, other field", [&] { return im.GetMemoFieldNumber(store, sys, wages, pay, "Amount"); }, 0},
        {"sub-field name", [&] { return im.GetMemoFieldName(store, sys, wages, name, item); }, "项目"},
        {"sub-field name, other field", [&] { return im.GetMemoFieldName(store, sys, wages, pay, item); }, none},
        {"collect number", [&] { return im.GetCollectTableID(store, "工资汇总", sys); }, summary},
        {"collect number, no row", [&] { return im.GetCollectTableID(store, "工资", sys); }, 0},
        {"collect name", [&] { return im.GetCollectTableName(store, sys, summary); }, "工资汇总"},
        {"collect name, no row", [&] { return im.GetCollectTableName(store, sys, wages); }, none},
        {"collect source", [&] { return im.GetCollectSourceTable(store, sys, summary); }, wages},
        {"collect source, no row", [&] { return im.GetCollectSourceTable(store, sys, summary + 1); }, 0},
    };
    // The list has to run in its written order, or a miss would no longer follow its hit.
    for (const Lookup &lookup : cases) {
        const QVariant actual = lookup.call();
        EXPECT_EQ(actual, lookup.expected) << lookup.what << ": " << actual.toString().toStdString();
    }
}

// Both the name and the path must match in full. ./GZ differs from ./gz by case and gives 0, and
// 工资 is only the beginning of the stored name and gives 0 as well.
TEST_F(MetadataLookups, SystemNumberNeedsNameAndStoredPathExactly)
{
    // The test creates the System table itself and inserts the number 42 explicitly, so the
    // expected result does not depend on the counter.
    system.connection().execute(QStringLiteral(
        "create table System (SystemNumber Counter primary key, SystemName varchar(50), SystemPath varchar(255))"));
    system.insert(QStringLiteral("System"), {"SystemNumber", "SystemName", "SystemPath"}, {42, "工资系统", "./gz"});
    EXPECT_EQ(im.GetSystemNumber(store, QStringLiteral("工资系统"), QStringLiteral("./gz")), 42);
    EXPECT_EQ(im.GetSystemNumber(store, QStringLiteral("工资系统"), QStringLiteral("./GZ")), 0);
    EXPECT_EQ(im.GetSystemNumber(store, QStringLiteral("工资"), QStringLiteral("./gz")), 0);
}

// The call takes no table number and answers for the current table, so makeCurrent must come
// first. A field without a field table and a field that does not exist both give false.
TEST_F(MetadataLookups, FieldHasMemoTableInTheCurrentTable)
{
    system.makeCurrent(wages);
    EXPECT_TRUE(im.FieldHasMemoTable(store, QStringLiteral("name")));
    EXPECT_FALSE(im.FieldHasMemoTable(store, QStringLiteral("基本工资")));
    EXPECT_FALSE(im.FieldHasMemoTable(store, QStringLiteral("没有")));
    // After the switch to Staff the same field name gives false, which shows that the answer
    // follows the current table.
    system.makeCurrent(staff);
    EXPECT_FALSE(im.FieldHasMemoTable(store, QStringLiteral("Name")));
}

// Only the first relation of a master table is considered. 工资 relates first to Staff without auto
// insert, so its later relation to 订单明细 does not count. 订单 has the auto-insert relation first and
// gets its detail table. Staff appears only on the detail side and gives an empty name.
TEST_F(MetadataLookups, AutoInsertDetailTableComesFromTheFirstRelationOnly)
{
    const int orders = system.addTable(QStringLiteral("订单"));
    const int lines = system.addTable(QStringLiteral("订单明细"));
    system.addRelation(wages, staff, false);
    system.addRelation(wages, lines, true);
    system.addRelation(orders, lines, true);
    system.addRelation(orders, staff, false);
    system.makeCurrent();
    EXPECT_EQ(im.GetAutoInsertDetailTable(store, QStringLiteral("订单")), QStringLiteral("订单明细"));
    EXPECT_EQ(im.GetAutoInsertDetailTable(store, QStringLiteral("工资")), QString());
    EXPECT_EQ(im.GetAutoInsertDetailTable(store, QStringLiteral("Staff")), QString());
}

// The list gets one entry for each formula of the current table, but at least one: three for 工资
// and one for Staff, which has none.
TEST_F(MetadataLookups, OpenTableFormulasSizesTheListKeepingOnlyTheFirstEntry)
{
    for (int id = 0; id < 3; ++id)
        system.addFormula(wages, pay, id, QStringLiteral("1"));
    Unit_DM::TablesExpressionList first;
    first.Expression = QStringLiteral("工资.基本工资*2");
    Unit_DM::TablesExpressionList second;
    second.Expression = QStringLiteral("被丢掉");

    // The cases cover growing from 1 to 3, shrinking from 5 to 3 and from 4 to 1, and starting
    // from an empty list.
    const struct {
        int table;
        std::size_t before;
        std::size_t after;
    } cases[] = {{wages, 1, 3}, {wages, 5, 3}, {staff, 4, 1}, {staff, 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        // Filling the list with the second entry makes an old entry visible if it survives
        // anywhere behind the front.
        Unit_Initialize::ExpressionList.assign(c.before, second);
        // Calling front() on an empty vector is undefined, so the case that starts with 0 entries
        // skips this step.
        if (c.before > 0)
            Unit_Initialize::ExpressionList.front() = first;
        system.makeCurrent(c.table);
        im.OpenTableFormulas();
        // An assertion that stops the test, because the lines below index the list up to this
        // size.
        ASSERT_EQ(Unit_Initialize::ExpressionList.size(), c.after);
        // The first entry keeps its expression if there was one. From an empty list the new first
        // entry has an empty expression.
        EXPECT_EQ(Unit_Initialize::ExpressionList.front().Expression, c.before > 0 ? first.Expression : QString());
        for (std::size_t k = 1; k < c.after; ++k)
            EXPECT_TRUE(Unit_Initialize::ExpressionList[k].Expression.isEmpty());
    }
    // The list is global and would otherwise carry its entries into later tests.
    Unit_Initialize::ExpressionList.clear();
}

TEST(MetadataNames, ReservedTablesAndFieldTypes)
{
    const TIM im;
    // Reserved names are recognised in any case, as OPERAT and relatingupdate show.
    for (const char *reserved : {"RelatingTable", "OPERAT", "relatingupdate", "UpdateTables"})
        EXPECT_FALSE(im.IsUserTableName(QString::fromLatin1(reserved))) << reserved;
    // The whole name must match, so Operat1 is a user table. An empty name is not reserved either
    // and gives true.
    for (const char *user : {"TableField", "工资", "Operat1", ""})
        EXPECT_TRUE(im.IsUserTableName(QString::fromUtf8(user))) << user;

    // The codes are not continuous: 2 and 3 have no type name, and the loop further down expects
    // an empty text for them.
    const std::pair<int, const char *> types[] = {{0, "字符型"}, {1, "日期型"}, {4, "图片型"}, {5, "整数型"},
                                                  {6, "逻辑型"}, {7, "备注型"}, {8, "实数型"}};
    // Checked in both directions, so that a name shown to the user leads back to the code it came
    // from.
    for (const auto &[code, name] : types) {
        EXPECT_EQ(im.FieldTypeName(code), QString::fromUtf8(name));
        EXPECT_EQ(im.FieldTypeCode(QString::fromUtf8(name)), code);
    }
    for (int other : {2, 3, 9, -1})
        EXPECT_EQ(im.FieldTypeName(other), QString()) << other;
    // An unknown or empty type name gives 0, which is also the code of 字符型, so a caller cannot
    // tell the two apart by the result.
    EXPECT_EQ(im.FieldTypeCode(QStringLiteral("货币型")), 0);
    EXPECT_EQ(im.FieldTypeCode(QString()), 0);
}

// Only a leading dot followed by a slash or backslash is replaced by the program folder, and the
// backslash becomes a slash. The dot inside /srv/a.b and the two dots of ../ leave a path
// unchanged.
TEST(WorkingState, StoredSystemPathBelowTheProgramFolderBecomesFull)
{
    Unit_Initialize::AppPath = QStringLiteral("/opt/tablinum");
    EXPECT_EQ(Unit_Initialize::ExpandSystemPath(QStringLiteral("./工资系统")), QStringLiteral("/opt/tablinum/工资系统"));
    EXPECT_EQ(Unit_Initialize::ExpandSystemPath(QStringLiteral(".\\工资系统")), QStringLiteral("/opt/tablinum/工资系统"));
    EXPECT_EQ(Unit_Initialize::ExpandSystemPath(QStringLiteral("/srv/a.b/系统")), QStringLiteral("/srv/a.b/系统"));
    EXPECT_EQ(Unit_Initialize::ExpandSystemPath(QStringLiteral("../系统")), QStringLiteral("../系统"));
    // AppPath is global, so it is emptied again for the tests that follow.
    Unit_Initialize::AppPath.clear();
}

} // namespace
