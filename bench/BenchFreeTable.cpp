// The free-table engine against the same data in native SQLite tables, timed
// in the same run; each counter "ratio" is the engine's time over SQLite's.
//   BM_CountWhere: select count(*) ... where on a number column of a
//     1,000,000-record, 10-column table (target: at most 2).
//   BM_BrowseOneMatchField: the browse statement of a table with one match
//     field, 100,000 records and a match table of 1,000 (target: at most 3).
//   BM_InsertSelect: 100,000 records through insert ... select (target: 3).
//   BM_ScanPeakMemory: peak resident memory of a process that runs the
//     count(*) scan at 1,000,000 records over one at 100,000 ("ratio",
//     target: at most 1.2); each scan runs in a process of its own.
// Both sides run the SQL the dialect's translator writes, and both read the
// rows of a query into values, as a provider hands them to the program.
#include "bench/BenchTiming.h"
#include "platform/db/Connection.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FoxFunctions.h"
#include "platform/dbf/FoxTranslator.h"
#include "platform/dbf/FreeTableValues.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int bigRecords = 1000000;
constexpr int tableRecords = 100000;
constexpr int matchRecords = 1000;

const char *const columnsSql =
    "(编号 integer, 姓名 Char(10), 部门 Char(4) null, 金额 Numeric(14,2), 比率 Numeric(8,4), 入职 Date, "
    "在职 logical, 地址 Char(20), 数量 Numeric(6), 级别 Char(2))";

std::vector<db::Value> recordValues(int record)
{
    const int department = record % (matchRecords + 100); // some codes have no match
    return {qint64(record),
            QStringLiteral("名%1").arg(record % 5000),
            record % 7 == 0 ? db::Value() : db::Value(QStringLiteral("%1").arg(department, 4, 10, QChar(u'0'))),
            double((record * 7919) % 100000) / 100.0,
            double(record % 10000) / 10000.0,
            QDate(2000, 1, 1).addDays(record % 9000),
            record % 3 != 0,
            QStringLiteral("地址%1号").arg(record % 777),
            double(record % 1000),
            QStringLiteral("L%1").arg(record % 9)};
}

struct Native {
    sqlite3 *database = nullptr;
    Native()
    {
        sqlite3_open(":memory:", &database);
        dbf::registerFoxFunctions(database);
    }
    ~Native() { sqlite3_close(database); }
    void run(const QString &sql) const { sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
};

// The free tables and their native copies, declared as the engine declares them.
struct BenchData {
    QTemporaryDir folder;
    Native native;

    BenchData()
    {
        const QString nativeColumns =
            "(编号 INTEGER, 姓名 TEXT COLLATE GBK, 部门 TEXT COLLATE GBK, 金额 REAL, 比率 REAL, 入职 TEXT, 在职 INTEGER, "
            "地址 TEXT COLLATE GBK, 数量 REAL, 级别 TEXT COLLATE GBK)";
        db::Connection engine(connectionString());
        native.run("BEGIN");
        for (const auto &[name, records] : {std::pair{"大表", bigRecords}, std::pair{"中表", tableRecords}}) {
            engine.execute(QStringLiteral("create table %1 %2").arg(name, columnsSql));
            native.run(QStringLiteral("CREATE TABLE %1 %2").arg(name, nativeColumns));
            fill(name, records, [](int record) { return recordValues(record); });
        }
        engine.execute("create table 部门表 (编号 Char(4), 名称 Char(20))");
        native.run("CREATE TABLE 部门表 (编号 TEXT COLLATE GBK, 名称 TEXT COLLATE GBK)");
        fill("部门表", matchRecords, [](int record) {
            return std::vector<db::Value>{QStringLiteral("%1").arg(record, 4, 10, QChar(u'0')),
                                          QStringLiteral("部门%1").arg(record)};
        });
        native.run("COMMIT");
    }

    QString connectionString() const { return "Provider=VFPOLEDB.1;Data Source=" + folder.path(); }

