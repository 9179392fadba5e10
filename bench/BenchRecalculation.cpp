// Recalculation and summaries over large tables, each against its bare
// loop or statement measured in the same run (thread processor time).
//   BM_TableRecalculation: 数据计算's loop over 100,000 rows with three
//     formulas (one under a condition) against compiling them once,
//     evaluating them and writing the results into the same data set by
//     hand ("ratio", target: at most 1.5).
//   BM_FieldTableRecalculation/N: a table with a field table of N rows (ten
//     per main row) and a sub-field formula, against reading the field table
//     whole, evaluating per row, writing into the same data set and writing
//     its batch back, both writing every row ("ratio", target: at most 3);
//     the "ms" counters of
//     N = 100,000 and 200,000 show the growth (target: within 2.2x).
//   BM_SummaryRecalculation: 数据汇总 of a 100,000-row table grouped by a
//     match table's field, against running the same statements into a table
//     directly ("ratio", target: at most 1.2); "first_ratio" is against the
//     joined statement alone, without the statement for the rows whose
//     match field is empty.
#include "bench/BenchTiming.h"
#include "tests/support/SystemFixture.h"

#include "formula/CollectSql.h"
#include "formula/CompiledFormula.h"
#include "formula/Recalculation.h"
#include "formula/TDMF.h"
#include "platform/db/Connection.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/db/Query.h"
#include "platform/dbf/DbfTable.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace {

constexpr int tableRows = 100000;

Unit_DM::TablesExpressionList formula(const QString &target, const QString &expression, const QString &condition = {})
{
    return {target, QStringLiteral("表"), expression, condition, expression, condition, QStringLiteral("0")};
}

void writeText(db::DataSet &rows, const QString &, const QString &text, const QString &field)
{
    rows.fieldByName(field).setValue(text);
}

// What the recalculation does, written out by hand: compiled once, each
// formula evaluated on every row and its result written.
void bareLoop(db::DataSet &rows, const Unit_DM::TablesExpression &list, db::DataSet *fieldRows)
{
    std::vector<formulas::CompiledFormula> compiled;
    for (const Unit_DM::TablesExpressionList &entry : list)
        compiled.emplace_back(&rows, entry);
    db::DataSet &target = fieldRows ? *fieldRows : rows;
    for (target.first(); !target.eof(); target.next())
        for (const formulas::CompiledFormula &entry : compiled)
            if (const std::optional<QString> result = entry.result(rows, fieldRows))
                writeText(target, {}, *result,
                          fieldRows ? recalculation::SplitSubFieldTarget(entry.target()).subField
                                    : TDMF::StripBraces(entry.target()));
}

db::MemoryDataSet &tableRowsOf()
{
    static db::MemoryDataSet rows({{QStringLiteral("RowID"), db::FieldKind::Integer},
                                   {QStringLiteral("单价"), db::FieldKind::Float},
                                   {QStringLiteral("数量"), db::FieldKind::Integer},
                                   {QStringLiteral("金额"), db::FieldKind::Float},
                                   {QStringLiteral("税"), db::FieldKind::Float},
                                   {QStringLiteral("合计"), db::FieldKind::Float}});
    static const bool filled = [] {
        rows.createDataSet();
        rows.disableControls();
        for (int i = 0; i < tableRows; ++i) {
            rows.append();
            rows.field(0).setValue(qint64(i + 1));
            rows.field(1).setValue(1.25 + i % 97);
            rows.field(2).setValue(qint64(i % 13));
            rows.post();
        }
        rows.enableControls();
        return true;
    }();
    (void)filled;
    return rows;
}

void BM_TableRecalculation(benchmark::State &state)
{
    Unit_Initialize::CurTableName = QStringLiteral("表");
    db::MemoryDataSet &rows = tableRowsOf();
    const Unit_DM::TablesExpression list{formula(QStringLiteral("金额"), QStringLiteral("表.单价*表.数量")),
                                         formula(QStringLiteral("税"), QStringLiteral("roundex(表.金额*0.13,2)"),
                                                 QStringLiteral("表.数量>5")),
                                         formula(QStringLiteral("合计"), QStringLiteral("表.金额+表.税"))};
    recalculation::TableRun run{QStringLiteral("表"), {}, {}, writeText, [](int, int) {}, {}};
    double loopSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        loopSeconds += threadSecondsOf([&] { recalculation::RecalculateTable(rows, list, run); });
        bareSeconds += threadSecondsOf([&] { bareLoop(rows, list, nullptr); });
    }
    state.counters["ratio"] = loopSeconds / bareSeconds;
    state.counters["ms"] = loopSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_TableRecalculation)->Unit(benchmark::kMillisecond)->Iterations(3);

