// Writers stopped between their steps: the files as a stop leaves them (taken
// at the write steps of WriteSteps.h, or made as an older writer left them)
// open as the old table or the new one, whole, and the next statement works.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using dbf::WriteStep;
using dbftest::Row;

namespace {

const std::vector<dbf::Column> memoColumns = {{QStringLiteral("n"), 'I', 4}, {QStringLiteral("m"), 'M', 4, 0, true}};
const std::vector<Row> oldRows = {{qint64(1), QStringLiteral("一号备注")},
                                  {qint64(2), QStringLiteral("deleted")},
                                  {qint64(3), QStringLiteral("三号")}};
const std::vector<Row> packedRows = {oldRows[0], oldRows[2]};

class DbfStopTest : public ::testing::Test {
protected:
    ~DbfStopTest() override { dbf::observeWriteSteps({}); }

    QString path(const QString &name) const { return folder.filePath(name); }

    void makeOldTable()
    {
        dbf::Table::create(path(QStringLiteral("t.dbf")), memoColumns);
        dbf::Table writer(path(QStringLiteral("t.dbf")), dbf::Table::Access::ReadWrite);
        for (const Row &row : oldRows)
            writer.append(row);
        writer.setDeleted(2, true);
    }

    // A folder holding what the folder held when the writer passed step.
    QString stoppedAt(WriteStep step, const std::function<void()> &write)
    {
        auto &copy = *snapshots.emplace_back(std::make_unique<QTemporaryDir>());
        bool passed = false;
        dbf::observeWriteSteps([&](WriteStep reached) {
            if (reached != step || passed)
                return;
            passed = true;
            for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
                QFile::copy(path(name), copy.filePath(name));
        });
        write();
        dbf::observeWriteSteps({});
        EXPECT_TRUE(passed) << "the writer never passed the step";
        return copy.path();
    }

    // The names of every file in the folder, hidden ones too.
    static std::string files(const QString &where)
    {
        return QDir(where).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString();
    }

    static int count(const QString &where)
    {
        const db::Connection connection("Provider=VFPOLEDB.1;Data Source=" + where);
        return connection.query("select count(*) from t").rows.at(0).at(0).toInt();
    }

