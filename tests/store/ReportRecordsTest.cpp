// A system's reports on disk and in the store: recording, renaming and
// removing keep the file, the ReportName row, the report list and the
// users' rights positions in step, and refuse without writing anything.
#include "store/ReportRecords.h"

#include "platform/db/Error.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"
#include "tests/support/SystemFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr qint32 systemNumber = SystemFixture::systemNumber;

class ReportRecordsTest : public ::testing::Test {
protected:
    ReportRecordsTest()
    {
        table = system.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8}});
        system.makeCurrent(table);
        Unit_Initialize::ReportList.clear();
    }

    QString folder() const { return Unit_Initialize::CurSystemPath; }
    QString file(const QString &name) const { return QDir(folder()).filePath(name + QStringLiteral(".rcf")); }
    static std::function<void(const QString &)> writing(const QByteArray &content)
    {
        return [content](const QString &path) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content);
        };
    }
    QString record(const QString &name, const QByteArray &content = "report")
    {
        return ReportRecords::RecordReport(system.connectionString(), folder(), systemNumber, name,
                                           {table, {}, {}}, writing(content));
    }
    int position(const QString &name) const
    {
        const auto row = ReportRecords::FindReport(system.connectionString(), systemNumber, name);
        return row ? row->position : -1;
    }
    int rows() const
    {
        return system.connection().query(QStringLiteral("select count(*) from ReportName")).rows.at(0).at(0).toInt();
    }
    void addRights(qint64 user, const QString &rights)
    {
        system.insert(QStringLiteral("Operat"), {QStringLiteral("User_id"), QStringLiteral("SystemNumber"),
                                                 QStringLiteral("OperatReport")},
                      {user, qint64(systemNumber), rights});
    }
    QStringList rights() const
    {
        QStringList strings;
        for (const auto &row :
             system.connection().query(QStringLiteral("select OperatReport from Operat order by User_id")).rows)
            strings << row.at(0).toString();
        return strings;
    }

    SystemFixture system;
    int table = 0;
};

} // namespace

TEST_F(ReportRecordsTest, RecordsTheFileThenTheRowAtAFreePositionAndListsTheName)
{
    ASSERT_EQ(record(QStringLiteral("月报")), QString());
    QFile written(file(QStringLiteral("月报")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "report");
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("月报")) + QStringLiteral(".tmp")));
    const auto row = ReportRecords::FindReport(system.connectionString(), systemNumber, QStringLiteral("月报"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tableNumber, table);
    EXPECT_TRUE(db::isNull(row->collectId));
    EXPECT_GE(row->position, 1);
    EXPECT_LE(row->position, ReportRecords::HighestPosition);
    EXPECT_EQ(Unit_Initialize::ReportList, QStringList{QStringLiteral("月报")});
}

TEST_F(ReportRecordsTest, TakesTheOnlyFreePositionAndRefusesWhenNoneIsLeft)
{
    for (int taken = 1; taken <= ReportRecords::HighestPosition; ++taken)
        if (taken != 517)
            system.insert(QStringLiteral("ReportName"),
                          {QStringLiteral("SystemNumber"), QStringLiteral("ReportName"), QStringLiteral("ReportPosition")},
                          {qint64(systemNumber + 1), QStringLiteral("r%1").arg(taken), qint64(taken)});
    ASSERT_EQ(record(QStringLiteral("最后")), QString());
    EXPECT_EQ(position(QStringLiteral("最后")), 517);

    EXPECT_EQ(record(QStringLiteral("多余")), QStringLiteral("报表数量已达上限，不能再建立新报表！"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("多余"))));
    EXPECT_EQ(position(QStringLiteral("多余")), -1);
}

TEST_F(ReportRecordsTest, AFailedWriteRecordsNothing)
{
    const auto failing = [](const QString &) { throw db::Error(QStringLiteral("磁盘已满")); };
    EXPECT_THROW(ReportRecords::RecordReport(system.connectionString(), folder(), systemNumber, QStringLiteral("月报"),
                                             {table, {}, {}}, failing),
                 db::Error);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("月报*")}).isEmpty());
    EXPECT_TRUE(Unit_Initialize::ReportList.isEmpty());
}

TEST_F(ReportRecordsTest, ReRecordingKeepsThePositionWhileTheFileStaysAndClearsItOtherwise)
{
    ASSERT_EQ(record(QStringLiteral("月报")), QString());
    const int first = position(QStringLiteral("月报"));
    ASSERT_EQ(record(QStringLiteral("月报"), "second"), QString());
    EXPECT_EQ(position(QStringLiteral("月报")), first);
    EXPECT_EQ(rows(), 1);

    // Its file gone, the name makes a new report: whoever held the old one
    // holds no right to it.
    system.connection().execute(QStringLiteral("update ReportName set ReportPosition = 3"));
    addRights(7, QStringLiteral("0010000000"));
    QFile::remove(file(QStringLiteral("月报")));
    ASSERT_EQ(record(QStringLiteral("月报")), QString());
    EXPECT_NE(position(QStringLiteral("月报")), 3);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rights(), QStringList{QString(10, u'0')});
}

