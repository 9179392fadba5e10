// The field-table editor on big field tables, each timed against the bare
// work in the same run:
// - opening it on one owner row of a field table of 100,000 rows (1,000
//   owners of 100 rows each) against opening the same browse statement with
//   the same sort and owner filter into a bare data set (target: at most 2);
// - saving 1,000 changed rows of one owner against the same 1,000 updates
//   run as bare statements.
// The "ratio" counter is the editor's time over the bare work's.
#include "bench/BenchTiming.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "shell/fieldtables/Unit_EditFieldTable.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include <stdexcept>

namespace {

// Builds a working program around the editor: a system with an owner table and its field table,
// and a main window whose current row and field decide what the editor opens. Both benchmarks
// build their scene before the loop, outside the measurements, and take editors from openEditor.
// The opening benchmark sets that against openBare, the saving one against updates on a separate
// connection. Both openings check their row count and throw on a mismatch, so a time never stands
// for the wrong rows.
const QString details = QStringLiteral("订单明细");

// 订单 with `owners` rows whose field 明细 has the field table 订单明细
// (序号, 品名, 数量) of `perOwner` rows each, shown in the main window with
// 明细 current.
struct EditorScene {
    EditorScene(int owners, int perOwner)
    {
        const int table = system.createTable(QStringLiteral("订单"), {{QStringLiteral("明细"), 0, 20},
                                                                     {QStringLiteral("客户"), 0, 10}});
        const int field = TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table,
                                               QStringLiteral("明细"));
        system.createMemoTable(table, field, details,
                               {{QStringLiteral("序号"), 0, 6}, {QStringLiteral("品名"), 0, 20}, {QStringLiteral("数量"), 5}});
        const db::Connection folder(system.dbfConnectionString());
        // Runs on across the owners, so each detail row has its own MRowID: with 100 rows per
        // owner, the second owner starts at 101. With a single owner the keys are 1 to perOwner,
        // which the bare updates of the saving benchmark count on.
        qint64 key = 1;
        for (int owner = 1; owner <= owners; ++owner) {
            folder.execute(QStringLiteral("insert into `订单` (`明细`, `RowID`) values (?, ?)"),
                           {QStringLiteral("单%1").arg(owner), qint64(owner)});
            // The number is padded to six digits so that it sorts as text in numeric order.
            // Quantities repeat after 50 rows, so rows 3 and 53 tie and the second sort column has
            // to decide.
            for (int row = 0; row < perOwner; ++row, ++key)
                folder.execute(QStringLiteral("insert into `订单明细` (`FieldRowID`, `MRowID`, `序号`, `品名`, `数量`) "
                                              "values (?, ?, ?, ?, ?)"),
                               {qint64(owner), key, QStringLiteral("%1").arg(row, 6, 10, QLatin1Char('0')),
                                QStringLiteral("货%1").arg(row), qint64(row % 50)});
        }
        // The order's remembered sort of the details: by quantity, then number.
        for (const char *name : {"数量", "序号"})
            system.insert(QStringLiteral("MemoTableSort"),
                          {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                           QStringLiteral("MemoTableFieldNumber"), QStringLiteral("SortType")},
                          {SystemFixture::systemNumber, table, field,
                           TIM().GetMemoFieldNumber(system.connectionString(), SystemFixture::systemNumber, table, field,
                                                    QString::fromUtf8(name)),
                           QStringLiteral("ASC")});
        main = std::make_unique<MainWindowFixture>(system.programFolder());
        TForm_Tablinum &window = main->window();
        if (!window.OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()))
            throw std::runtime_error("the system does not open");
        const QList<QTreeWidgetItem *> nodes =
            window.Directory_TreeView->findItems(QStringLiteral("订单"), Qt::MatchExactly | Qt::MatchRecursive);
        if (nodes.size() != 1)
            throw std::runtime_error("no table node");
        window.Directory_TreeView->setCurrentItem(nodes.front());
        window.Main_DBGrid->SetSelectedIndex(0);
        // Picks a row in the middle, 500 of 1,000. With one owner the division gives 0, so the
        // saving benchmark moves to the first row itself.
        window.GridQuery->setRecNo(owners / 2);
    }

    std::unique_ptr<TForm_EditFieldTable> openEditor(int expectedRows)
    {
        auto editor = std::make_unique<TForm_EditFieldTable>(&main->window(), false);
        // The form is not shown here, so its activation is called by hand before the rows are
        // counted.
        editor->FormActivate();
        if (editor->FieldTable_ADOXQuery->recordCount() != expectedRows)
            throw std::runtime_error("the editor does not show the owner's rows");
        return editor;
    }

    void openBare(int expectedRows) const
    {
        using namespace Unit_Initialize;
        TADOXQuery query(DbfConnStr);
        query.SetSQL({IM->BuildMemoTableQuerySql(DataConnStr, details)});
        query.setLockMode(db::LockMode::BatchOptimistic);
        query.open();
        query.setSort(QStringLiteral("数量 ASC,序号 ASC"));
        // The owner comes from CurRowID, which is not set here: the window must already stand on
        // an owner with expectedRows details. The count below is taken with the filter on.
        query.setFilter(QStringLiteral("FieldRoWID=") + QString::number(CurRowID));
        query.setFiltered(true);
        if (query.recordCount() != expectedRows)
            throw std::runtime_error("the statement lost rows");
    }

    // Declared before main so that it is destroyed after it: the window works on this system's
    // files until it is gone.
    SystemFixture system{QStringLiteral("订货"), MainWindowFixture::deliveredManagerDatabase()};
    std::unique_ptr<MainWindowFixture> main;
};

