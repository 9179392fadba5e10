// Importing a free table of 100,000 rows into a system against doing its
// work by hand ("ratio"; the target is at most 2): the import checks the
// table, writes its metadata rows, copies its file, adds the RowID column
// and writes a fresh registered key into every row; the baseline copies the
// file, adds the column through the engine and writes random keys straight
// into the records under one lock. Each round works on a new copy; what it
// made is removed outside the clock.
#include "bench/BenchTiming.h"
#include "tests/support/SystemFixture.h"

#include "platform/db/Connection.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "platform/dbf/TableFileTransfer.h"
#include "store/ImportSources.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/TableImport.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int rowCount = 100000;
const QString table = QStringLiteral("职工");

const std::vector<dbf::Column> columns{
    {"姓名", 'C', 10},     {"部门", 'C', 20}, {"基本工资", 'N', 12, 2},
    {"入职", 'D', 8},      {"简历", 'M', 4},  {"备注", 'C', 30},
};

struct Scene {
    SystemFixture system;
    QTemporaryDir source;
    QTemporaryDir plain;

    Scene()
    {
        const QString file = QDir(source.path()).filePath(table + QStringLiteral(".dbf"));
        dbf::Table::create(file, columns);
        dbf::TableAppender appender(file);
        for (int i = 0; i < rowCount; ++i)
            appender.add({QStringLiteral("职工%1").arg(i % 5000), QStringLiteral("第%1部门").arg(i % 37),
                          3000.0 + (i % 1000) / 4.0, QDate(2000, 1, 1).addDays(i % 7000),
                          QStringLiteral("第%1行的简历，").repeated(1 + i % 4).arg(i), QStringLiteral("备注%1").arg(i)});
        appender.write();
        system.makeCurrent();
    }
};

void importTable(Scene &scene)
{
    using namespace SystemImport;
    const Source source = MakeSource(FileType::FoxProFolder, scene.source.path(), {});
    CheckImport(source, table, scene.system.connectionString(), scene.system.dbfConnectionString(),
                MetadataFixture::systemNumber);
    AddTableNames(scene.system.connectionString(), MetadataFixture::systemNumber, {table});
    ImportTable(source, table, scene.system.connectionString(), scene.system.dbfConnectionString(),
                MetadataFixture::systemNumber);
}

void byHand(Scene &scene)
{
    const QString from = QDir(scene.source.path()).filePath(table + QStringLiteral(".dbf"));
    const QString to = QDir(scene.plain.path()).filePath(table + QStringLiteral(".dbf"));
    dbf::copyTableWithoutIndex(from, to);
    db::Connection(TIM().BuildVfpConnectionString(scene.plain.path()))
        .execute(QStringLiteral("alter table `%1` add column `RowID` Integer null").arg(table));
    dbf::Table file(to, dbf::Table::Access::ReadWrite);
    file.lock(dbf::LockMode::Exclusive);
    const int column = file.columnIndex(QStringLiteral("RowID"));
    for (qint64 record = 1; record <= file.recordCount(); ++record)
        file.update(record, {column}, {db::Value(RowKeys::RandomRowID())});
}

void clear(Scene &scene)
{
    const db::Connection store(scene.system.connectionString());
    for (const char *rows : {"TableInput", "TableField", "TableName"})
        store.execute(QStringLiteral("delete from [%1]").arg(QLatin1String(rows)));
    scene.system.dbfConnection().execute(QStringLiteral("drop table `%1`").arg(table));
    db::Connection(TIM().BuildVfpConnectionString(scene.plain.path()))
        .execute(QStringLiteral("drop table `%1`").arg(table));
    RowKeys::BuildRowIDRegistry();
}

void BM_ImportAgainstDoingItByHand(benchmark::State &state)
{
    static Scene scene;
    importTable(scene);
    byHand(scene);
    clear(scene);
    double imported = 0, plain = 0;
    for (auto _ : state) {
        imported += secondsOf([&] { importTable(scene); });
        plain += secondsOf([&] { byHand(scene); });
        state.PauseTiming();
        clear(scene);
        state.ResumeTiming();
    }
    state.counters["ratio"] = imported / plain;
    state.counters["import_ms"] = imported * 1000 / double(state.iterations());
    state.counters["plain_ms"] = plain * 1000 / double(state.iterations());
}
BENCHMARK(BM_ImportAgainstDoingItByHand)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
