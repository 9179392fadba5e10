// The data export of a grid of 200,000 rows quick-filtered to 100,000 and
// shown in its table's order (年龄 descending): from 导出数据表 until the
// FoxPro table is written, through the dialog of the real main window
// (offscreen), timed in the same run against the batch copier copying the
// same 100,000 rows, already in that order, from a table without filter or
// sort. The "ratio" counter is the first over the second; the target is at
// most 1.3. Both sources are open, their rows in memory, before the clock
// starts.
#include "bench/BenchTiming.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "TnGrid/DBGridPro.h"
#include "formula/QuickFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Table.h"
#include "platform/dbf/TableAppender.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ProgressSeam.h"
#include "shell/exchange/Unit_DataExport.h"
#include "store/ADOBatchMove.h"
#include "store/TIM.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <stdexcept>

namespace {

constexpr int rowCount = 200000;
const QString tableName = QStringLiteral("工资");

struct ExportScene {
    ExportScene()
    {
        const int table = system.createTable(tableName, {{QStringLiteral("姓名"), 0, 10},
                                                         {QStringLiteral("部门"), 0, 20},
                                                         {QStringLiteral("年龄"), 5},
                                                         {QStringLiteral("工资"), 8, 10, 2},
                                                         {QStringLiteral("生日"), 1},
                                                         {QStringLiteral("在职"), 6},
                                                         {QStringLiteral("备注"), 0, 30}});
        system.addSort(table,
                       TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table,
                                            QStringLiteral("年龄")),
                       QStringLiteral("DESC"));
        // The shown rows (every second one) also go, in the grid's order,
        // into the baseline's table.
        const QString baselineFolder = folder.filePath(QStringLiteral("baseline"));
        QDir().mkpath(baselineFolder);
        const db::Connection baselineTables(TIM().BuildVfpConnectionString(baselineFolder));
        baselineTables.execute(QStringLiteral("create table `源` (`RowID` Integer null, `姓名` Char(10) null, "
                                              "`部门` Char(20) null, `年龄` Integer null, `工资` Numeric(10,2) null, "
                                              "`生日` Date null, `在职` Logical null, `备注` Char(30) null)"));
        std::vector<std::vector<db::Value>> rows;
        for (int i = 0; i < rowCount; ++i)
            rows.push_back({qint64(i + 1), QStringLiteral("职工%1").arg(i % 5000), QStringLiteral("第%1部门").arg(i % 37),
                            qint64(i % 60 + 18), 3000.0 + (i % 1000) / 4.0, QDate(1960, 1, 1).addDays(i % 15000),
                            i % 2 == 0, QStringLiteral("第%1行").arg(i)});
        dbf::TableAppender all(QDir(system.folder()).filePath(tableName + QStringLiteral(".dbf")));
        for (const auto &row : rows)
            all.add(row);
        all.write();
        std::vector<const std::vector<db::Value> *> shown;
        for (const auto &row : rows)
            if (row[6].toBool())
                shown.push_back(&row);
        // Ties keep the table's order, as the grid's stable sort does.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto *a, const auto *b) { return (*a)[3].toLongLong() > (*b)[3].toLongLong(); });
        dbf::TableAppender same(QDir(baselineFolder).filePath(QStringLiteral("源.dbf")));
        for (const auto *row : shown)
            same.add(*row);
        same.write();
        baseline = std::make_unique<db::Table>(TIM().BuildVfpConnectionString(baselineFolder));
        baseline->setTableName(QStringLiteral("源"));
        baseline->open();

        main = std::make_unique<MainWindowFixture>(system.programFolder());
        TForm_Tablinum &window = main->window();
        window.show();
        if (!window.OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()))
            throw std::runtime_error("the system does not open");
        const QList<QTreeWidgetItem *> nodes =
            window.Directory_TreeView->findItems(tableName, Qt::MatchExactly | Qt::MatchRecursive);
        if (nodes.size() != 1)
            throw std::runtime_error("no table node");
        window.Directory_TreeView->setCurrentItem(nodes.front());
        // What 等于 on a cell of 在职 holding true leaves.
        db::DataSet &grid = *window.Main_DBGrid->DataSet();
        const db::Field &working = grid.fieldByName(QStringLiteral("在职"));
        for (grid.first(); !grid.eof() && !working.value().toBool();)
            grid.next();
        const QString filter = *condition::quickFilterText(working.name(), db::FieldCategory::Logical,
                                                           QStringLiteral("="), working.asString(), false);
        grid.setFiltered(true);
        grid.setFilter(filter);
        if (grid.recordCount() != rowCount / 2)
            throw std::runtime_error("the filter does not show half the rows");

        dialog = std::make_unique<TForm_ExportData>(&window);
        dialog->FormActivate();
        for (int row = 0; row < dialog->SelectField_CheckListBox->count(); ++row)
            dialog->SelectField_CheckListBox->item(row)->setCheckState(Qt::Checked);
        QDir().mkpath(exportFolder);
        QDir().mkpath(copyFolder);
    }

    void exportGrid()
    {
        ui::SaveFileScript file{{QDir(exportFolder).filePath(QStringLiteral("导出")), 2}};
        dialog->CreateTable_ButtonClick();
    }

    void copyBaseline()
    {
        TADOBatchMove copier;
        copier.SetSourceTable(*baseline);
        auto destination = std::make_unique<db::Table>(TIM().BuildVfpConnectionString(copyFolder));
        destination->setTableName(tableName);
        copier.SetDestTable(std::move(destination));
        copier.Mode = batCopy;
        copier.FileMode = batFoxpro;
        copier.FieldList = dialog->checkedColumns();
        copier.Execute();
    }

    SystemFixture system{QStringLiteral("人事"), MainWindowFixture::deliveredManagerDatabase()};
    QTemporaryDir folder;
    QString exportFolder = folder.filePath(QStringLiteral("export"));
    QString copyFolder = folder.filePath(QStringLiteral("copy"));
    std::unique_ptr<db::Table> baseline;
    std::unique_ptr<MainWindowFixture> main;
    std::unique_ptr<TForm_ExportData> dialog;
};

void BM_ExportFilteredSortedGrid(benchmark::State &state)
{
    // Boxes (the question before the table is replaced, the closing note)
    // are answered at once; the progress window draws nothing.
    ui::MessageRecorder boxes;
    ui::setProgressHandler([](QWidget &, const ui::ProgressStep &) {});
    ExportScene scene;
    // One untimed round each: the first writes pay what a process pays once.
    scene.exportGrid();
    scene.copyBaseline();
    double exported = 0, copied = 0;
    for (auto _ : state) {
        exported += threadSecondsOf([&] { scene.exportGrid(); });
        copied += threadSecondsOf([&] { scene.copyBaseline(); });
    }
    state.counters["ratio"] = exported / copied;
    state.counters["export_ms"] = exported * 1000 / double(state.iterations());
    state.counters["copier_ms"] = copied * 1000 / double(state.iterations());
    ui::setProgressHandler({});
}
BENCHMARK(BM_ExportFilteredSortedGrid)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
