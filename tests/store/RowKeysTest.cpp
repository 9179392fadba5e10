// Row keys: the ranges drawn, keys drawn again only on a clash within the
// same owner, the registry of the open system built from its table files
// and extended from them, and the index that follows the registry's data
// set however it is written.
#include "tests/support/SystemFixture.h"

#include "platform/db/Query.h"
#include "platform/dbf/DbfTable.h"
#include "store/RowKeys.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using RowKeys::KeyPairRegistry;

TEST(RowKeyDraws, KeysAndPositionsStayInTheirRanges)
{
    qint32 lowest = 0, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const qint32 key = RowKeys::RandomRowID();
        ASSERT_GE(key, -2147483647);
        ASSERT_LT(key, 2147483646);
        lowest = std::min(lowest, key);
        highest = std::max(highest, key);
    }
    // The draws reach both ends of the range (each end's last 7% is missed
    // by all 100000 draws with a chance far below one in a billion).
    EXPECT_LT(lowest, -2000000000);
    EXPECT_GT(highest, 2000000000);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(RowKeys::RandomBelow(4));
    EXPECT_EQ(seen, std::set<int>({0, 1, 2, 3}));
    EXPECT_EQ(RowKeys::RandomBelow(1), 0);
    EXPECT_EQ(RowKeys::RandomBelow(0), 0);
}

TEST(RowKeyDraws, AClientDataSetIsMadeOpenAndEmpty)
{
    EXPECT_EQ(RowKeys::CreateClientDataSet({}), nullptr);
    const auto dataSet = RowKeys::CreateClientDataSet(
        {{QStringLiteral("栏目名称"), db::FieldKind::String, 12}, {QStringLiteral("n"), db::FieldKind::Integer}});
    ASSERT_TRUE(dataSet);
    EXPECT_TRUE(dataSet->isActive());
    EXPECT_TRUE(dataSet->isEmpty());
    EXPECT_EQ(dataSet->fieldCount(), 2);
    EXPECT_EQ(dataSet->field(0).size(), 12);
}

TEST(KeyPairRegistryTest, AKeyIsDrawnAgainOnlyWhenItsOwnerHasIt)
{
    KeyPairRegistry registry(QStringLiteral("RowID"), QStringLiteral("TableID"));
    registry.add(41, 7);
    registry.add(42, 5);
    const auto script = [](std::vector<qint32> keys) {
        return [keys, next = std::size_t(0)]() mutable { return keys.at(next++); };
    };
    EXPECT_EQ(registry.drawUnusedKey(5, script({41, 43})), 41); // table 7's key is free for table 5
    EXPECT_EQ(registry.drawUnusedKey(5, script({42, 42, 43})), 43);
}

TEST(KeyPairRegistryTest, TheIndexFollowsEveryWriteOfTheDataSet)
{
    KeyPairRegistry registry(QStringLiteral("MRowID"), QStringLiteral("FieldRowID"));
    registry.add(1, 10);
    registry.add(1, 10);
    registry.add(2, 10);
    db::DataSet &records = *registry.source().dataSet();
    EXPECT_EQ(&records, &registry.dataSet());

    records.append(); // a record added straight through the data source
    records.fieldByName(QStringLiteral("MRowID")).setValue(3);
    records.fieldByName(QStringLiteral("FieldRowID")).setValue(10);
    records.post();
    EXPECT_TRUE(registry.contains(3, 10));

    records.edit(); // and changed there
    records.fieldByName(QStringLiteral("FieldRowID")).setValue(11);
    records.post();
    EXPECT_FALSE(registry.contains(3, 10));
    EXPECT_TRUE(registry.contains(3, 11));

    records.setFilter(QStringLiteral("MRowID=2 And FieldRowID=10"));
    records.setFiltered(true);
    records.deleteRecord(); // deleted the way the row delete finds a pair
    EXPECT_FALSE(registry.contains(2, 10));

    EXPECT_TRUE(registry.remove(1, 10));
    EXPECT_TRUE(registry.contains(1, 10)); // one of its two records is left
    EXPECT_FALSE(records.isFiltered());
    EXPECT_TRUE(registry.remove(1, 10));
    EXPECT_FALSE(registry.remove(1, 10));
    EXPECT_EQ(records.recordCount(), 1);
}

class SystemRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = system.createTable(QStringLiteral("甲表"), {{QStringLiteral("名称"), 0, 8}});
        second = system.createTable(QStringLiteral("乙表"), {{QStringLiteral("名称"), 0, 8}});
        system.appendRow(QStringLiteral("甲表"), {{QStringLiteral("RowID"), 17}});
        system.appendRow(QStringLiteral("甲表"), {{QStringLiteral("RowID"), db::Value()}});
        system.appendRow(QStringLiteral("乙表"), {{QStringLiteral("RowID"), 17}});
        system.makeCurrent(first);
    }

    SystemFixture system;
    int first = 0, second = 0;
};

TEST_F(SystemRegistry, OpeningASystemRegistersTheKeysOfEveryTable)
{
    RowKeys::BuildRowIDRegistry();
    KeyPairRegistry *registry = RowKeys::SystemRowIDRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(Unit_Initialize::RowIDRegistry, &registry->source());
    EXPECT_TRUE(registry->contains(17, first));
    EXPECT_TRUE(registry->contains(17, second));
    EXPECT_TRUE(registry->contains(0, first)); // a row without a key
    EXPECT_EQ(registry->dataSet().recordCount(), 3);
    EXPECT_EQ(&RowKeys::UseSystemRowIDRegistry(), registry); // an import extends the one there is

    // a second opening starts afresh
    RowKeys::BuildRowIDRegistry();
    EXPECT_EQ(RowKeys::SystemRowIDRegistry()->dataSet().recordCount(), 3);
}

TEST_F(SystemRegistry, ShowingATableRegistersRowsAddedOutsideTheGrid)
{
    RowKeys::BuildRowIDRegistry();
    system.appendRow(QStringLiteral("甲表"), {{QStringLiteral("RowID"), -5}});
    system.appendRow(QStringLiteral("甲表"), {{QStringLiteral("RowID"), db::Value()}});
    RowKeys::RegisterTableRowIDs(QStringLiteral("甲表"), first);
    const KeyPairRegistry &registry = *RowKeys::SystemRowIDRegistry();
    EXPECT_TRUE(registry.contains(-5, first));
    EXPECT_FALSE(registry.contains(-5, second));
    EXPECT_EQ(registry.dataSet().recordCount(), 4); // 17 and 0 are not registered twice
}

TEST_F(SystemRegistry, ALargeTableIsRegisteredKeyByKey)
{
    const int rows = 100000;
    {
        dbf::Table table(QDir(system.folder()).filePath(QStringLiteral("甲表.dbf")), dbf::Table::Access::ReadWrite);
        for (int key = 1; key <= rows; ++key)
            table.append({qint64(key), db::Value()});
    }
    RowKeys::BuildRowIDRegistry();
    const KeyPairRegistry &registry = *RowKeys::SystemRowIDRegistry();
    EXPECT_EQ(registry.dataSet().recordCount(), rows + 3);
    EXPECT_TRUE(registry.contains(1, first));
    EXPECT_TRUE(registry.contains(rows, first));
    EXPECT_FALSE(registry.contains(rows, second));
    RowKeys::RegisterTableRowIDs(QStringLiteral("甲表"), first);
    EXPECT_EQ(registry.dataSet().recordCount(), rows + 3);
}

} // namespace
