// Client-side sort and filter of 100,000 rows x 10 columns, each timed
// against a hand-written loop over the same values extracted beforehand
// (GBK sort keys for texts), in the same run. The "ratio" counter is the
// data set's time over the baseline's; the target is at most 3.
#include "bench/BenchTiming.h"
#include "platform/db/DataSet.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <algorithm>
#include <numeric>
#include <random>

namespace {

using db::FieldKind;
using db::Value;
// Generates one fixed table in memory and lets each benchmark run the data set and a plain loop
// over it in turn. The loops work on vectors pulled from the rows before timing starts, with index
// i standing for row i. Each iteration first resets the sort or filter outside the measured part,
// then times both sides separately. The sums over all iterations go to report(), and the filter
// benchmarks also compare row counts.
constexpr int rowCount = 100000;

// A data set that serves rows handed to it, so no database time enters the measurement.
class BenchDataSet : public db::DataSet {
public:
    explicit BenchDataSet(db::ResultSet rows) : rows(std::move(rows)) {}

protected:
    void internalOpen() override
    {
        // setResult() takes its rows by move, so a copy is handed over and the member stays intact
        // for another open.
        db::ResultSet copy = rows;
        setResult(std::move(copy));
    }

private:
    db::ResultSet rows;
};

db::ResultSet makeRows()
{
    static const QStringList surnames{"张", "李", "王", "赵", "刘", "陈", "杨", "黄", "Smith", "lee"};
    static const QStringList given{"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "Anna", "bob"};
    // The fixed seed repeats the same number sequence on every run, which keeps results
    // comparable.
    std::mt19937 random(20040101);
    // Gives 0 to n - 1, so n must be positive. Plain modulo is used because the results of the
    // standard distributions differ between libraries.
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    db::ResultSet result;
    // The benchmarks read these by position: 0 Name, 2 Qty, 3 Amount, 4 Day and 7 Stock. Moving a
    // field means changing those indexes and the value order below.
    result.fields = {{"Name", FieldKind::String, 20},   {"Code", FieldKind::String, 10},
                     {"Qty", FieldKind::Integer},       {"Amount", FieldKind::Float},
                     {"Day", FieldKind::Date},          {"Flag", FieldKind::Boolean},
                     {"Note", FieldKind::String, 40},   {"Stock", FieldKind::Integer},
                     {"Price", FieldKind::Float},       {"Stamp", FieldKind::DateTime}};
    result.rows.reserve(rowCount);
    const QDate start(2000, 1, 1);
    for (int i = 0; i < rowCount; ++i) {
        // Ten choices in three places give at most 1,000 names, so about 100 rows share each one
        // and the second sort key has real work to do.
        const QString name = surnames[below(10)] + given[below(10)] + given[below(10)];
        // Code is padded to five digits, so 42 becomes C00042.
        result.rows.push_back({name, QStringLiteral("C%1").arg(below(100000), 5, 10, QChar(u'0')),
                               qint64(below(1000)), below(1000000) / 100.0, start.addDays(below(3650)),
                               below(2) == 1, QStringLiteral("备注%1号").arg(below(500)), qint64(below(50)),
                               below(10000) / 10.0,
                               QDateTime(start.addDays(below(3650)), QTime(below(24), below(60)))});
    }
    return result;
}

const db::ResultSet &sharedRows()
{
    // Built on the first call and kept until the program ends, so the references the benchmarks
    // hold stay valid and generation is paid once.
    static const db::ResultSet rows = makeRows();
    return rows;
}

void report(benchmark::State &state, double client, double baseline)
{
    // Both arguments are total seconds over all iterations, so the ratio is one of sums, not a
    // mean of ratios.
    state.counters["ratio"] = client / baseline;
    state.counters["baseline_ms"] = baseline * 1000 / static_cast<double>(state.iterations());
}

// Sort by a Chinese text, then by an integer descending.
void BM_SortTextThenInteger(benchmark::State &state)
{
    const db::ResultSet &rows = sharedRows();
    std::vector<QByteArray> names;
    std::vector<qint64> quantities;
    for (const auto &row : rows.rows) {
        // The key is made once per row here, outside the clock, so the baseline compares ready
        // bytes.
        names.push_back(text::gbkSortKey(row[0].toString()));
        quantities.push_back(row[2].toLongLong());
    }
    BenchDataSet set(rows);
    set.open();
    double client = 0, baseline = 0;
    for (auto _ : state) {
        // Clears the previous iteration's order outside the measured part, so the timed call has a
        // sort to do again.
        set.setSort("");
        client += secondsOf([&] { set.setSort("Name ASC,Qty DESC"); });
        std::vector<int> order(rows.rows.size());
        baseline += secondsOf([&] {
            // Filling the index list is part of the baseline's time.
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                if (names[a] != names[b])
                    return names[a] < names[b];
                // Within one name the larger quantity comes first: 700 before 20. Rows equal in
                // both keys keep their table order through the stable sort.
                return quantities[a] > quantities[b];
            });
        });
        // Keeps the compiler from dropping a sort whose result is otherwise unread.
        benchmark::DoNotOptimize(order.data());
    }
    report(state, client, baseline);
}
BENCHMARK(BM_SortTextThenInteger)->Unit(benchmark::kMillisecond)->Iterations(10);

