// Copying 100,000 rows of 10 columns (texts, numbers, an integer and a
// date) into an Excel 8.0 file: 50,000 rows per sheet below a header row.
// Timed in the same run against a plain loop that writes the same rows
// straight into the file's cell records and string table, without the
// workbook model ("ratio"). Both end in the same compound-file container on
// disk. The rows go into the model
// - as the batch copier puts them, cell by cell (the target is at most 2);
// - as one-cell ranges, the way exports that format their cells fill it.
#include "bench/BenchTiming.h"
#include "platform/text/DateText.h"
#include "workbook/CompoundFile.h"
#include "workbook/RC_BifBIFF8Sst.h"
#include "workbook/RC_BifExcel.h"
#include "workbook/RC_BifWriters.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

using RC_BifWriters::ByteWriter;

constexpr int rowCount = 100000;
constexpr int columnCount = 10;
constexpr int rowsPerSheet = 50000;

using Row = std::vector<db::Value>;

struct CopyData {
    QStringList fieldNames;
    std::vector<Row> rows;

    CopyData()
    {
        for (int c = 0; c < columnCount; ++c)
            fieldNames << QStringLiteral("字段%1").arg(c);
        rows.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            rows.push_back({QStringLiteral("职工%1").arg(r), QStringLiteral("财务科"), QStringLiteral("A-%1").arg(r % 977),
                            QStringLiteral("北京市海淀区%1号").arg(r % 311), QStringLiteral("备注"), r * 1.25, r / 3.0,
                            1000.0 + r % 50, qint64(r), QDate(2020, 1, 1).addDays(r % 1500)});
        }
    }
};

QString textOf(const db::Value &value)
{
    if (value.typeId() == QMetaType::QDate)
        return text::dateText(value.toDate());
    return value.toString();
}

bool isNumber(const db::Value &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
}

enum class Fill { Cells, Ranges };

void put(TBifXLSWorksheet &sheet, int column, int row, const db::Value &value, Fill fill)
{
    if (fill == Fill::Cells)
        sheet.AddCell(column, row, value);
    else
        sheet.AddRange(column, row, column, row)->SetValue(value);
}

void throughModel(const CopyData &data, const QString &file, Fill fill)
{
    TBifXLSWorkbook workbook;
    TBifXLSWorksheet *sheet = nullptr;
    int sheetRow = 0;
    for (int r = 0; r < rowCount; ++r) {
        if (r % rowsPerSheet == 0) {
            sheet = workbook.AddSheet();
            for (int c = 0; c < columnCount; ++c)
                put(*sheet, c, 0, data.fieldNames[c], fill);
            sheetRow = 1;
        }
        const Row &row = data.rows[size_t(r)];
        for (int c = 0; c < columnCount; ++c)
            put(*sheet, c, sheetRow, row[size_t(c)], fill);
        ++sheetRow;
    }
    workbook.SaveAs(file);
}

void cellRecord(ByteWriter &cells, quint16 id, int row, int column, quint16 tailLength)
{
    cells.u16(id);
    cells.u16(quint16(6 + tailLength));
    cells.u16(quint16(row));
    cells.u16(quint16(column));
    cells.u16(15);
}

void writeValue(ByteWriter &cells, std::vector<QString> &strings, int row, int column, const db::Value &value)
{
    if (isNumber(value)) {
        cellRecord(cells, 0x0203, row, column, 8);
        cells.f64(value.toDouble());
    } else {
        cellRecord(cells, 0x00FD, row, column, 4);
        cells.u32(quint32(strings.size()));
        strings.push_back(textOf(value));
    }
}

void plainLoop(const CopyData &data, const QString &file)
{
    std::vector<QString> strings;
    std::vector<ByteWriter> sheets;
    int sheetRow = 0;
    for (int r = 0; r < rowCount; ++r) {
        if (r % rowsPerSheet == 0) {
            sheets.emplace_back();
            for (int c = 0; c < columnCount; ++c)
                writeValue(sheets.back(), strings, 0, c, data.fieldNames[c]);
            sheetRow = 1;
        }
        const Row &row = data.rows[size_t(r)];
        for (int c = 0; c < columnCount; ++c)
            writeValue(sheets.back(), strings, sheetRow, c, row[size_t(c)]);
        ++sheetRow;
    }
    ByteWriter stream;
    RC_BifWriters::WriteHexRecords(stream, "09 08 10 00 00 06 05 00 BB 0D CD 07 00 00 00 00 00 06 00 00");
    RC_BifBIFF8::WriteSharedStrings(stream, strings);
    RC_BifWriters::WriteBiffRecord(stream, 0x000A, nullptr, 0);
    for (const ByteWriter &cells : sheets) {
        RC_BifWriters::WriteHexRecords(stream, "09 08 10 00 00 06 10 00 BB 0D CD 07 00 00 00 00 00 00 00 00");
        stream.bytes(cells.bytes());
        RC_BifWriters::WriteBiffRecord(stream, 0x000A, nullptr, 0);
    }
    workbook::WriteCompoundFile(file, stream.bytes());
}

void compare(benchmark::State &state, Fill fill)
{
    static const CopyData data;
    QTemporaryDir folder;
    const QString modelFile = folder.filePath(QStringLiteral("model.xls"));
    const QString plainFile = folder.filePath(QStringLiteral("plain.xls"));
    // One untimed round first: the container library's set-up and the
    // first large allocations would fall on the side that comes first.
    throughModel(data, modelFile, fill);
    plainLoop(data, plainFile);
    double model = 0, plain = 0;
    for (auto _ : state) {
        model += secondsOf([&] { throughModel(data, modelFile, fill); });
        plain += secondsOf([&] { plainLoop(data, plainFile); });
    }
    state.counters["ratio"] = model / plain;
    state.counters["model_ms"] = model * 1000 / double(state.iterations());
    state.counters["plain_ms"] = plain * 1000 / double(state.iterations());
    state.counters["model_MB"] = double(QFileInfo(modelFile).size()) / 1e6;
    state.counters["plain_MB"] = double(QFileInfo(plainFile).size()) / 1e6;
}

void BM_CopyRowsIntoWorkbook(benchmark::State &state) { compare(state, Fill::Cells); }
BENCHMARK(BM_CopyRowsIntoWorkbook)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FillWorkbookWithRanges(benchmark::State &state) { compare(state, Fill::Ranges); }
BENCHMARK(BM_FillWorkbookWithRanges)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
