// A formula of 13 tokens over the 100,000 rows of an in-memory data set,
// three ways in the same run: compiled once and evaluated per row (as the
// program calculates), parsed and evaluated per row, and the same
// arithmetic written in C++ (fields read, rounded, written as text).
// "ratio_parse" is parsing per row over compiling once (target: at least
// 10); "ratio_cpp" is compiled evaluation over the C++ loop, the price of
// the text-valued formula language (target: at most 4, and no more than
// 3.5 in any repetition of --benchmark_repetitions=5). The three must give
// the same texts.
//
// And a text of 64,000 characters pasted where a formula belongs, refused
// as too long, against compiling the formula: "ratio_refusal" and
// "refused_ms" show the refusal costing milliseconds (the tokenizer stops
// at the first token that does not fit and searches each symbol once),
// where reading on to the end took tens of seconds.
#include "formula/TransExpression.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/text/NumberText.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int rowCount = 100000;
const QString formula = QStringLiteral("roundex(表.单价*表.数量+表.运费/2,2)");

db::MemoryDataSet &rows()
{
    static db::MemoryDataSet data({{QStringLiteral("单价"), db::FieldKind::Float},
                                   {QStringLiteral("数量"), db::FieldKind::Integer},
                                   {QStringLiteral("运费"), db::FieldKind::Float}});
    static const bool filled = [] {
        data.createDataSet();
        data.disableControls();
        for (int i = 0; i < rowCount; ++i) {
            data.append();
            data.field(0).setValue(1.25 + i % 97);
            data.field(1).setValue(qint64(i % 13));
            data.field(2).setValue(0.5 * (i % 7));
            data.post();
        }
        data.enableControls();
        return true;
    }();
    (void)filled;
    return data;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The thread's CPU time, so that other work on a shared machine does not
// tilt the ratios.
template <typename Function>
double secondsOf(Function &&function)
{
    const double begin = threadSeconds();
    function();
    return threadSeconds() - begin;
}

// A digest of the result texts, so the three loops can be compared.
size_t digest(size_t sum, const QString &text) { return sum * 31 + qHash(text); }

size_t compiledOnce(db::DataSet &data)
{
    std::unique_ptr<TNewStack> operators, postfix, tokens;
    QString error;
    TransExpression::ParseExpression(&data, formula, operators, error, postfix, tokens);
    size_t sum = 0;
    for (data.first(); !data.eof(); data.next()) {
        db::Value result;
        TransExpression::EvaluateExpression(*operators, *tokens, *postfix, error, result, nullptr, &data);
        sum = digest(sum, result.toString());
    }
    return sum;
}

size_t parsedPerRow(db::DataSet &data)
{
    size_t sum = 0;
    for (data.first(); !data.eof(); data.next()) {
        std::unique_ptr<TNewStack> operators, postfix, tokens;
        QString error;
        TransExpression::ParseExpression(&data, formula, operators, error, postfix, tokens);
        db::Value result;
        TransExpression::EvaluateExpression(*operators, *tokens, *postfix, error, result, nullptr, &data);
        sum = digest(sum, result.toString());
    }
    return sum;
}

size_t writtenInCpp(db::DataSet &data)
{
    const db::Field &price = data.fieldByName(QStringLiteral("单价"));
    const db::Field &count = data.fieldByName(QStringLiteral("数量"));
    const db::Field &freight = data.fieldByName(QStringLiteral("运费"));
    size_t sum = 0;
    for (data.first(); !data.eof(); data.next())
        sum = digest(sum, text::numberText(
                              text::roundTo(price.asFloat() * count.asFloat() + freight.asFloat() / 2, 2)));
    return sum;
}

void BM_FormulaOverRows(benchmark::State &state)
{
    Unit_Initialize::CurTableName = QStringLiteral("表");
    db::DataSet &data = rows();
    double compiled = 0, parsed = 0, direct = 0;
    for (auto _ : state) {
        size_t compiledSum = 0, parsedSum = 0, directSum = 0;
        compiled += secondsOf([&] { compiledSum = compiledOnce(data); });
        parsed += secondsOf([&] { parsedSum = parsedPerRow(data); });
        direct += secondsOf([&] { directSum = writtenInCpp(data); });
        if (compiledSum != parsedSum || compiledSum != directSum)
            state.SkipWithError("the three loops disagree");
    }
    const double runs = double(state.iterations());
    state.counters["ratio_parse"] = parsed / compiled;
    state.counters["ratio_cpp"] = compiled / direct;
    state.counters["compiled_ms"] = compiled * 1e3 / runs;
    state.counters["parsed_ms"] = parsed * 1e3 / runs;
    state.counters["cpp_ms"] = direct * 1e3 / runs;
}
BENCHMARK(BM_FormulaOverRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Compiles the text; whether it was accepted.
bool compiles(const QString &text)
{
    std::unique_ptr<TNewStack> operators, postfix, tokens;
    QString error;
    TransExpression::ParseExpression(nullptr, text, operators, error, postfix, tokens);
    return error.isEmpty();
}

void BM_RefusingAPastedText(benchmark::State &state)
{
    Unit_Initialize::CurTableName = QStringLiteral("表");
    const QString pasted = QStringLiteral("表.单价*(表.数量+1)-“运费”，").repeated(4000).left(64000);
    constexpr int formulas = 100;
    double refused = 0, compiled = 0;
    for (auto _ : state) {
        bool refusedAll = true;
        refused += secondsOf([&] { refusedAll = !compiles(pasted); });
        bool compiledAll = true;
        compiled += secondsOf([&] {
            for (int i = 0; i < formulas; ++i)
                compiledAll = compiles(formula) && compiledAll;
        });
        if (!refusedAll || !compiledAll)
            state.SkipWithError("the pasted text was accepted or the formula refused");
    }
    state.counters["ratio_refusal"] = refused / (compiled / formulas);
    state.counters["refused_ms"] = refused * 1e3 / double(state.iterations());
}
BENCHMARK(BM_RefusingAPastedText)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
