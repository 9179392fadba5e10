// Recording a report: the names a report file may have, the positions a new
// row draws, rights given up with a row, and the row kept when one is
// changed.
#include "store/ReportRecords.h"

#include "platform/db/Error.h"
#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    std::string name;
    QString reportName;
    bool accepted;
};
void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class ReportNames : public testing::TestWithParam<NameCase> {};

TEST_P(ReportNames, AreFileNamesOfTheSystemFolder)
{
    EXPECT_EQ(ReportRecords::reportNameProblem(GetParam().reportName).isEmpty(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportNames,
                         testing::Values(NameCase{"plain", "工资月报", true}, NameCase{"with a dot", "a.b", true},
                                         NameCase{"empty", "", false}, NameCase{"blank", "  ", false},
                                         NameCase{"dot", ".", false}, NameCase{"parent", "..x", false},
                                         NameCase{"slash", "a/b", false}, NameCase{"backslash", "a\\b", false},
                                         NameCase{"control", "a\tb", false}),
                         casenames::CaseName{});

class ReportRows : public testing::Test {
protected:
    ReportRecords::ReportRow row(const QString &name, const QString &condition = {}) const
    {
        ReportRecords::ReportRow r;
        r.systemNumber = MetadataFixture::systemNumber;
        r.tableNumber = 4;
        r.condition = condition;
        r.name = name;
        return r;
    }
    int count(const QString &where = QStringLiteral("1 = 1")) const
    {
        return metadata.connection()
            .query(QStringLiteral("select count(*) from ReportName where ") + where)
            .rows.at(0)
            .at(0)
            .toInt();
    }
    MetadataFixture metadata;
    std::function<int(int)> first = [](int) { return 0; };
};

TEST_F(ReportRows, DrawOnlyFreePositionsAboveZero)
{
    const db::Connection store = metadata.connection();
    for (int position : {1, 2, 4})
        store.execute(QStringLiteral("insert into ReportName (SystemNumber, ReportName, ReportPosition) values (9, ?, ?)"),
                      {QStringLiteral("r%1").arg(position), position});
    EXPECT_EQ(ReportRecords::insertReport(metadata.connectionString(), row(QStringLiteral("甲")), first), 3);
    EXPECT_EQ(ReportRecords::insertReport(metadata.connectionString(), row(QStringLiteral("乙")),
                                          [](int free) { return free - 1; }),
              999);
    EXPECT_EQ(count(QStringLiteral("ReportName = '甲' and Condition is null and CTableID is null")), 1);
}

TEST_F(ReportRows, RefuseANewRowWhenEveryPositionIsTaken)
{
    const db::Connection store = metadata.connection();
    for (int position = 1; position < 1000; ++position)
        store.execute(QStringLiteral("insert into ReportName (SystemNumber, ReportName, ReportPosition) values (9, ?, ?)"),
                      {QStringLiteral("r%1").arg(position), position});
    try {
        ReportRecords::insertReport(metadata.connectionString(), row(QStringLiteral("甲")), first);
        FAIL() << "a position was drawn";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("报表数量已达上限，不能再建立新报表！"));
    }
    EXPECT_EQ(count(), 999);
}

TEST_F(ReportRows, GiveUpTheRightsOfARowTheyReplace)
{
    const int old = ReportRecords::insertReport(metadata.connectionString(), row(QStringLiteral("甲")), first);
    QString rights(1000, u'1');
    metadata.connection().execute(
        QStringLiteral("insert into Operat (User_id, SystemNumber, OperatReport) values (5, ?, ?)"),
        {MetadataFixture::systemNumber, rights});
    const int renewed = ReportRecords::insertReport(metadata.connectionString(), row(QStringLiteral("甲"), "3>1"),
                                                    [](int free) { return free - 1; });
    EXPECT_NE(renewed, old);
    EXPECT_EQ(count(QStringLiteral("ReportName = '甲'")), 1);
    rights[old] = u'0';
    EXPECT_EQ(metadata.connection().query(QStringLiteral("select OperatReport from Operat")).rows.at(0).at(0).toString(),
              rights);
}

TEST_F(ReportRows, KeepTheirPositionWhenChanged)
{
    const int position = ReportRecords::insertReport(metadata.connectionString(), row(QStringLiteral("甲")), first);
    ReportRecords::ReportRow changed = row(QStringLiteral("甲"), QStringLiteral("3>100"));
    changed.collectTableID = 6;
    ReportRecords::updateReport(metadata.connectionString(), changed);
    EXPECT_EQ(ReportRecords::positionOf(metadata.connectionString(), MetadataFixture::systemNumber, QStringLiteral("甲")),
              position);
    EXPECT_EQ(count(QStringLiteral("Condition = '3>100' and CTableID = 6")), 1);
    EXPECT_FALSE(ReportRecords::positionOf(metadata.connectionString(), MetadataFixture::systemNumber,
                                           QStringLiteral("乙")));
}

} // namespace