// Sort by a double and by a date: keys that need no encoding.
void BM_SortDateThenDouble(benchmark::State &state)
{
    const db::ResultSet &rows = sharedRows();
    std::vector<qint64> days;
    std::vector<double> amounts;
    for (const auto &row : rows.rows) {
        // A Julian day number turns the date comparison into an integer one.
        days.push_back(row[4].toDate().toJulianDay());
        amounts.push_back(row[3].toDouble());
    }
    BenchDataSet set(rows);
    set.open();
    double client = 0, baseline = 0;
    for (auto _ : state) {
        set.setSort("");
        // Day has no direction and sorts ascending, like the baseline. With 3,650 possible days
        // about 27 rows share one, and Amount orders those.
        client += secondsOf([&] { set.setSort("Day,Amount DESC"); });
        std::vector<int> order(rows.rows.size());
        baseline += secondsOf([&] {
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                if (days[a] != days[b])
                    return days[a] < days[b];
                return amounts[a] > amounts[b];
            });
        });
        benchmark::DoNotOptimize(order.data());
    }
    report(state, client, baseline);
}
BENCHMARK(BM_SortDateThenDouble)->Unit(benchmark::kMillisecond)->Iterations(10);

// The find dialog's shape: a text pattern within the rows of a number range.
void BM_FilterLikeAndNumber(benchmark::State &state)
{
    const db::ResultSet &rows = sharedRows();
    std::vector<QString> names;
    std::vector<qint64> quantities;
    for (const auto &row : rows.rows) {
        names.push_back(row[0].toString());
        quantities.push_back(row[2].toLongLong());
    }
    BenchDataSet set(rows);
    set.open();
    // Set once, before the loop; the timed step is switching filtering on.
    set.setFilter("Qty>=500 and Name like '%张%'");
    const QString needle = QStringLiteral("张");
    double client = 0, baseline = 0;
    size_t kept = 0;
    for (auto _ : state) {
        set.setFiltered(false);
        client += secondsOf([&] { set.setFiltered(true); });
        std::vector<int> passed;
        baseline += secondsOf([&] {
            for (size_t i = 0; i < names.size(); ++i) {
                // The number test comes first, so the text search runs for only about half the
                // rows. 张 occurs only as one of ten surnames, so roughly 5,000 rows pass.
                if (quantities[i] >= 500 && names[i].contains(needle, Qt::CaseInsensitive))
                    passed.push_back(static_cast<int>(i));
            }
        });
        kept = passed.size();
        if (static_cast<int>(kept) != set.recordCount())
            state.SkipWithError("the data set and the baseline disagree");
    }
    report(state, client, baseline);
}
BENCHMARK(BM_FilterLikeAndNumber)->Unit(benchmark::kMillisecond)->Iterations(20);

// The registry's shape: two integer equalities.
void BM_FilterIntegerPair(benchmark::State &state)
{
    const db::ResultSet &rows = sharedRows();
    std::vector<qint64> quantities, stock;
    for (const auto &row : rows.rows) {
        quantities.push_back(row[2].toLongLong());
        stock.push_back(row[7].toLongLong());
    }
    BenchDataSet set(rows);
    set.open();
    // Qty has 1,000 possible values and Stock 50, so about two rows in 100,000 match and nearly
    // all the time goes into testing rows, not collecting them.
    set.setFilter("Qty=500 And Stock=7");
    double client = 0, baseline = 0;
    for (auto _ : state) {
        set.setFiltered(false);
        client += secondsOf([&] { set.setFiltered(true); });
        std::vector<int> passed;
        baseline += secondsOf([&] {
            for (size_t i = 0; i < quantities.size(); ++i) {
                if (quantities[i] == 500 && stock[i] == 7)
                    passed.push_back(static_cast<int>(i));
            }
        });
        // Both sides must keep equally many rows; the check runs outside both timings.
        if (static_cast<int>(passed.size()) != set.recordCount())
            state.SkipWithError("the data set and the baseline disagree");
    }
    report(state, client, baseline);
}
BENCHMARK(BM_FilterIntegerPair)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

// Supplies main(), which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
