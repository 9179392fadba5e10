// Backing up a system into its history against copying the folder's files
// by hand ("ratio"; the target is at most 1.5): the system folder holds a
// free table of 100,000 rows with a memo column, its Data.mdb, its system
// file and a report. The backup copies each table under its lock into a
// hidden folder and renames that into place; the baseline copies every
// file of the folder into a new folder. Both write a new copy each round,
// removed outside the clock.
#include "bench/BenchTiming.h"
#include "platform/db/Connection.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "shell/history/HistoryBackup.h"
#include "store/TIM.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int rowCount = 100000;

const std::vector<dbf::Column> columns{
    {"RowID", 'I', 4},   {"姓名", 'C', 10}, {"部门", 'C', 20}, {"基本工资", 'N', 12, 2},
    {"入职", 'D', 8},    {"简历", 'M', 4},  {"备注", 'C', 30},
};

struct SystemFolder {
    QTemporaryDir root;
    QString system = root.filePath(QStringLiteral("工资"));
    QString history = root.filePath(QStringLiteral("History/工资"));
    QString plain = root.filePath(QStringLiteral("plain"));

    SystemFolder()
    {
        QDir().mkpath(system);
        QDir().mkpath(history);
        QDir().mkpath(plain);
        const QString table = QDir(system).filePath(QStringLiteral("职工.dbf"));
        dbf::Table::create(table, columns);
        dbf::TableAppender appender(table);
        for (int i = 0; i < rowCount; ++i)
            appender.add({qint64(i), QStringLiteral("职工%1").arg(i % 5000), QStringLiteral("第%1部门").arg(i % 37),
                          3000.0 + (i % 1000) / 4.0, QDate(2000, 1, 1).addDays(i % 7000),
                          QStringLiteral("第%1行的简历，").repeated(1 + i % 4).arg(i), QStringLiteral("备注%1").arg(i)});
        appender.write();
        db::createDatabase(QDir(system).filePath(QStringLiteral("Data.mdb")), QStringLiteral("bench"));
        TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), QDir(system).filePath(QStringLiteral("工资.dbs")),
                              {QStringLiteral("职工")}, {}, {QStringLiteral("月报")});
        QFile report(QDir(system).filePath(QStringLiteral("月报.rcf")));
        report.open(QIODevice::WriteOnly);
        report.write(QByteArray(20000, 'r'));
    }
};

void copyFolderFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

void BM_BackupAgainstCopyingFiles(benchmark::State &state)
{
    static SystemFolder folder;
    double backup = 0, plain = 0;
    int round = 0;
    for (auto _ : state) {
        const QString copy = QStringLiteral("copy-%1").arg(++round);
        backup += secondsOf([&] { HistoryBackup::BuildCopy(folder.system, folder.history, copy); });
        plain += secondsOf([&] { copyFolderFiles(folder.system, QDir(folder.plain).filePath(copy)); });
        state.PauseTiming();
        QDir(QDir(folder.history).filePath(copy)).removeRecursively();
        QDir(QDir(folder.plain).filePath(copy)).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["ratio"] = backup / plain;
    state.counters["backup_ms"] = backup * 1000 / double(state.iterations());
    state.counters["plain_ms"] = plain * 1000 / double(state.iterations());
}
BENCHMARK(BM_BackupAgainstCopyingFiles)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
