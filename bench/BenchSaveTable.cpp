// Saving 1,000 changed rows of the shown data table through the main
// window's save command, timed against the same 1,000 updates run as bare
// statements on the table's connection, in the same run. Two tables: one
// written by the store's batch (no match column), one by the updatable
// query's own statements (a match column). The "ratio" counter is the
// save's time over the bare statements'.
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

constexpr int rowCount = 1000;

// A system with the table 明细 of rowCount rows, opened in the main window.
struct SavingScene {
    explicit SavingScene(bool matched)
    {
        const int table = system.createTable(QStringLiteral("明细"), {{QStringLiteral("编号"), 0, 4},
                                                                     {QStringLiteral("名称"), 0, 20},
                                                                     {QStringLiteral("数量"), 5}});
        if (matched) {
            const int codes = system.createTable(QStringLiteral("代码"), {{QStringLiteral("代号"), 0, 4},
                                                                         {QStringLiteral("说明"), 0, 20}});
            const TIM im;
            const auto number = [&](int owner, const QString &name) {
                return im.GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, owner, name);
            };
            system.addMatch(table, number(table, QStringLiteral("编号")), codes, number(codes, QStringLiteral("说明")),
                            number(codes, QStringLiteral("代号")));
            // The browse statement joins every row with the match table's rows.
            system.appendRow(QStringLiteral("代码"), {{QStringLiteral("代号"), QStringLiteral("01")}});
        }
        for (int i = 0; i < rowCount; ++i)
            keys.push_back(system.appendRow(QStringLiteral("明细"), {{QStringLiteral("名称"), QStringLiteral("行%1").arg(i)},
                                                                  {QStringLiteral("数量"), qint64(0)}}));
        main = std::make_unique<MainWindowFixture>(system.programFolder());
        db::Connection(Unit_Initialize::SysConnStr).execute(QStringLiteral("update SystemPara set AutoSaveTable = True"));
        if (!main->window().OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()))
            throw std::runtime_error("the system does not open");
        const QList<QTreeWidgetItem *> nodes = main->window().Directory_TreeView->findItems(
            QStringLiteral("明细"), Qt::MatchExactly | Qt::MatchRecursive);
        if (nodes.size() != 1)
            throw std::runtime_error("no table node");
        main->window().Directory_TreeView->setCurrentItem(nodes.front());
        if (main->window().GridQuery->SqlPost() != matched)
            throw std::runtime_error("the table is not shown as expected");
    }

    // Every row's quantity changed in the grid, as typed.
    void changeEveryRow(qint64 quantity)
    {
        TADOXQuery &grid = *main->window().GridQuery;
        for (grid.first(); !grid.eof(); grid.next())
            grid.fieldByName(QStringLiteral("数量")).setAsInteger(quantity);
        grid.checkBrowseMode();
        main->window().Main_DBGrid->SetModified(true);
    }

    // Whether every stored row holds the quantity.
    bool stored(qint64 quantity) const
    {
        const db::ResultSet rows = db::Connection(system.dbfConnectionString())
                                       .query(QStringLiteral("select count(*) from `明细` where `数量` = ?"), {quantity});
        return rows.rows.front().front().toInt() == rowCount;
    }

    void updateBare(qint64 quantity) const
    {
        const db::Connection table(system.dbfConnectionString());
        for (const qint32 key : keys)
            table.execute(QStringLiteral("update `明细` set `数量` = ? where `RowID` = ?"), {quantity, key});
    }

    SystemFixture system{QStringLiteral("账目"), MainWindowFixture::deliveredManagerDatabase()};
    std::vector<qint32> keys;
    std::unique_ptr<MainWindowFixture> main;
};

void compare(benchmark::State &state, bool matched)
{
    SavingScene scene(matched);
    double saveSeconds = 0, bareSeconds = 0;
    qint64 quantity = 0;
    for (auto _ : state) {
        scene.changeEveryRow(++quantity);
        saveSeconds += secondsOf([&] {
            if (!scene.main->window().SaveTableClick())
                throw std::runtime_error("the save failed");
        });
        if (!scene.stored(quantity))
            throw std::runtime_error("the save did not write every row");
        bareSeconds += secondsOf([&] { scene.updateBare(++quantity); });
    }
    state.counters["ratio"] = saveSeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}

void BM_SaveThroughTheStoresBatch(benchmark::State &state) { compare(state, false); }
BENCHMARK(BM_SaveThroughTheStoresBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveThroughTheQuerysStatements(benchmark::State &state) { compare(state, true); }
BENCHMARK(BM_SaveThroughTheQuerysStatements)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
