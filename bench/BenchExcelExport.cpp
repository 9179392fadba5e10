// The workbook export of a prepared report against filling the workbook
// model with the same ranges and saving it, timed in the same run:
// - "ratio": a 10,000-record report exported into one worksheet and saved,
//   over the bare fill and save of the ranges that export made (target at
//   most 2);
// - "sheets_ratio": the same with one worksheet per page;
// - "pages_ratio": one worksheet per page, the time per page of the whole
//   report over that of its first half (target near 1: linear in pages);
// - "load_share": the part of the one-worksheet export spent reading the
//   prepared pages back from their streams (the report engine's reader).
#include "bench/BenchTiming.h"
#include "bench/StaffRecords.h"
#include "designer/RCExportExcel.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<TRCReportControl> preparedSheet(db::DataSet &data)
{
    auto sheet = std::make_unique<TRCReportControl>();
    sheet->SetDefaultColumns(4);
    sheet->AddPageHeader(1);
    sheet->GetCell(0, 0)->SetText(QStringLiteral("工资清单"));
    sheet->AddDetailGrid(1);
    const QStringList fields{"#部门#", "#姓名#", "#金额#", "#数量#"};
    for (int i = 0; i < 4; ++i)
        sheet->GetCell(1, i)->SetText(fields[i]);
    sheet->AddPageLayoutTail(1);
    sheet->GetCell(2, 0)->SetText(QStringLiteral("本页"));
    sheet->GetCell(2, 2)->SetText(QStringLiteral("Sum(#金额#)"));
    sheet->SetMasterDataSet(&data);
    sheet->UpdateLayout();
    sheet->PrepareReport();
    return sheet;
}

struct Export {
    TRCExportFile bridge;
    TRCExportXls exporter{bridge};

    Export(TRCReportControl &sheet, const QString &file, bool perPage, int lastPage)
    {
        bridge.ReportControl = &sheet;
        bridge.Progress = std::make_unique<TFromProgress>();
        exporter.FileName = file;
        if (!perPage)
            exporter.StartSingleSheet();
        for (int page = 1; page <= lastPage; ++page) {
            if (perPage)
                exporter.StartPageSheet();
            exporter.ExportPage(page);
        }
        exporter.SaveWorkbook();
    }
};

// The same workbook made straight from its ranges, sizes and setups.
void fillAndSave(const TBifXLSWorkbook &model, const QString &file)
{
    TBifXLSWorkbook workbook;
    for (int s = 0; s < model.SheetCount(); ++s) {
        const TBifXLSWorksheet &from = *model.GetSheet(s);
        TBifXLSWorksheet &to = *workbook.AddSheet();
        to.PageSetup = from.PageSetup;
        for (int c = 0; c < from.ColCount(); ++c)
            to.Col(from.GetCol(c)->Index)->Width = from.GetCol(c)->Width;
        for (int r = 0; r <= from.LastRow; ++r)
            if (const TBifXLSRow *row = from.FindRow(r))
                to.Row(r)->Height = row->Height;
        for (int n = 0; n < from.RangeCount(); ++n) {
            const TBifXLSRange &range = *from.GetRange(n);
            TBifXLSRange &copy = *to.AddRange(range.Left, range.Top, range.Right, range.Bottom);
            copy.SetValue(range.Value);
            copy.HAlign = range.HAlign;
            copy.VAlign = range.VAlign;
            copy.WrapText = range.WrapText;
            copy.FillPattern = range.FillPattern;
            copy.Font = range.Font;
            copy.Borders = range.Borders;
            copy.ForeColor = range.ForeColor;
            copy.BackColor = range.BackColor;
        }
    }
    workbook.SaveAs(file);
}

void BM_ExportReport(benchmark::State &state)
{
    const auto data = staffRecords(100);
    const auto sheet = preparedSheet(*data);
    const int pages = sheet->PageCount();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("导出.xls"));
    const Export single(*sheet, file, false, pages);
    const Export perPage(*sheet, file, true, pages);
    TRCExportFile reader;
    reader.ReportControl = sheet.get();
    double exported = 0, bare = 0, sheets = 0, sheetsBare = 0, half = 0, loading = 0;
    for (auto _ : state) {
        exported += threadSecondsOf([&] { Export(*sheet, file, false, pages); });
        bare += threadSecondsOf([&] { fillAndSave(single.exporter.Workbook, file); });
        sheets += threadSecondsOf([&] { Export(*sheet, file, true, pages); });
        sheetsBare += threadSecondsOf([&] { fillAndSave(perPage.exporter.Workbook, file); });
        half += threadSecondsOf([&] { Export(*sheet, file, true, pages / 2); });
        loading += threadSecondsOf([&] {
            for (int page = 1; page <= pages; ++page)
                benchmark::DoNotOptimize(reader.GotoPage(page).size());
        });
    }
    state.counters["ratio"] = exported / bare;
    state.counters["sheets_ratio"] = sheets / sheetsBare;
    state.counters["pages_ratio"] = (sheets / pages) / (half / (pages / 2));
    state.counters["load_share"] = loading / exported;
    state.counters["pages"] = pages;
    state.counters["baseline_ms"] = bare * 1000 / double(state.iterations());
}
BENCHMARK(BM_ExportReport)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
