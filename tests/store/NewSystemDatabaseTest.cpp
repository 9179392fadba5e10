// The metadata store of a new system: its sixteen empty tables, random
// counters, the working copy of the input conditions, and a store that is
// already there.
#include "tests/support/MetadataFixture.h"

#include "platform/db/Error.h"
#include "store/ProgramSettings.h"
#include "store/SystemDatabase.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(NewSystemDatabase, HasExactlyTheSixteenTablesAndNoRows)
{
    MetadataFixture system;
    const QStringList expected = {
        "Collect", "MemoTableField", "MemoTableInput", "MemoTableInputCur", "MemoTableName", "MemoTableSort",
        "Operat", "RelatingTable", "RelatingUpdate", "ReportName", "TableField", "TableInput", "TableInputCur",
        "TableName", "TablesExpressionManager", "TableSort"};
    const db::Connection store = system.connection();
    ASSERT_EQ(store.tables(), expected);
    for (const QString &table : expected) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(store.query(QStringLiteral("select count(*) from [%1]").arg(table)).rows.at(0).at(0).toInt(), 0);
    }
    EXPECT_EQ(store.columns(QStringLiteral("TableInput")).size(), 45u);
    EXPECT_EQ(store.columns(QStringLiteral("MemoTableInput")).size(), 47u);
}

struct CounterCase {
    const char *table;
    const char *counter;
};

void PrintTo(const CounterCase &c, std::ostream *out) { *out << c.table << "." << c.counter; }

class NewSystemCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(NewSystemCounter, LeftOutCounterGetsDistinctNonZeroNumbers)
{
    MetadataFixture system;
    const QString table = QString::fromLatin1(GetParam().table);
    const QString counter = QString::fromLatin1(GetParam().counter);
    std::vector<int> numbers;
    for (int row = 0; row < 2; ++row)
        numbers.push_back(system.insert(table, {QStringLiteral("SystemNumber")}, {7}, counter).toInt());
    EXPECT_NE(numbers[0], 0);
    EXPECT_NE(numbers[1], 0);
    EXPECT_NE(numbers[0], numbers[1]);
    // An upward count would have given 1 and 2.
    EXPECT_FALSE(numbers[0] == 1 && numbers[1] == 2);
}

INSTANTIATE_TEST_SUITE_P(FiveCounters, NewSystemCounter,
                         ::testing::Values(CounterCase{"Collect", "CTableID"},
                                           CounterCase{"MemoTableField", "MemoTableFieldNumber"},
                                           CounterCase{"MemoTableName", "MemoTableNumber"},
                                           CounterCase{"TableField", "FieldNumber"},
                                           CounterCase{"TableName", "TableNumber"}),
                         casenames::KeyName{[](const CounterCase &c) { return std::string(c.table) + " " + c.counter; }});

TEST(NewSystemDatabase, TableNumbersMayBeNegative)
{
    MetadataFixture system;
    // Random 32-bit numbers: 64 of them are all positive once in 2^64 runs.
    bool negative = false;
    for (int row = 0; row < 64 && !negative; ++row)
        negative = system.addTable(QStringLiteral("表%1").arg(row)) < 0;
    EXPECT_TRUE(negative);
}

TEST(NewSystemDatabase, WorkingCopyOfInputConditionsHoldsTheSameValues)
{
    MetadataFixture system;
    const db::Connection store = system.connection();
    const auto columns = store.columns(QStringLiteral("TableInput"));
    QStringList names;
    std::vector<db::Value> values;
    for (const db::ColumnInfo &column : columns) {
        names << column.name;
        const int position = int(values.size());
        switch (column.type) {
        case db::AdoType::Boolean:
            values.emplace_back(position % 2 == 0);
            break;
        case db::AdoType::Single:
            values.emplace_back(position + 0.5);
            break;
        case db::AdoType::VarWChar:
        case db::AdoType::LongVarWChar:
            values.emplace_back(QStringLiteral("值%1|'").arg(position));
            break;
        default:
            values.emplace_back(position + 1);
        }
    }
    system.insert(QStringLiteral("TableInput"), names, values);
    store.execute(QStringLiteral("insert into TableInputCur select * from TableInput"));

    const db::ResultSet original = store.query(QStringLiteral("select * from TableInput"));
    const db::ResultSet copy = store.query(QStringLiteral("select * from TableInputCur"));
    ASSERT_EQ(copy.rows.size(), 1u);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        SCOPED_TRACE(names[qsizetype(column)].toStdString());
        EXPECT_EQ(copy.fields.at(column).name, original.fields.at(column).name);
        EXPECT_EQ(copy.rows[0].at(column), original.rows[0].at(column));
    }
}

TEST(NewSystemDatabase, ExistingStoreIsRefusedAndKept)
{
    MetadataFixture system;
    const int table = system.addTable(QStringLiteral("工资"));
    EXPECT_THROW(CreateSystemDatabase(system.folder(), ProgramSettings::defaultDatabasePassword()), db::Error);
    const db::ResultSet rows = system.connection().query(QStringLiteral("select TableNumber from TableName"));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].toInt(), table);
}

} // namespace
