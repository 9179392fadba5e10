// 完全替换 of a numeric field on 100,000 rows of an in-memory data set in
// batch mode, as the grid's query holds its rows, timed against the
// edit-set-post loop over the same data set in the same run. Each round
// writes a value the rows do not hold yet, on both sides. The "ratio"
// counter is the dialog's time over the loop's; the target is at most 3.
#include "bench/BenchTiming.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/query/Unit_Replace.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>

namespace {

using db::FieldKind;
constexpr int rowCount = 100000;

std::unique_ptr<db::MemoryDataSet> makeRows()
{
    auto rows = std::make_unique<db::MemoryDataSet>(std::vector<db::FieldDef>{
        {QStringLiteral("RowID"), FieldKind::Integer},
        {QStringLiteral("姓名"), FieldKind::String, 8},
        {QStringLiteral("工资"), FieldKind::BCD, 0, 10, 2},
        {QStringLiteral("年龄"), FieldKind::Integer}});
    rows->createDataSet();
    rows->setLockMode(db::LockMode::BatchOptimistic);
    for (int i = 0; i < rowCount; ++i) {
        rows->append();
        rows->field(0).setAsInteger(i + 1);
        rows->field(1).setAsString(QStringLiteral("职工%1").arg(i));
        rows->field(2).setAsFloat(i % 1000 / 10.0);
        rows->field(3).setAsInteger(20 + i % 40);
        rows->post();
    }
    rows->updateBatch();
    return rows;
}

void BM_ReplaceAllOfANumericField(benchmark::State &state)
{
    const std::unique_ptr<db::MemoryDataSet> rows = makeRows();
    ui::MessageRecorder yes; // answers every question with its default, Yes
    TForm_Replace dialog(nullptr, *rows, *rows, QStringLiteral("RowID"), [](const db::Field &) { return true; });
    dialog.FieldName_ComboBox->setCurrentIndex(dialog.FieldName_ComboBox->findText(QStringLiteral("工资")));
    db::Field &pay = rows->fieldByName(QStringLiteral("工资"));
    double replace = 0, baseline = 0;
    int round = 0;
    for (auto _ : state) {
        dialog.Replace_Edit->setText(QString::number(++round));
        replace += secondsOf([&] { dialog.AllReplace_ButtonClick(); });
        const double value = ++round;
        baseline += secondsOf([&] {
            for (rows->first(); !rows->eof(); rows->next()) {
                rows->edit();
                pay.setAsFloat(value);
                rows->post();
            }
        });
        rows->updateBatch();
    }
    state.counters["ratio"] = replace / baseline;
    state.counters["baseline_ms"] = baseline * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReplaceAllOfANumericField)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
