// The report engine against bare loops doing the same work, timed in the
// same run ("ratio"; the targets are at most 2):
// - preparing 10,000 records in 100 groups (four fields, a number format,
//   group and page sums) against a loop that reads the same four texts of
//   every record, formats the amount and measures each text in the cell's
//   font; "groups_ratio" is the same preparation with 1,000 groups over the
//   one with 100 (the target is within 10 %);
// - painting a prepared page, its load from the page stream included,
//   against a bare QPainter drawing the same rectangles and texts.
#include "bench/BenchTiming.h"
#include "bench/StaffRecords.h"
#include "platform/text/NumberPattern.h"
#include "report/RCReportControl.h"

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

void setRow(TRCReportControl &sheet, unsigned char band, const QStringList &texts, const QString &format = {})
{
    for (const auto &row : sheet.Rows)
        if (row->BandKind == band)
            for (int i = 0; i < texts.size(); ++i) {
                row->GetCell(i)->SetText(texts[i]);
                row->GetCell(i)->SetDisplayFormat(i == 2 ? format : QString());
            }
}

std::unique_ptr<TRCReportControl> groupedSheet(db::DataSet &data)
{
    auto sheet = std::make_unique<TRCReportControl>();
    sheet->SetDefaultColumns(4);
    sheet->AddPageHeader(1);
    setRow(*sheet, report::PageHeaderBand, {"#[页码]", "#[总页数]"});
    sheet->AddGroupHeader(1);
    sheet->GroupHeader()->GroupField = QStringLiteral("部门");
    setRow(*sheet, report::GroupHeaderBand, {"#部门#"});
    sheet->AddDetailGrid(1);
    setRow(*sheet, report::DetailBand, {"#部门#", "#姓名#", "#金额#", "#数量#"}, QStringLiteral("#,###.##"));
    sheet->AddGroupTail(1);
    setRow(*sheet, report::GroupTailBand, {"小计", "Sum(#数量#)", "Sum(#金额#)"}, QStringLiteral("#,###.##"));
    sheet->AddPageLayoutTail(1);
    setRow(*sheet, report::PageLayoutTailBand, {"本页", "Sum(#数量#)", "Sum(#金额#)"});
    sheet->SetMasterDataSet(&data);
    sheet->UpdateLayout();
    return sheet;
}

// What preparing cannot do without: every text read, the amount formatted,
// each text measured in the detail cells' font.
void bareLoop(db::DataSet &data, const TRCReportControl &sheet)
{
    const TRCReportLine &detail = *sheet.GetRow(2);
    const QFontMetrics metrics(report::platformFont(*detail.GetCell(0)->Font));
    int height = 0;
    for (int row = 0; row < data.recordCount(); ++row)
        for (int field = 0; field < 4; ++field) {
            QString text = data.textAt(row, field);
            if (field == 2)
                text = text::formatNumber(data.valueAt(row, field).toDouble(), QStringLiteral("#,###.##"));
            const TRCReportCell &cell = *detail.GetCell(field);
            height += metrics.boundingRect(QRect(0, 0, cell.Width - 10, 65535), Qt::AlignLeft, text).height();
        }
    benchmark::DoNotOptimize(height);
}

void BM_PrepareReport(benchmark::State &state)
{
    const auto hundred = staffRecords(100);
    const auto thousand = staffRecords(1000);
    const auto sheet = groupedSheet(*hundred);
    const auto manyGroups = groupedSheet(*thousand);
    double engine = 0;
    double bare = 0;
    double groups = 0;
    for (auto _ : state) {
        engine += threadSecondsOf([&] { sheet->PrepareReport(); });
        bare += threadSecondsOf([&] { bareLoop(*hundred, *sheet); });
        groups += threadSecondsOf([&] { manyGroups->PrepareReport(); });
    }
    state.counters["ratio"] = engine / bare;
    state.counters["groups_ratio"] = groups / engine;
    state.counters["pages"] = sheet->PageCount();
    state.counters["baseline_ms"] = bare * 1000 / double(state.iterations());
}
BENCHMARK(BM_PrepareReport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintPage(benchmark::State &state)
{
    const auto data = staffRecords(100);
    const auto sheet = groupedSheet(*data);
    sheet->PrepareReport();
    sheet->ShowPreparedPage = true;
    sheet->PrintView = true;
    sheet->CurrentPage = 2;
    sheet->LoadPageForOutput(2);
    // The same cells, as plain rectangles and texts.
    struct Drawn {
        QRect cell;
        QRect text;
        QString content;
    };
    std::vector<Drawn> cells;
    for (const auto &row : sheet->PageRows)
        for (const auto &cell : row->Cells)
            cells.push_back({QRect(QPoint(cell->CellRect.Left, cell->CellRect.Top),
                                   QPoint(cell->CellRect.Right, cell->CellRect.Bottom)),
                             QRect(QPoint(cell->TextRect.Left, cell->TextRect.Top),
                                   QPoint(cell->TextRect.Right, cell->TextRect.Bottom)),
                             cell->Text});
    const QFont font = report::platformFont(*sheet->GetRow(2)->GetCell(0)->Font);
    QImage image(sheet->PageWidth, sheet->PageHeight, QImage::Format_RGB32);
    double engine = 0;
    double bare = 0;
    for (auto _ : state) {
        engine += threadSecondsOf([&] {
            QPainter painter(&image);
            sheet->PaintPage(painter, image.rect(), image.rect());
        });
        bare += threadSecondsOf([&] {
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::white);
            painter.setFont(font);
            for (const Drawn &cell : cells) {
                painter.drawRect(cell.cell);
                painter.drawText(cell.text, Qt::AlignLeft, cell.content);
            }
        });
    }
    state.counters["ratio"] = engine / bare;
    state.counters["baseline_ms"] = bare * 1000 / double(state.iterations());
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