TEST_F(ReportRecordsTest, RemovingClearsThePositionInEveryRightsStringButNeverForPositionZero)
{
    ASSERT_EQ(record(QStringLiteral("月报")), QString());
    ASSERT_EQ(record(QStringLiteral("年报")), QString());
    system.connection().execute(QStringLiteral("update ReportName set ReportPosition = 2 where ReportName = ?"),
                                {QStringLiteral("月报")});
    system.connection().execute(QStringLiteral("update ReportName set ReportPosition = 0 where ReportName = ?"),
                                {QStringLiteral("年报")});
    addRights(1, QStringLiteral("1111"));
    addRights(2, QStringLiteral("0110"));
    ReportRecords::RemoveReportRows(system.connectionString(), systemNumber, QStringLiteral("月报"));
    EXPECT_EQ(rights(), QStringList({"1011", "0010"}));
    EXPECT_EQ(Unit_Initialize::ReportList, QStringList{QStringLiteral("年报")});
    ReportRecords::RemoveReportRows(system.connectionString(), systemNumber, QStringLiteral("年报"));
    EXPECT_EQ(rights(), QStringList({"1011", "0010"}));
    EXPECT_EQ(rows(), 0);
}

namespace {

struct NameCase {
    std::string name;
    QString reportName;
};
void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class ReportNames : public ReportRecordsTest, public ::testing::WithParamInterface<NameCase> {};

} // namespace

TEST_P(ReportNames, ThatAreNoPlainFileNamesAreRefusedWithNothingWritten)
{
    const QString refusal = QStringLiteral("报表文件名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    EXPECT_EQ(record(GetParam().reportName), refusal);
    ASSERT_EQ(record(QStringLiteral("月报")), QString());
    bool renamed = true;
    EXPECT_EQ(ReportRecords::RenameReport(system.connectionString(), folder(), systemNumber, QStringLiteral("月报"),
                                          GetParam().reportName, renamed),
              refusal);
    EXPECT_FALSE(renamed);
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.rcf*")}), QStringList{QStringLiteral("月报.rcf")});
    EXPECT_EQ(rows(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportNames,
                         ::testing::Values(NameCase{"empty", QString()}, NameCase{"dot", QStringLiteral(".")},
                                           NameCase{"parent", QStringLiteral("../月报")},
                                           NameCase{"slash", QStringLiteral("a/b")},
                                           NameCase{"backslash", QStringLiteral("a\\b")},
                                           NameCase{"control", QStringLiteral("月\n报")}),
                         casenames::CaseName());

namespace {

struct RenameCase {
    std::string name;
    QString to;
    QString refusal;
    bool renamed;
};
void PrintTo(const RenameCase &c, std::ostream *out) { *out << c.name; }

class ReportRenames : public ReportRecordsTest, public ::testing::WithParamInterface<RenameCase> {};

} // namespace

TEST_P(ReportRenames, NeverReplaceAnotherReportAndMoveFileRowAndListTogether)
{
    ASSERT_EQ(record(QStringLiteral("Month"), "month"), QString());
    ASSERT_EQ(record(QStringLiteral("Year"), "year"), QString());
    QFile stray(file(QStringLiteral("Stray")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const int held = position(QStringLiteral("Month"));

    bool renamed = false;
    EXPECT_EQ(ReportRecords::RenameReport(system.connectionString(), folder(), systemNumber, QStringLiteral("Month"),
                                          GetParam().to, renamed),
              GetParam().refusal);
    EXPECT_EQ(renamed, GetParam().renamed);
    const QString now = renamed ? GetParam().to : QStringLiteral("Month");
    EXPECT_EQ(position(now), held);
    QFile kept(file(now));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "month");
    EXPECT_GT(position(QStringLiteral("Year")), 0);
    EXPECT_EQ(Unit_Initialize::ReportList, QStringList({now, QStringLiteral("Year")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportRenames,
    ::testing::Values(RenameCase{"new name", QStringLiteral("月报"), {}, true},
                      RenameCase{"same name in other case", QStringLiteral("MONTH"), {}, false},
                      RenameCase{"another report in other case", QStringLiteral("yEAR"),
                                 QStringLiteral("该报表名已经存在，请检查！"), false},
                      RenameCase{"a file of no report", QStringLiteral("stray"),
                                 QStringLiteral("该报表名已经存在，请检查！"), false}),
    casenames::CaseName());

TEST_F(ReportRecordsTest, RenamingAReportWithoutItsFileChangesNothing)
{
    ASSERT_EQ(record(QStringLiteral("月报")), QString());
    QFile::remove(file(QStringLiteral("月报")));
    bool renamed = true;
    EXPECT_EQ(ReportRecords::RenameReport(system.connectionString(), folder(), systemNumber, QStringLiteral("月报"),
                                          QStringLiteral("年报"), renamed),
              QString());
    EXPECT_FALSE(renamed);
    EXPECT_GT(position(QStringLiteral("月报")), 0);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("年报"))));
}