// A system whose table 表 has owners of a field table 明细表 of the size.
struct FieldTableScene {
    explicit FieldTableScene(int fieldRows)
    {
        const int table = system.createTable(QStringLiteral("表"), {{QStringLiteral("名称"), 0, 10},
                                                                   {QStringLiteral("明细"), 0, 10}});
        system.createMemoTable(table,
                               TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table,
                                                    QStringLiteral("明细")),
                               QStringLiteral("明细表"),
                               {{QStringLiteral("数量"), 8, 10, 2}, {QStringLiteral("金额"), 8, 12, 2}});
        system.makeCurrent(table);
        dbf::Table owners(QDir(system.folder()).filePath(QStringLiteral("表.dbf")), dbf::Table::Access::ReadWrite);
        for (int owner = 1; owner <= fieldRows / 10; ++owner)
            owners.append({qint64(owner), QStringLiteral("行%1").arg(owner), db::Value()});
        dbf::Table details(QDir(system.folder()).filePath(QStringLiteral("明细表.dbf")), dbf::Table::Access::ReadWrite);
        for (int row = 0; row < fieldRows; ++row)
            details.append({qint64(row / 10 + 1), qint64(row % 10 + 1), double(row % 17), db::Value()});
        run = {QStringLiteral("表"), system.dbfConnectionString(),
               recalculation::FieldTablesOf(system.connectionString(), SystemFixture::systemNumber, table),
               writeText, [](int, int) {}, [](int, int) {}};
    }

    SystemFixture system;
    recalculation::TableRun run;
    const Unit_DM::TablesExpression list{formula(QStringLiteral("明细@金额"), QStringLiteral("表.明细@数量*3+1"))};
};

void BM_FieldTableRecalculation(benchmark::State &state)
{
    FieldTableScene scene(int(state.range(0)));
    db::Query rows(scene.system.dbfConnectionString());
    rows.setSQL(QStringLiteral("select * from 表"));
    rows.setLockMode(db::LockMode::BatchOptimistic);
    rows.open();
    // Both sides write every row: a value that is already there is no change.
    const db::Connection folder(scene.system.dbfConnectionString());
    const auto clearAmounts = [&] { folder.execute(QStringLiteral("update 明细表 set 金额 = null")); };
    double loopSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        clearAmounts();
        loopSeconds += threadSecondsOf([&] { recalculation::RecalculateTable(rows, scene.list, scene.run); });
        clearAmounts();
        bareSeconds += threadSecondsOf([&] {
            db::Query details(scene.system.dbfConnectionString());
            details.setSQL(QStringLiteral("select * from 明细表 order by FieldRowID"));
            details.setLockMode(db::LockMode::BatchOptimistic);
            details.open();
            bareLoop(rows, scene.list, &details);
            details.updateBatch();
        });
    }
    state.counters["ratio"] = loopSeconds / bareSeconds;
    state.counters["ms"] = loopSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_FieldTableRecalculation)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SummaryRecalculation(benchmark::State &state)
{
    SystemFixture system;
    const int departments = system.createTable(QStringLiteral("部门"), {{QStringLiteral("编号"), 0, 4},
                                                                       {QStringLiteral("部门名称"), 0, 10}});
    const int pay = system.createTable(QStringLiteral("工资"), {{QStringLiteral("部门编号"), 0, 4},
                                                               {QStringLiteral("奖金"), 8, 10, 2}});
    const TIM im;
    const auto number = [&](int table, const QString &name) {
        return im.GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table, name);
    };
    system.setFieldInput(pay, number(pay, QStringLiteral("部门编号")),
                         {{QStringLiteral("IsMatch"), true},
                          {QStringLiteral("MatchTID"), departments},
                          {QStringLiteral("MatchFID"), number(departments, QStringLiteral("部门名称"))},
                          {QStringLiteral("MatchRFID"), number(departments, QStringLiteral("编号"))}});
    system.makeCurrent(pay);
    {
        dbf::Table codes(QDir(system.folder()).filePath(QStringLiteral("部门.dbf")), dbf::Table::Access::ReadWrite);
        for (int code = 0; code < 20; ++code)
            codes.append({qint64(code + 1), QStringLiteral("D%1").arg(code), QStringLiteral("部门%1").arg(code)});
        dbf::Table rows(QDir(system.folder()).filePath(QStringLiteral("工资.dbf")), dbf::Table::Access::ReadWrite);
        for (int row = 0; row < tableRows; ++row)
            rows.append({qint64(row + 1), row % 50 == 0 ? db::Value() : db::Value(QStringLiteral("D%1").arg(row % 20)),
                         double(row % 1000)});
    }
    collect::SummaryChoice choice;
    choice.groupFields = {QStringLiteral("部门名称")};
    choice.summedFields = {QStringLiteral("奖金")};
    choice.ownFields = {QStringLiteral("部门编号"), QStringLiteral("奖金")};
    choice.matchFields = {{QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("编号"), departments}};
    choice.matchTables = {QString::number(departments)};
    const QString names = collect::BuildCollectSql(system.connectionString(), QStringLiteral("工资"), {}, choice).toLower();
    const QString stored = im.FieldNamesToNumbersInSql(names, pay);
    const QStringList statements = collect::SplitStatements(names);
    const db::Connection folder(system.dbfConnectionString());
    double runSeconds = 0, bareSeconds = 0, firstSeconds = 0;
    for (auto _ : state) {
        runSeconds += threadSecondsOf([&] {
            collect::RunIntoSummaryTable(system.dbfConnectionString(), im.FieldNumbersToNamesWithMatches(stored, pay),
                                         QStringLiteral("汇总"));
        });
        bareSeconds += threadSecondsOf([&] {
            folder.execute(statements[0] + QStringLiteral(" into table 直接"));
            folder.execute(QStringLiteral("insert into 直接 ") + statements[1]);
        });
        firstSeconds += threadSecondsOf([&] { folder.execute(statements[0] + QStringLiteral(" into table 单句")); });
    }
    state.counters["ratio"] = runSeconds / bareSeconds;
    state.counters["first_ratio"] = runSeconds / firstSeconds;
    state.counters["ms"] = runSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_SummaryRecalculation)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
