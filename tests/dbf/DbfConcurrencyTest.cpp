// Several connections of one process on one table: what a reader sees of
// another's appends, and whole records under concurrent writers and scans.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"

#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

using dbf::Column;

namespace {

const std::vector<Column> columns = {
    {QStringLiteral("n"), 'I', 4}, {QStringLiteral("c"), 'C', 10}, {QStringLiteral("m"), 'M', 4}};

dbftest::Row rowFor(qint64 number)
{
    return {number, QString::number(number), QString(int(number % 200), u'x') + QString::number(number)};
}

TEST(DbfConcurrencyTest, AReaderSeesAppendsOfAnotherConnectionAfterRefresh)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("t.dbf"));
    dbf::Table::create(file, columns);
    dbf::Table reader(file);
    dbf::Table writer(file, dbf::Table::Access::ReadWrite);
    writer.append(rowFor(1));

    dbf::Cursor before(reader);
    EXPECT_EQ(reader.recordCount(), 0);
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 1);
    writer.append(rowFor(2));
    reader.refresh();
    dbf::Cursor after(reader);
    EXPECT_FALSE(before.next());
    ASSERT_TRUE(after.next());
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(2), rowFor(2)[2]);
    EXPECT_FALSE(after.next());
}

// Two writers append while three readers scan again and again: every
// record a reader sees is whole (its three values belong together), and
// in the end every appended record is there once.
TEST(DbfConcurrencyTest, ConcurrentWritersAndScansSeeWholeRecords)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("t.dbf"));
    dbf::Table::create(file, columns);
    constexpr int perWriter = 400;
    std::atomic<int> writersLeft{2};
    std::atomic<int> brokenRecords{0};
    std::atomic<int> failures{0};

    const auto write = [&](int first) {
        try {
            dbf::Table writer(file, dbf::Table::Access::ReadWrite);
            for (int i = 0; i < perWriter; ++i)
                writer.append(rowFor(first + i));
        } catch (const db::Error &) {
            ++failures;
        }
        --writersLeft;
    };
    const auto scan = [&] {
        try {
            dbf::Table reader(file);
            do {
                reader.refresh();
                dbf::Cursor cursor(reader);
                while (cursor.next()) {
                    const qint64 number = cursor.value(0).toLongLong();
                    if (dbftest::Row{cursor.value(0), cursor.value(1), cursor.value(2)} != rowFor(number))
                        ++brokenRecords;
                }
            } while (writersLeft > 0);
        } catch (const db::Error &) {
            ++failures;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(write, 1);
    threads.emplace_back(write, 100001);
    for (int i = 0; i < 3; ++i)
        threads.emplace_back(scan);
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(brokenRecords, 0);
    const std::vector<dbftest::Row> rows = dbftest::readAll(file);
    ASSERT_EQ(rows.size(), size_t(2 * perWriter));
    std::set<qint64> numbers;
    for (const dbftest::Row &row : rows)
        numbers.insert(row[0].toLongLong());
    EXPECT_EQ(numbers.size(), size_t(2 * perWriter));
}

} // namespace
