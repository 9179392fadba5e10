// A scan of 1,000,000 free-table records counting those whose N(14,2)
// column exceeds a limit, through the cursor's decoding of that column,
// timed in the same run against two baselines: a plain loop over a
// std::vector of the same numbers ("ratio") and SQLite's own
// "select count(*) ... where" over an in-memory table of them
// ("sqlite_ratio"; the free-table engine built on this cursor aims at 2).
#include "bench/BenchTiming.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <vector>

namespace {

// Stores the same amounts in a free table on disk, in a vector and in an in-memory SQLite table,
// then counts the rows above the limit in each. The data is built once, when the benchmark first
// asks for it, and the counting functions only read it. Each iteration compares the three counts,
// so a decoding mistake shows up as an error instead of as a time.
constexpr int recordCount = 1000000;
constexpr double limit = 500.0;

// Gives amounts from 0.00 to 999.99 in a scattered order: record 1 gives 79.19, record 13 gives
// 102947 % 100000 = 2947, so 29.47. The product needs the 64-bit parameter, as the last record
// reaches about 7.9 billion. Two decimals match the column's scale.
double amountOf(qint64 record) { return double((record * 7919) % 100000) / 100.0; }

struct ScanData {
    QTemporaryDir folder;
    // Initialized from folder, which must therefore stay declared above it.
    QString table = folder.filePath(QStringLiteral("scan.dbf"));
    std::vector<double> amounts;
    sqlite3 *database = nullptr;

    ScanData()
    {
        dbf::Table::create(table, {{QStringLiteral("amount"), 'N', 14, 2}, {QStringLiteral("name"), 'C', 10}});
        dbf::Table writer(table, dbf::Table::Access::ReadWrite);
        sqlite3_open(":memory:", &database);
        // The open transaction spans all the inserts up to the commit below; without it each
        // insert would be a transaction of its own.
        sqlite3_exec(database, "create table scan(amount real, name text); begin", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(database, "insert into scan values (?, ?)", -1, &insert, nullptr);
        for (int record = 0; record < recordCount; ++record) {
            const QString name = QStringLiteral("名%1").arg(record % 1000);
            amounts.push_back(amountOf(record));
            writer.append({amounts.back(), name});
            const QByteArray utf8 = name.toUtf8();
            sqlite3_bind_double(insert, 1, amounts.back());
            sqlite3_bind_text(insert, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A stepped statement takes new bindings only after a reset.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(database, "commit", nullptr, nullptr, nullptr);
    }
    ~ScanData() { sqlite3_close(database); }
};

const ScanData &data()
{
    static const ScanData shared;
    return shared;
}

qint64 cursorCount(const QString &table)
{
    const dbf::Table opened(table);
    dbf::Cursor cursor(opened);
    qint64 count = 0;
    // The cursor starts before the first record, so next() comes before any value is read.
    while (cursor.next())
        count += cursor.value(0).toDouble() > limit ? 1 : 0;
    return count;
}

qint64 vectorCount(const std::vector<double> &amounts)
{
    qint64 count = 0;
    for (const double amount : amounts)
        count += amount > limit ? 1 : 0;
    return count;
}

qint64 sqliteCount(sqlite3 *database)
{
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(database, "select count(*) from scan where amount > ?", -1, &select, nullptr);
    sqlite3_bind_double(select, 1, limit);
    // A count(*) without grouping yields exactly one row, so a single step is enough.
    sqlite3_step(select);
    const qint64 count = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    return count;
}

void BM_CountWhereNumberAbove(benchmark::State &state)
{
    const ScanData &scan = data();
    double cursor = 0, vector = 0, sqlite = 0;
    for (auto _ : state) {
        qint64 counts[3] = {};
        cursor += secondsOf([&] { counts[0] = cursorCount(scan.table); });
        vector += secondsOf([&] { counts[1] = vectorCount(scan.amounts); });
        sqlite += secondsOf([&] { counts[2] = sqliteCount(scan.database); });
        if (counts[0] != counts[1] || counts[0] != counts[2])
            state.SkipWithError("the scans disagree");
        benchmark::DoNotOptimize(counts);
    }
    state.counters["ratio"] = cursor / vector;
    state.counters["sqlite_ratio"] = cursor / sqlite;
    state.counters["cursor_ms"] = cursor * 1000 / double(state.iterations());
}
BENCHMARK(BM_CountWhereNumberAbove)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
