// Showing a data table of 100,000 rows: selecting its node in the main
// window's tree until the grid has painted (offscreen), timed against
// running the same browse statement into a data set without the window, in
// the same run. Two tables: a plain one, and one with a match column (a
// joined browse statement). Both have footer sums. The "ratio" counter is
// the selection's time over the bare statement's; the target is at most 2.
#include "bench/BenchTiming.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "TnGrid/DBGridPro.h"
#include "TnGrid/TnTreeView.h"
#include "platform/db/Connection.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>


#include <stdexcept>

namespace {

// Builds a test system with a filled table, opens it in a visible main window, then times two ways
// of getting the same rows. compare makes one ShowingScene per run; each pass selects the table's
// node, moves the selection away, and runs the browse statement in a query of its own. runBare
// takes its connection strings and IM from Unit_Initialize, not from the scene. A wrong row count
// on either side throws, so a partial load gives no ratio.
constexpr int rowCount = 100000;
const QString tableName = QStringLiteral("明细");

struct ShowingScene {
    explicit ShowingScene(bool matched)
    {
        const int table = system.createTable(tableName, {{QStringLiteral("编号"), 0, 4},
                                                         {QStringLiteral("名称"), 0, 20},
                                                         {QStringLiteral("数量"), 5},
                                                         {QStringLiteral("金额"), 8, 10, 2}});
        system.connection().execute(QStringLiteral("update [TableName] set [AutoCalcSum] = True where [TableNumber] = ?"),
                                    {table});
        const db::Connection folder(system.dbfConnectionString());
        if (matched) {
            const int codes = system.createTable(QStringLiteral("代码"), {{QStringLiteral("代号"), 0, 4},
                                                                         {QStringLiteral("说明"), 0, 20}});
            const TIM im;
            const auto number = [&](int owner, const QString &name) {
                return im.GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, owner, name);
            };
            system.setFieldInput(table, number(table, QStringLiteral("编号")),
                                 {{QStringLiteral("IsMatch"), true},
                                  {QStringLiteral("MatchTID"), codes},
                                  {QStringLiteral("MatchFID"), number(codes, QStringLiteral("说明"))},
                                  {QStringLiteral("MatchRFID"), number(codes, QStringLiteral("代号"))},
                                  {QStringLiteral("ReplaceF"), 0}});
            // Codes C0 to C9 are stored once each, so a detail row finds one partner: row 57
            // carries C7 and joins 说明7. A repeated code would multiply the joined rows and fail
            // the record counts below.
            for (int code = 0; code < 10; ++code)
                folder.execute(QStringLiteral("insert into `代码` (`代号`, `说明`, `RowID`) values (?, ?, ?)"),
                               {QStringLiteral("C%1").arg(code), QStringLiteral("说明%1").arg(code), qint64(code + 1)});
        }
        // For i = 12345 the row is C5, 行12345, 45, 123.45 with RowID 12346.
        for (int i = 0; i < rowCount; ++i)
            folder.execute(QStringLiteral("insert into `明细` (`编号`, `名称`, `数量`, `金额`, `RowID`) values (?, ?, ?, ?, ?)"),
                           {QStringLiteral("C%1").arg(i % 10), QStringLiteral("行%1").arg(i), qint64(i % 100),
                            i / 100.0, qint64(i + 1)});
        main = std::make_unique<MainWindowFixture>(system.programFolder());
        // A hidden widget ignores repaint(), so without this showTable would time no painting.
        main->window().show();
        if (!main->window().OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()))
            throw std::runtime_error("the system does not open");
        const QList<QTreeWidgetItem *> nodes =
            main->window().Directory_TreeView->findItems(tableName, Qt::MatchExactly | Qt::MatchRecursive);
        if (nodes.size() != 1)
            throw std::runtime_error("no table node");
        tableNode = nodes.front();
        systemNode = tableNode->parent()->parent();
    }

    void showTable()
    {
        TForm_Tablinum &window = main->window();
        window.Directory_TreeView->setCurrentItem(tableNode);
        // repaint() paints before it returns; update() would only queue the work and leave it
        // outside the timed span.
        window.Main_DBGrid->viewport()->repaint();
        if (window.GridQuery->recordCount() != rowCount)
            throw std::runtime_error("the table is not shown whole");
    }
    // Selecting the node that is already current changes nothing in the tree, so the selection
    // must go elsewhere before showTable can load the table again.
    void leaveTable() { main->window().Directory_TreeView->setCurrentItem(systemNode); }

    void runBare() const
    {
        using namespace Unit_Initialize;
        // A new query on each call, so building the statement, opening it and freeing the rows all
        // count towards the baseline.
        TADOXQuery query(DbfConnStr);
        query.SetSQL({IM->BuildTableQuerySql(DataConnStr, tableName, false, QString())});
        query.open();
        if (query.recordCount() != rowCount)
            throw std::runtime_error("the statement lost rows");
    }

    // Declared before main and so destroyed after it: the window goes before the system it was
    // opened on.
    SystemFixture system{QStringLiteral("账目"), MainWindowFixture::deliveredManagerDatabase()};
    std::unique_ptr<MainWindowFixture> main;
    QTreeWidgetItem *tableNode = nullptr;
    QTreeWidgetItem *systemNode = nullptr;
};

void compare(benchmark::State &state, bool matched)
{
    ShowingScene scene(matched);
    double showSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        showSeconds += secondsOf([&] { scene.showTable(); });
        // Pausing affects only the library's own clock; the ratio rests on the two secondsOf sums,
        // which leave this step out anyway.
        state.PauseTiming();
        scene.leaveTable();
        state.ResumeTiming();
        bareSeconds += secondsOf([&] { scene.runBare(); });
    }
    // Both counters use totals: 1.5 s of showing against 1.0 s bare over 5 passes gives a ratio of
    // 1.5 and a baseline_ms of 200.
    state.counters["ratio"] = showSeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}

void BM_ShowPlainTable(benchmark::State &state) { compare(state, false); }
// A fixed count keeps the library from calling the function repeatedly to find one, which would
// rebuild the scene each time.
BENCHMARK(BM_ShowPlainTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShowTableWithMatchColumn(benchmark::State &state) { compare(state, true); }
BENCHMARK(BM_ShowTableWithMatchColumn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
