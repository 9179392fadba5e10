// Report names, files and ReportName rows: names that would leave the
// system folder are refused, the file is written before its row, a report
// recorded again keeps its row and position, and a system without a free
// position records nothing.
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "store/ReportRecords.h"
#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace reportrecords;

struct NameCase {
    const char *name;
    const char *reportName;
    bool refused;
};
void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class ReportNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReportNames, AreRefusedWhenTheyAreNoPlainFileName)
{
    EXPECT_EQ(ReportNameProblem(QString::fromUtf8(GetParam().reportName)), GetParam().refused ? badName : QString());
}

INSTANTIATE_TEST_SUITE_P(Table, ReportNames,
                         ::testing::Values(NameCase{"empty", "", true}, NameCase{"dot", ".", true},
                                           NameCase{"parent", "..", true}, NameCase{"slash", "a/b", true},
                                           NameCase{"backslash", "a\\b", true}, NameCase{"control", "a\tb", true},
                                           NameCase{"chinese", "工资月报", false},
                                           NameCase{"dotted", "月报.v2", false}),
                         casenames::CaseName());

class Recording : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(system.folder()).filePath(name + QStringLiteral(".rcf")); }
    std::vector<std::vector<db::Value>> rows() const
    {
        return system.connection()
            .query(QStringLiteral("select TableNumber, CTableID, ReportName, ReportPosition from ReportName"))
            .rows;
    }
    void fillPositions()
    {
        for (int position = 1; position <= 999; ++position)
            system.connection().execute(
                QStringLiteral("insert into ReportName (SystemNumber, ReportName, ReportPosition) values (?, ?, ?)"),
                {MetadataFixture::systemNumber, QStringLiteral("别%1").arg(position), position});
    }
    MetadataFixture system;
};

TEST_F(Recording, WritesTheFileThenARowWithAFreePosition)
{
    ASSERT_TRUE(RecordReport(system.connectionString(), MetadataFixture::systemNumber, path(QStringLiteral("月报")),
                             "one", {3, 5, QStringLiteral("月报"), 0}));
    QFile file(path(QStringLiteral("月报")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("one"));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][0].toInt(), 3);
    EXPECT_EQ(rows()[0][1].toInt(), 5);
    EXPECT_EQ(db::valueText(rows()[0][2]), QStringLiteral("月报"));
    const int position = rows()[0][3].toInt();
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 999);
}

TEST_F(Recording, AgainUnderTheNameInAnyCaseKeepsTheRowAndItsPosition)
{
    const QString file = path(QStringLiteral("Pay"));
    ASSERT_TRUE(RecordReport(system.connectionString(), MetadataFixture::systemNumber, file, "one",
                             {3, 5, QStringLiteral("Pay"), 0}));
    const int position = rows()[0][3].toInt();
    fillPositions(); // a re-recorded report needs no new position
    ASSERT_TRUE(RecordReport(system.connectionString(), MetadataFixture::systemNumber, file, "two",
                             {4, 6, QStringLiteral("PAY"), 0}));
    const auto found = FindReportRow(system.connectionString(), MetadataFixture::systemNumber, QStringLiteral("pay"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QStringLiteral("Pay"));
    EXPECT_EQ(found->tableNumber, 4);
    EXPECT_EQ(found->collectId.toInt(), 6);
    EXPECT_EQ(found->position, position);
    EXPECT_EQ(rows().size(), 1000u);
}

TEST_F(Recording, WithEveryPositionTakenWritesNothing)
{
    fillPositions();
    EXPECT_FALSE(DrawReportPosition(system.connectionString(), MetadataFixture::systemNumber));
    EXPECT_FALSE(RecordReport(system.connectionString(), MetadataFixture::systemNumber, path(QStringLiteral("月报")),
                              "one", {3, 5, QStringLiteral("月报"), 0}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("月报"))));
    EXPECT_EQ(rows().size(), 999u);
}

TEST_F(Recording, PositionsOfAnotherSystemAreFree)
{
    fillPositions();
    EXPECT_TRUE(DrawReportPosition(system.connectionString(), MetadataFixture::systemNumber + 1));
}

TEST_F(Recording, AFileThatCannotBeWrittenRecordsNoRow)
{
    const QString missingFolder = QDir(system.folder()).filePath(QStringLiteral("无此目录/月报.rcf"));
    EXPECT_THROW(RecordReport(system.connectionString(), MetadataFixture::systemNumber, missingFolder, "one",
                              {3, 5, QStringLiteral("月报"), 0}),
                 db::Error);
    EXPECT_TRUE(rows().empty());
}

} // namespace
