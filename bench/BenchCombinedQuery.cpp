// The combined query on a table of 100,000 rows with a match column (a
// joined browse statement with its union): from the dialog's 确定 until the
// grid has painted the result (offscreen), timed against running the same
// statement with the same bound values into a data set without the window,
// in the same run. The "ratio" counter is the first over the second; the
// target is at most 2.
#include "bench/BenchTiming.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/ui/MaskEdit.h"
#include "shell/query/Unit_Exactitude.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// Puts a generated system on disk, opens it in the real main window and runs one two-part
// condition along two paths. The scene creates and fills its tables first, then opens the system
// and selects the table's node, because the dialog works on that window. Each iteration takes a
// fresh dialog, whose builder supplies the condition and bound values to both paths, so their row
// counts must agree.
constexpr int rowCount = 100000;
const QString tableName = QStringLiteral("明细");

struct QueryScene {
    QueryScene()
    {
        // The returned table numbers feed the field lookups and the match below. The inserts also
        // fill RowID, which is not named in these column lists.
        const int table = system.createTable(tableName, {{QStringLiteral("编号"), 0, 4},
                                                         {QStringLiteral("名称"), 0, 20},
                                                         {QStringLiteral("数量"), 5},
                                                         {QStringLiteral("金额"), 8, 10, 2}});
        const int codes =
            system.createTable(QStringLiteral("代码"), {{QStringLiteral("代号"), 0, 4}, {QStringLiteral("说明"), 0, 20}});
        const TIM im;
        const auto number = [&](int owner, const QString &name) {
            return im.GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, owner, name);
        };
        // The field numbers can be looked up only once both tables exist. 编号 carries the same C0
        // to C8 values as 代号.
        system.addMatch(table, number(table, QStringLiteral("编号")), codes, number(codes, QStringLiteral("说明")),
                        number(codes, QStringLiteral("代号")), 0);
        const db::Connection folder(system.dbfConnectionString());
        // Codes C0 to C9 get RowID 1 to 10. No detail row refers to C9, since the rows that would
        // do so hold null. Detail row i = 1234 becomes C4, 行1234, 34, 12.34 and RowID 1235.
        for (int code = 0; code < 10; ++code)
            folder.execute(QStringLiteral("insert into `代码` (`代号`, `说明`, `RowID`) values (?, ?, ?)"),
                           {QStringLiteral("C%1").arg(code), QStringLiteral("说明%1").arg(code), qint64(code + 1)});
        // Every tenth row has no match and comes from the union's second part.
        for (int i = 0; i < rowCount; ++i)
            folder.execute(QStringLiteral("insert into `明细` (`编号`, `名称`, `数量`, `金额`, `RowID`) values (?, ?, ?, ?, ?)"),
                           {i % 10 == 9 ? db::Value() : db::Value(QStringLiteral("C%1").arg(i % 10)), QStringLiteral("行%1").arg(i),
                            qint64(i % 100), i / 100.0, qint64(i + 1)});
        main = std::make_unique<MainWindowFixture>(system.programFolder());
        main->window().show();
        if (!main->window().OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()))
            throw std::runtime_error("the system does not open");
        const QList<QTreeWidgetItem *> nodes =
            main->window().Directory_TreeView->findItems(tableName, Qt::MatchExactly | Qt::MatchRecursive);
        if (nodes.size() != 1)
            throw std::runtime_error("no table node");
        main->window().Directory_TreeView->setCurrentItem(nodes.front());
    }

    // The dialog with "数量 < 50 _或者_ 名称 包含 9" built, as the user leaves it before 确定.
    std::unique_ptr<TForm_Exactitude> builtDialog()
    {
        auto form = std::make_unique<TForm_Exactitude>(&main->window());
        // Called by hand, as the dialog is never shown here.
        form->FormActivate();
        const auto add = [&](const QString &field, const QString &comparison, const QString &value) {
            form->Field_ComboBox->setCurrentText(field);
            form->Condition_ComboBox->setCurrentText(comparison);
            form->Content_MaskEdit->setText(value);
            form->Connect_ComboBox->setCurrentText(condition::orConnector);
            form->Append_ButtonClick();
        };
        // By the table's values the pair selects 73,756 rows: 50,000 with 数量 below 50, and 23,756
        // more whose name has a 9.
        add(QStringLiteral("数量"), QStringLiteral("<"), QStringLiteral("50"));
        add(QStringLiteral("名称"), condition::containsWord, QStringLiteral("9"));
        return form;
    }

    int query(TForm_Exactitude &form)
    {
        form.Ok_ButtonClick();
        // repaint() paints before it returns, whereas update() would only schedule it and leave
        // the painting outside the measured time.
        main->window().Main_DBGrid->viewport()->repaint();
        return main->window().ResultQuery->recordCount();
    }

    int runBare(const TForm_Exactitude &form) const
    {
        using namespace Unit_Initialize;
        TADOXQuery result(DbfConnStr);
        // The parentheses keep the "or" together when the condition is joined to other terms of
        // the statement. The values must be bound before open() runs it.
        result.SetSQL({IM->BuildTableQuerySql(DataConnStr, tableName, true,
                                              u'(' + form.Builder().sqlCondition() + u')')});
        form.Builder().bindValues(result.parameters());
        result.open();
        return result.recordCount();
    }

    // Declared before main, so it is destroyed after the window that uses its files.
    SystemFixture system{QStringLiteral("账目"), MainWindowFixture::deliveredManagerDatabase()};
    std::unique_ptr<MainWindowFixture> main;
};

void BM_CombinedQuery(benchmark::State &state)
{
    QueryScene scene;
    double querySeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        // Keeps building the dialog off the framework's clock. The ratio does not depend on that
        // clock, as it comes from the two secondsOf sums.
        state.PauseTiming();
        std::unique_ptr<TForm_Exactitude> form = scene.builtDialog();
        state.ResumeTiming();
        int shown = 0, bare = 0;
        querySeconds += secondsOf([&] { shown = scene.query(*form); });
        bareSeconds += secondsOf([&] { bare = scene.runBare(*form); });
        // An empty result also fails, because a ratio measured on no rows would say nothing.
        if (shown != bare || shown == 0)
            throw std::runtime_error("the result differs from the statement's rows");
    }
    state.counters["ratio"] = querySeconds / bareSeconds;
    state.counters["baseline_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CombinedQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