    static void insertThrough(const QString &where)
    {
        const db::Connection connection("Provider=VFPOLEDB.1;Data Source=" + where);
        connection.execute("insert into t values (9, 'after the stop')");
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<QTemporaryDir>> snapshots;
};

struct StopCase {
    const char *name;
    bool create; // else pack
    WriteStep step;
    bool committed;
};

void PrintTo(const StopCase &stop, std::ostream *out) { *out << stop.name; }

class DbfReplacementStopTest : public DbfStopTest, public ::testing::WithParamInterface<StopCase> {};

// Opening the table finishes or discards what the replacement left; either
// way only the table's own files remain and the next statement works.
TEST_P(DbfReplacementStopTest, TheTableOpensOldOrNewAndTheNextStatementWorks)
{
    const StopCase &stop = GetParam();
    if (!stop.create)
        makeOldTable();
    const QString stopped = stoppedAt(stop.step, [&] {
        if (stop.create)
            dbf::Table::create(path(QStringLiteral("t.dbf")), memoColumns);
        else
            dbf::pack(path(QStringLiteral("t.dbf")));
    });

    if (stop.create && !stop.committed) {
        EXPECT_THROW(dbf::Table(QDir(stopped).filePath(QStringLiteral("t.dbf"))), db::Error);
        EXPECT_EQ(files(stopped), "");
        db::Connection("Provider=VFPOLEDB.1;Data Source=" + stopped).execute("create table t (n integer, m memo null)");
    } else {
        const std::vector<Row> expected = stop.create ? std::vector<Row>() : stop.committed ? packedRows : oldRows;
        EXPECT_EQ(dbftest::readAll(QDir(stopped).filePath(QStringLiteral("t.dbf"))), expected);
    }
    EXPECT_EQ(files(stopped), "t.dbf t.fpt");
    const int before = count(stopped);
    insertThrough(stopped);
    EXPECT_EQ(count(stopped), before + 1);
}

const StopCase stopCases[] = {
    {"PackBeforeItsMarker", false, WriteStep::NewFilesWritten, false},
    {"PackWithItsMarkerEmpty", false, WriteStep::MarkerCreated, false},
    {"PackWithItsMarkerWrittenNotInPlace", false, WriteStep::MarkerWritten, false},
    {"PackWithItsMarkerInPlace", false, WriteStep::MarkerInPlace, true},
    {"PackWithItsMemoInstalled", false, WriteStep::MemoInstalled, true},
    {"CreateWithItsMarkerEmpty", true, WriteStep::MarkerCreated, false},
    {"CreateWithItsMarkerInPlace", true, WriteStep::MarkerInPlace, true},
};

INSTANTIATE_TEST_SUITE_P(Steps, DbfReplacementStopTest, ::testing::ValuesIn(stopCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct LeftMarker {
    const char *name;
    const char *file; // in the folder of t.dbf
    QByteArray text;
    bool committed;
};

void PrintTo(const LeftMarker &marker, std::ostream *out) { *out << marker.name; }

class DbfLeftMarkerTest : public DbfStopTest, public ::testing::WithParamInterface<LeftMarker> {};

// Markers as a writer that wrote them in place (created empty, then
// written) left them when it stopped, beside complete new files: only a
// marker that names the memo and the flag commits.
TEST_P(DbfLeftMarkerTest, AMarkerThatDoesNotParseLeavesTheOldTable)
{
    const LeftMarker &marker = GetParam();
    makeOldTable();
    const QString stopped = stoppedAt(WriteStep::NewFilesWritten, [&] { dbf::pack(path(QStringLiteral("t.dbf"))); });
    dbftest::writeFileBytes(QDir(stopped).filePath(QString::fromLatin1(marker.file)), marker.text);

    EXPECT_EQ(dbftest::readAll(QDir(stopped).filePath(QStringLiteral("t.dbf"))), marker.committed ? packedRows : oldRows);
    EXPECT_EQ(files(stopped), "t.dbf t.fpt");
    insertThrough(stopped);
    EXPECT_EQ(count(stopped), 3); // two live rows in either table, and the new one
}

const LeftMarker leftMarkers[] = {
    {"Empty", ".t.dbf.commit", "", false},
    {"CutInTheMemoName", ".t.dbf.commit", "t.f", false},
    {"WithoutTheFlag", ".t.dbf.commit", "t.fpt\n", false},
    {"CutAfterTheFlag", ".t.dbf.commit", "t.fpt\n1", true},
    {"NotYetRenamed", ".t.dbf.commit.new", "t.fpt\n1\n", false},
};

INSTANTIATE_TEST_SUITE_P(Markers, DbfLeftMarkerTest, ::testing::ValuesIn(leftMarkers),
                         [](const auto &info) { return std::string(info.param.name); });

// An update that changes a memo and another field, stopped after the memo
// data is written: the record still reads its old memo with its old fields.
TEST_F(DbfStopTest, AnUpdateStoppedAfterItsMemoLeavesTheRecordWhole)
{
    const std::vector<dbf::Column> columns = {{QStringLiteral("c"), 'C', 10}, {QStringLiteral("m"), 'M', 4}};
    const QString table = path(QStringLiteral("t.dbf"));
    dbf::Table::create(table, columns);
    dbf::Table writer(table, dbf::Table::Access::ReadWrite);
    writer.append({QStringLiteral("old"), QStringLiteral("the old memo, long enough for the new one")});

    const QString stopped = stoppedAt(WriteStep::MemoStored, [&] {
        writer.update(1, {0, 1}, {QStringLiteral("new"), QStringLiteral("the new memo")});
    });

    const Row oldRow = {QStringLiteral("old"), QStringLiteral("the old memo, long enough for the new one")};
    EXPECT_EQ(dbftest::readAll(QDir(stopped).filePath(QStringLiteral("t.dbf"))), std::vector<Row>{oldRow});
    const Row newRow = {QStringLiteral("new"), QStringLiteral("the new memo")};
    EXPECT_EQ(dbftest::readAll(table), std::vector<Row>{newRow});
}

} // namespace