void BM_OpenEditorOnHundredThousandRows(benchmark::State &state)
{
    EditorScene scene(1000, 100);
    double editorSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        // Declared outside the timed call so that destroying the form is not measured as part of
        // opening it. The reset below runs with the benchmark's own clock paused and before the
        // bare opening starts.
        std::unique_ptr<TForm_EditFieldTable> editor;
        editorSeconds += secondsOf([&] { editor = scene.openEditor(100); });
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
        bareSeconds += secondsOf([&] { scene.openBare(100); });
    }
    state.counters["ratio"] = editorSeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenEditorOnHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveThousandChangedRows(benchmark::State &state)
{
    constexpr int rowCount = 1000;
    EditorScene scene(1, rowCount);
    scene.main->window().GridQuery->first();
    // Starts above the seeded quantities of 0 to 49 and rises before each side's turn: the editor
    // writes 101, the bare updates 102, then 103 and 104. Each side thus changes all rows to a
    // value they do not hold yet.
    qint64 quantity = 100;
    double editorSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TForm_EditFieldTable> editor = scene.openEditor(rowCount);
        db::DataSet &rows = *editor->FieldTable_ADOXQuery;
        ++quantity;
        for (rows.first(); !rows.eof(); rows.next())
            rows.fieldByName(QStringLiteral("数量")).setAsInteger(quantity);
        // The rows were changed through the data set and not typed into the grid, so the grid is
        // marked as modified by hand.
        editor->FieldTable_DBGrid->SetModified(true);
        // The answer is set before the click, because the click runs to its end inside the timed
        // call and leaves no chance to reply.
        scene.main->messages().answer(ui::Button::Yes);
        state.ResumeTiming();
        editorSeconds += secondsOf([&] { editor->Button1Click(); });
        state.PauseTiming();
        editor.reset();
        ++quantity;
        // Opened while the clock is paused and outside the timed call, so the baseline holds the
        // update statements alone.
        const db::Connection folder(Unit_Initialize::DbfConnStr);
        state.ResumeTiming();
        bareSeconds += secondsOf([&] {
            for (qint64 key = 1; key <= rowCount; ++key)
                folder.execute(QStringLiteral("update `订单明细` set `数量` = ? where `MRowID` = ?"), {quantity, key});
        });
    }
    state.counters["ratio"] = editorSeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveThousandChangedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