    template <typename Values>
    void fill(const QString &name, int records, Values &&values)
    {
        dbf::Table table(QDir(folder.path()).filePath(name + ".dbf"), dbf::Table::Access::ReadWrite);
        sqlite3_stmt *insert = nullptr;
        const std::vector<db::Value> first = values(0);
        QString marks = QStringLiteral("?");
        for (size_t i = 1; i < first.size(); ++i)
            marks += QStringLiteral(", ?");
        sqlite3_prepare_v2(native.database, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks).toUtf8(), -1,
                           &insert, nullptr);
        for (int record = 0; record < records; ++record) {
            const std::vector<db::Value> row = values(record);
            table.append(row);
            for (size_t i = 0; i < row.size(); ++i)
                dbf::bindValue(insert, int(i) + 1, row[i]);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
};

BenchData &data()
{
    static BenchData shared;
    return shared;
}

// The rows of the translated statement on the native tables, read as values.
size_t nativeRows(const Native &native, const QString &statement)
{
    const dbf::QueryPlan plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(statement));
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(native.database, plan.sql.toUtf8().constData(), -1, &select, nullptr);
    std::vector<std::vector<db::Value>> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::vector<db::Value> row;
        for (int i = 0; i < sqlite3_column_count(select); ++i)
            row.push_back(dbf::engineValue(sqlite3_column_value(select, i)));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    return rows.size();
}

void compareQueries(benchmark::State &state, const QString &statement)
{
    BenchData &bench = data();
    const db::Connection engine(bench.connectionString());
    double engineSeconds = 0, nativeSeconds = 0;
    for (auto _ : state) {
        size_t counts[2] = {};
        engineSeconds += secondsOf([&] { counts[0] = engine.query(statement).rows.size(); });
        nativeSeconds += secondsOf([&] { counts[1] = nativeRows(bench.native, statement); });
        if (counts[0] != counts[1] || counts[0] == 0)
            state.SkipWithError("the engines disagree");
    }
    state.counters["ratio"] = engineSeconds / nativeSeconds;
    state.counters["engine_ms"] = engineSeconds * 1000 / double(state.iterations());
}

void BM_CountWhere(benchmark::State &state)
{
    compareQueries(state, "select count(*) from 大表 where 金额 > 500");
}
BENCHMARK(BM_CountWhere)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BrowseOneMatchField(benchmark::State &state)
{
    compareQueries(state, "Select a.*,b.名称 From 中表 As a,部门表 as b Where (a.部门=b.编号)  union "
                          "Select a.*,'' as 名称 From 中表 As a,部门表 as b Where (a.部门 is null)");
}
BENCHMARK(BM_BrowseOneMatchField)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertSelect(benchmark::State &state)
{
    BenchData &bench = data();
    const db::Connection engine(bench.connectionString());
    const QString statement = "insert into 目标 select * from 中表";
    const QString nativeSql = std::get<dbf::ChangePlan>(dbf::planFoxStatement(statement)).sql;
    double engineSeconds = 0, nativeSeconds = 0;
    // Each iteration starts from an empty target and leaves none behind, so
    // that repetitions in one run measure the same work.
    for (auto _ : state) {
        bench.native.run("CREATE TABLE 目标 AS SELECT * FROM 中表 WHERE 0");
        engine.execute(QStringLiteral("create table 目标 %1").arg(columnsSql));
        int inserted = 0;
        engineSeconds += secondsOf([&] { inserted = engine.execute(statement); });
        nativeSeconds += secondsOf([&] { bench.native.run(nativeSql); });
        if (inserted != tableRecords || sqlite3_changes(bench.native.database) != tableRecords)
            state.SkipWithError("the engines disagree");
        engine.execute("drop table 目标");
        bench.native.run("DROP TABLE 目标");
    }
    state.counters["ratio"] = engineSeconds / nativeSeconds;
    state.counters["engine_ms"] = engineSeconds * 1000 / double(state.iterations());
}
// Ten iterations: on a busy machine a single stalled statement weighs less.
BENCHMARK(BM_InsertSelect)->Unit(benchmark::kMillisecond)->Iterations(10);

// A process that runs one scan and prints its peak resident memory in KiB.
int countChild(const char *folder, const char *table)
{
    const db::Connection engine(QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + QString::fromUtf8(folder));
    const auto result = engine.query(QStringLiteral("select count(*) from %1 where 金额 > 500").arg(QString::fromUtf8(table)));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %lld\n", usage.ru_maxrss, result.rows.at(0).at(0).toLongLong());
    return 0;
}

long childPeak(const QString &folder, const QString &table)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0)
        return -1;
    const QByteArray command = QByteArray(self) + " --count-child '" + folder.toUtf8() + "' '" + table.toUtf8() + "'";
    FILE *child = popen(command.constData(), "r");
    long peak = -1;
    long long count = 0;
    if (!child || std::fscanf(child, "%ld %lld", &peak, &count) != 2)
        peak = -1;
    if (child)
        pclose(child);
    return peak;
}

void BM_ScanPeakMemory(benchmark::State &state)
{
    BenchData &bench = data();
    long big = 0, small = 0;
    for (auto _ : state) {
        big = childPeak(bench.folder.path(), "大表");
        small = childPeak(bench.folder.path(), "中表");
    }
    if (big <= 0 || small <= 0)
        state.SkipWithError("a scan process failed");
    state.counters["ratio"] = double(big) / double(small);
    state.counters["peak_1m_kib"] = double(big);
    state.counters["peak_100k_kib"] = double(small);
}
BENCHMARK(BM_ScanPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--count-child") == 0)
        return countChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
