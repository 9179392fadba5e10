// Programs that share one table at once, each a process of its own
// (TableWriterProcess.cpp): what every one of them was told it wrote is in
// the table exactly once with its own memo, and a reader meanwhile sees only
// whole rows.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/dbf/DbfTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

QString memoFor(qint64 n) { return QString(int(n % 300), u'备') + QStringLiteral("#%1").arg(n); }

class DbfProcessTest : public ::testing::Test {
protected:
    DbfProcessTest()
    {
        dbf::Table::create(table, {{QStringLiteral("n"), 'I', 4}, {QStringLiteral("c"), 'C', 10},
                                   {QStringLiteral("m"), 'M', 4, 0, true}});
    }

    QProcess &start(const QStringList &arguments)
    {
        QProcess &process = *processes.emplace_back(std::make_unique<QProcess>());
        process.start(QStringLiteral(DBF_TABLE_WRITER), arguments);
        EXPECT_TRUE(process.waitForStarted());
        return process;
    }
    QProcess &write(const char *how, qint64 first, qint64 count)
    {
        return start({QString::fromLatin1(how), folder.path(), QString::number(first), QString::number(count)});
    }

    // What the process printed, once it has ended well.
    static QStringList finished(QProcess &process)
    {
        EXPECT_TRUE(process.waitForFinished(300000));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The rows a writer was told it wrote; a refusal fails the test.
    static std::vector<qint64> acknowledged(QProcess &process)
    {
        std::vector<qint64> rows;
        for (const QString &line : finished(process)) {
            if (line.startsWith(QStringLiteral("ack ")))
                rows.push_back(line.mid(4).toLongLong());
            else
                ADD_FAILURE() << line.toStdString();
        }
        return rows;
    }

    // How often each n is in a live record of the table, checking that
    // every record is whole.
    std::map<qint64, int> recordsByNumber() const
    {
        std::map<qint64, int> records;
        const std::vector<dbftest::Row> rows = dbftest::readAll(table);
        const std::vector<bool> deleted = dbftest::deletedFlags(table);
        for (size_t i = 0; i < rows.size(); ++i) {
            const dbftest::Row &row = rows[i];
            const qint64 n = row[0].toLongLong();
            if (deleted[i])
                continue;
            ++records[n];
            EXPECT_EQ(row[1].toString().toStdString(), QString::number(n).toStdString());
            EXPECT_EQ(row[2].toString().toStdString(), memoFor(n).toStdString()) << "the memo of row " << n;
        }
        return records;
    }

    QTemporaryDir folder;
    QString table = folder.filePath(QStringLiteral("t.dbf"));
    std::vector<std::unique_ptr<QProcess>> processes;
};

// Two programs inserting through statements and one saving rows as the grid
// does, all at once.
TEST_F(DbfProcessTest, WritersAppendingAtOnceKeepEveryAcknowledgedRowOnceWithItsMemo)
{
    constexpr qint64 perWriter = 2000;
    QProcess &first = write("insert", 1, perWriter);
    QProcess &second = write("insert", 100001, perWriter);
    QProcess &third = write("append", 200001, perWriter);

    std::map<qint64, int> expected;
    for (QProcess *writer : {&first, &second, &third}) {
        for (const qint64 n : acknowledged(*writer))
            expected[n] = 1;
    }
    EXPECT_EQ(expected.size(), size_t(3 * perWriter));
    EXPECT_EQ(recordsByNumber(), expected);
}

// A reader selects the table again and again while one program appends and
// another packs the table after every change it makes, which moves the
// memos of the rows behind the changed one: every row the reader sees holds
// its own text and memo, and no select is refused.
TEST_F(DbfProcessTest, AReaderScanningWhileOthersWriteSeesOnlyWholeRows)
{
    {
        dbf::Table writer(table, dbf::Table::Access::ReadWrite);
        for (qint64 n = 1; n <= 200; ++n)
            writer.append({n, QString::number(n), memoFor(n)});
    }
    const QString stop = folder.filePath(QStringLiteral("stop"));
    QProcess &reader = start({QStringLiteral("scan"), folder.path(), stop});
    QProcess &churner = write("churn", 1, 80);
    QProcess &appender = write("insert", 1001, 600);
    std::map<qint64, int> expected;
    for (QProcess *writer : {&churner, &appender}) {
        for (const qint64 n : acknowledged(*writer))
            expected[n] = 1;
    }
    QFile(stop).open(QIODevice::WriteOnly);

    const QStringList report = finished(reader);
    ASSERT_FALSE(report.isEmpty());
    for (const QString &line : report.mid(0, report.size() - 1))
        ADD_FAILURE() << line.toStdString();
    const QStringList counts = report.last().split(u' ');
    ASSERT_EQ(counts.size(), 6) << report.last().toStdString();
    EXPECT_GT(counts[1].toLongLong(), 1) << "scans";
    EXPECT_EQ(counts[5].toLongLong(), 0) << "broken rows";
    for (qint64 n = 1; n <= 200; ++n)
        expected[n] = 1;
    EXPECT_EQ(recordsByNumber(), expected);
}

} // namespace
