// Painting and scrolling the data grid must not cost more with more
// records: a full paint and a page scroll (with its repaint) over 1,000,000
// records, timed against the same over 1,000 records in the same run. The
// "ratio" counter is the large set's time over the small one's; the target
// is at most 1.5.
#include "bench/BenchTiming.h"
#include "TnGrid/DBGridTn.h"

#include "platform/db/DataSource.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

class RowsDataSet : public db::DataSet {
public:
    explicit RowsDataSet(int count) : count(count) {}

protected:
    void internalOpen() override
    {
        db::ResultSet result;
        result.fields = {{"Name", db::FieldKind::String, 20}, {"Qty", db::FieldKind::Integer},
                         {"Amount", db::FieldKind::Float},    {"Flag", db::FieldKind::Boolean},
                         {"Day", db::FieldKind::Date},        {"Note", db::FieldKind::String, 30}};
        result.rows.reserve(static_cast<size_t>(count));
        const QDate start(2000, 1, 1);
        for (int i = 0; i < count; ++i) {
            result.rows.push_back({QStringLiteral("记录%1").arg(i), qint64(i % 1000), i / 100.0, i % 2 == 0,
                                   start.addDays(i % 3650), QStringLiteral("备注%1").arg(i % 500)});
        }
        setResult(std::move(result));
    }

private:
    int count;
};

// One grid over one data set, shown at a fixed size.
struct GridUnderTest {
    explicit GridUnderTest(int records) : data(records), source(&data)
    {
        data.open();
        grid.resize(900, 600);
        grid.SetDataSource(&source);
        grid.SetFixedCols(2);
        grid.SetFooterRowCount(1);
        grid.Columns()[3].SetCheckBox(true);
        grid.show();
        data.setRecNo(records / 2);
        canvas = QImage(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void paint()
    {
        QPainter painter(&canvas);
        grid.viewport()->render(&painter);
    }

    // A page down and back up, each repainted.
    void scrollPage()
    {
        const int page = grid.VisibleDataRowCount();
        data.moveBy(page);
        paint();
        data.moveBy(-page);
        paint();
    }

    RowsDataSet data;
    db::DataSource source;
    TDBGridTn grid;
    QImage canvas;
};

template <typename Operation>
void compare(benchmark::State &state, Operation operation)
{
    static GridUnderTest small(1000);
    static GridUnderTest large(1000000);
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += secondsOf([&] { operation(small); });
        largeSeconds += secondsOf([&] { operation(large); });
    }
    state.counters["ratio"] = largeSeconds / smallSeconds;
    state.counters["baseline_ms"] = smallSeconds * 1000 / static_cast<double>(state.iterations());
}

void BM_PaintFullGrid(benchmark::State &state)
{
    compare(state, [](GridUnderTest &grid) { grid.paint(); });
}
BENCHMARK(BM_PaintFullGrid)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ScrollPage(benchmark::State &state)
{
    compare(state, [](GridUnderTest &grid) { grid.scrollPage(); });
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
