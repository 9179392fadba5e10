// Editing a large report sheet against bare work of the same size, timed in
// the same run ("ratio"):
// - one keystroke in the in-place editor (the cell's text stored, the sheet
//   laid out, the step's after-snapshot retaken) on a sheet of 500 rows of
//   10 cells, against measuring every cell's text once with QFontMetrics
//   (the target is at most 1: a key never measures the whole sheet);
// - painting one screen of a 5,000-row sheet against the same screen of a
//   50-row sheet (the target is at most 1.5: rows off the screen cost
//   next to nothing).
#include "bench/BenchTiming.h"
#include "report/RCReportControl.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

#include <memory>

namespace {

std::unique_ptr<TRCReportControl> filledSheet(int rows, int columns)
{
    auto sheet = std::make_unique<TRCReportControl>();
    sheet->SetDefaultColumns(columns);
    sheet->AddDetailGrid(rows);
    for (const auto &row : sheet->Rows)
        for (const auto &cell : row->Cells)
            cell->SetText(QStringLiteral("第%1行%2列").arg(row->Index).arg(cell->ColumnIndex));
    sheet->UpdateLayout();
    return sheet;
}

void BM_EditorKeystroke(benchmark::State &state)
{
    const auto sheet = filledSheet(500, 10);
    const TRCReportCell *target = sheet->GetCell(250, 4);
    const QPointF at((target->CellRect.Left + target->CellRect.Right) / 2.0,
                     (target->CellRect.Top + target->CellRect.Bottom) / 2.0);
    QMouseEvent open(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet.get(), &open);
    QTextEdit *editor = sheet->EditWindow();
    const QFontMetrics metrics(report::platformFont(*target->Font));
    double keys = 0;
    double bare = 0;
    int typed = 0;
    for (auto _ : state) {
        keys += threadSecondsOf([&] { editor->insertPlainText(QStringLiteral("字")); });
        ++typed;
        bare += threadSecondsOf([&] {
            int height = 0;
            for (const auto &row : sheet->Rows)
                for (const auto &cell : row->Cells)
                    height += metrics.boundingRect(QRect(0, 0, cell->Width - 10, 65535), Qt::AlignLeft, cell->Text)
                                  .height();
            benchmark::DoNotOptimize(height);
        });
    }
    state.counters["ratio"] = keys / bare;
    state.counters["typed"] = typed;
    state.counters["baseline_ms"] = bare * 1000 / double(state.iterations());
}
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_PaintScreen(benchmark::State &state)
{
    const auto large = filledSheet(5000, 10);
    const auto small = filledSheet(50, 10);
    QImage image(large->PageWidth, large->PageHeight, QImage::Format_RGB32);
    const QRect screen(0, 0, large->PageWidth, 900);
    double many = 0;
    double few = 0;
    for (auto _ : state) {
        many += threadSecondsOf([&] {
            QPainter painter(&image);
            large->PaintPage(painter, image.rect(), screen);
        });
        few += threadSecondsOf([&] {
            QPainter painter(&image);
            small->PaintPage(painter, image.rect(), screen);
        });
    }
    state.counters["ratio"] = many / few;
    state.counters["baseline_ms"] = few * 1000 / double(state.iterations());
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
