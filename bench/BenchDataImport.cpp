// Appending all rows of a FoxPro table of 100,000 rows and 10 columns to a
// data table as the import wizard's 完成 does, against the bare path
// ("ratio"; the target is at most 2): the import reads the source once,
// stages it with a key drawn into the open system's registry for every row
// and runs its insert statement; the bare path copies the same source
// through the batch copier's free-table sink into a scratch table and runs
// one insert-from-select. Both are timed in the thread's processor time,
// which other work on a shared machine does not tilt; the target is
// emptied outside the clock.
#include "bench/BenchTiming.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "shell/exchange/Unit_DataInput.h"
#include "store/BatchMoveSink.h"
#include "store/ImportSource.h"
#include "store/ImportStaging.h"
#include "store/ImportStatements.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int rowCount = 100000;

const std::vector<dbf::Column> sourceColumns{
    {"姓名", 'C', 10}, {"部门", 'C', 20}, {"基本工资", 'N', 12, 2}, {"奖金", 'N', 10, 2}, {"工龄", 'I', 4},
    {"入职", 'D', 8},  {"在职", 'L', 1},  {"备注", 'C', 30},        {"编号", 'C', 8},     {"更新", 'T', 8},
};

struct Folders {
    QTemporaryDir outside;
    QTemporaryDir system;
    QString sourceConnection = TIM().BuildVfpConnectionString(outside.path());
    QString systemConnection = TIM().BuildVfpConnectionString(system.path());

    Folders()
    {
        const QString source = QDir(outside.path()).filePath(QStringLiteral("来源.dbf"));
        dbf::Table::create(source, sourceColumns);
        dbf::TableAppender appender(source);
        for (int i = 0; i < rowCount; ++i)
            appender.add({QStringLiteral("职工%1").arg(i % 5000), QStringLiteral("第%1部门").arg(i % 37),
                          3000.0 + (i % 1000) / 4.0, (i % 300) / 2.0, qint64(i % 40), QDate(2000, 1, 1).addDays(i % 7000),
                          i % 3 != 0, QStringLiteral("备注%1").arg(i), QStringLiteral("N%1").arg(i),
                          QDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(8, 0))});
        appender.write();
        std::vector<dbf::Column> target{{"RowID", 'I', 4}};
        target.insert(target.end(), sourceColumns.begin(), sourceColumns.end());
        dbf::Table::create(QDir(system.path()).filePath(QStringLiteral("工资.dbf")), target);
        Unit_Initialize::DbfConnStr = systemConnection;
        Unit_Initialize::CurTableNumber = 1;
    }

    std::unique_ptr<db::Table> openSource() const
    {
        auto table = std::make_unique<db::Table>(sourceConnection);
        table->setTableName(QStringLiteral("来源"));
        table->open();
        return table;
    }

    void emptyTarget() const
    {
        const db::Connection target(systemConnection);
        target.execute(QStringLiteral("delete from `工资`"));
        target.execute(QStringLiteral("pack `工资`"));
    }
};

void importAll(const Folders &folders)
{
    const std::unique_ptr<db::Table> source = folders.openSource();
    std::vector<ImportStatements::TargetColumn> columns;
    for (int i = 0; i < source->fieldCount(); ++i)
        columns.push_back({source->field(i).name(), source->field(i).kind(), i});
    ImportStaging staging(folders.systemConnection);
    staging.fill(*source, false, TForm_DataInput::NumberTempRows);
    const ImportStatements::Statement append =
        ImportStatements::appendStatement(QStringLiteral("工资"), staging.tableName(), columns, {});
    db::Connection(folders.systemConnection).execute(append.sql, append.values);
}

void barePath(const Folders &folders)
{
    const std::unique_ptr<db::Table> source = folders.openSource();
    std::vector<DestinationColumn> columns;
    QStringList names;
    for (int i = 0; i < source->fieldCount(); ++i) {
        const db::Field &field = source->field(i);
        columns.push_back({field.name(), ImportSource::stagingType(field.kind(), field.size(), false).trimmed(), true});
        names << db::quotedName(field.name());
    }
    {
        const std::unique_ptr<BatchMoveSink> sink =
            newFreeTable(folders.systemConnection, QStringLiteral("scratch"), columns, false);
        std::vector<db::Value> row(columns.size());
        for (int at = 0; at < source->recordCount(); ++at) {
            for (int i = 0; i < source->fieldCount(); ++i)
                row[size_t(i)] = source->valueAt(at, i);
            sink->add(row);
        }
        sink->finish();
    }
    const db::Connection target(folders.systemConnection);
    const QString list = names.join(QStringLiteral(", "));
    target.execute(QStringLiteral("insert into `工资` (%1) select %1 from `scratch`").arg(list));
    target.execute(QStringLiteral("drop table `scratch`"));
}

void BM_ImportAgainstBarePath(benchmark::State &state)
{
    static Folders folders;
    double import = 0, bare = 0;
    for (auto _ : state) {
        import += threadSecondsOf([] { importAll(folders); });
        state.PauseTiming();
        folders.emptyTarget();
        state.ResumeTiming();
        bare += threadSecondsOf([] { barePath(folders); });
        state.PauseTiming();
        folders.emptyTarget();
        state.ResumeTiming();
    }
    state.counters["ratio"] = import / bare;
    state.counters["import_ms"] = import * 1000 / double(state.iterations());
    state.counters["bare_ms"] = bare * 1000 / double(state.iterations());
}
BENCHMARK(BM_ImportAgainstBarePath)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
