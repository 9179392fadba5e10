// Mapping prepared pages onto a workbook, and saving it.
#include "designer/RCExportExcel.h"

#include "designer/RCExportExcelForm.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Band kinds whose return after other kinds gets a spacer row above it.
bool recordedKind(unsigned char kind) { return kind >= 1 && kind <= 12 && kind != 4; }

// A cell whose background is either of these two colours is exported without a fill.
constexpr int noFill = 0x1FFFFFFF;
constexpr int white = 0xFFFFFF;

void showProblem(const QString &text) { ui::showMessage(text, QStringLiteral("提示"), ui::Icon::Warning, ui::Button::Ok); }

using Layout = std::vector<TRCExportXls::Column>;

// Column i is the i-th cell of a row with the smallest text right edge among
// all rows (of equal ones the last row's).
Layout narrowestCells(const report::Rows &rows)
{
    Layout columns;
    for (const auto &row : rows)
        for (int i = 0; i < row->CellCount(); ++i) {
            const TRCReportCell &cell = *row->GetCell(i);
            // Left and right edge are taken from the same cell and replaced together, so
            // neighbouring columns may come from different rows and need not join up. PrepareSheet
            // checks whether the result can be used.
            const TRCExportXls::Column column{cell.Left, cell.TextRect.Right};
            if (i >= int(columns.size()))
                columns.push_back(column);
            else if (column.Right <= columns[size_t(i)].Right)
                columns[size_t(i)] = column;
        }
    return columns;
}

// A column from every cell's left edge to the next one, the last to the
// rightmost cell edge. A cell's text ends inside its own cell, so its range
// ends before the column of the next cell's left edge.
Layout everyLeftEdge(const report::Rows &rows)
{
    std::vector<int> edges;
    int end = 0;
    for (const auto &row : rows)
        for (const auto &cell : row->Cells) {
            edges.push_back(cell->Left);
            end = std::max(end, cell->Left + cell->Width);
        }
    std::sort(edges.begin(), edges.end());
    // unique drops only adjacent duplicates, hence the sort before it.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Layout columns;
    // Cells at 0 and 100 with the rightmost edge at 150 give the columns 0 to 99 and 100 to 149.
    for (size_t i = 0; i < edges.size(); ++i)
        columns.push_back({edges[i], (i + 1 < edges.size() ? edges[i + 1] : end) - 1});
    return columns;
}

} // namespace

TRCExportXls::TRCExportXls(TRCExportFile &bridge)
    : ExportFile(bridge)
{
    Workbook.SetAuthor(QStringLiteral("Biffer"));
}

TRCExportXls::~TRCExportXls() = default;

// Asks for the options, fills the worksheets page by page and saves last. Confirmed tells only
// that the dialog was accepted; it is also true when there are no pages or the export fails.
void TRCExportXls::Execute(const QString &fileName)
{
    PageCount = ExportFile.PageCount();
    TForm_ExportExcel dialog;
    dialog.FileEd->setText(fileName);
    // The maximum is set before the value, because a spin box clamps a value to its current
    // limits.
    dialog.UpDown1->setMaximum(PageCount);
    dialog.UpDown2->setMaximum(PageCount);
    dialog.UpDown1->setValue(1);
    dialog.UpDown2->setValue(PageCount);
    Confirmed = false;
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    Confirmed = true;
    FileName = dialog.FileEd->text().trimmed();
    MultiSheet = dialog.MultSheet->isChecked();
    // Without pages no file is written. The return also protects the clamps below, whose upper
    // limit must not be less than 1.
    if (PageCount == 0)
        return;
    const bool chosen = dialog.RB2->isChecked();
    // Pages outside the report export the nearest one.
    FirstPage = chosen ? std::clamp(dialog.UpDown1->value(), 1, PageCount) : 1;
    LastPage = chosen ? std::clamp(dialog.UpDown2->value(), 1, PageCount) : PageCount;

    TFromProgress &progress = *ExportFile.Progress;
    progress.SetTotalPages(PageCount);
    progress.ShowProgress();
    // A single sheet is started once, so SheetRow runs on across pages; with a sheet per page it
    // starts again at 0 in the loop.
    if (!MultiSheet)
        StartSingleSheet();
    for (int page = FirstPage; page <= LastPage; ++page) {
        if (MultiSheet)
            StartPageSheet();
        if (!ExportPage(page)) {
            showProblem(QStringLiteral("工作表超过%1行，无法导出！").arg(designer::sheetRowLimit));
            return;
        }
    }
    SaveWorkbook();
}

void TRCExportXls::StartSingleSheet()
{
    // PrepareSheet writes to Sheet, so the new sheet must be in place first.
    Sheet = Workbook.AddSheet();
    SheetRow = 0;
    PrepareSheet();
}

void TRCExportXls::StartPageSheet() { StartSingleSheet(); }

void TRCExportXls::PrepareSheet()
{
    const report::Rows &rows = ExportFile.GetRows();
    // CellColumns reads Columns, so this first layout must be stored before the test below can try
    // it out.
    Columns = narrowestCells(rows);
    // Rows that split the page differently can put two cells of one row on
    // one column, where the range made later replaces the earlier one.
    const bool apart = std::all_of(rows.begin(), rows.end(), [this](const auto &row) {
        // Starts at -1 so that a first cell on column 0 passes. Example: one row has cells at 0
        // and 100 with text ending at 98 and 198, the next has cells at 0 and 150 with text ending
        // at 148 and 198. The narrowest columns are 0 to 98 and 150 to 198; the second row's first
        // cell takes both, its other cell starts on column 1 again, and the test fails.
        int taken = -1;
        for (const auto &cell : row->Cells) {
            const auto [first, last] = CellColumns(*cell);
            if (first <= taken)
                return false;
            taken = last;
        }
        return true;
    });
    if (!apart)
        Columns = everyLeftEdge(rows);

    const TRCPrinterInfo &printer = ExportFile.ReportControl->PrinterInfo;
    TBifXLSPageSetup &setup = Sheet->PageSetup;
    setup.PaperSize = quint8(printer.PaperCode & 0xFF);
    setup.FitWidth = 1;
    setup.FitHeight = 1;
    // Dividing by 25.4 turns millimetres into inches, so 12.7 becomes 0.5.
    setup.LeftMargin = printer.GetLeftMargin() / 25.4;
    setup.TopMargin = printer.GetTopMargin() / 25.4;
    setup.RightMargin = printer.GetRightMargin() / 25.4;
    setup.BottomMargin = printer.GetBottomMargin() / 25.4;
    setup.HeaderMargin = 0.0;
    setup.FooterMargin = 0.0;
    setup.Landscape = !printer.Portrait;

    // A column from 0 to 99 becomes 101 pixels wide.
    for (size_t i = 0; i < Columns.size(); ++i)
        Sheet->Col(qint32(i))->SetPixelWidth(Columns[i].Right - Columns[i].Left + 2);
}

bool TRCExportXls::ExportPage(int n)
{
    const report::Rows &rows = ExportFile.GotoPage(n);
    TFromProgress &progress = *ExportFile.Progress;
    progress.StartPage(n, int(rows.size()));
    // A band kind that comes back after others gets one empty row above it.
    quint16 seen = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Checked before every row, including the spacer below, so that no row is written at or
        // past the limit.
        if (SheetRow >= designer::sheetRowLimit)
            return false;
        const TRCReportLine &row = *rows[r];
        if (recordedKind(row.BandKind))
            seen |= quint16(1u << row.BandKind);
        Sheet->Row(SheetRow)->SetPixelHeight(row.GetHeight());
        // Cells are added from right to left, so if two ranges met on a column, the left cell's
        // would be the later one.
        for (int c = row.CellCount() - 1; c >= 0; --c)
            ExportCell(*row.GetCell(c));
        ++SheetRow;
        progress.SetPagePosition(SheetRow);
        // The last row of a page has no successor to compare with, so a page never ends with a
        // spacer.
        if (r + 1 == rows.size())
            continue;
        const unsigned char next = rows[r + 1]->BandKind;
        // Kinds 1, 1, 2, 1 give a spacer before the last row only. The limit of 15 keeps the shift
        // within the 16 bits of seen.
        if (next != row.BandKind && next <= 15 && (seen & (1u << next))) {
            if (SheetRow >= designer::sheetRowLimit)
                return false;
            Sheet->Row(SheetRow)->Height = qint32(std::nearbyint(Sheet->PageSetup.TopMargin * 1000 + 0.5));
            // Forgetting the kinds means each must appear again before its return counts: 1, 2, 1,
            // 2 gets one spacer, not two.
            seen = 0;
            ++SheetRow;
        }
    }
    return true;
}

// The range starts at the first column whose left edge is not left of the cell's, and ends at the
// first from there that reaches the end of its text. With columns 0 to 99, 100 to 149 and 150 to
// 199, a cell at 100 with text ending at 198 gets columns 1 and 2.
std::pair<int, int> TRCExportXls::CellColumns(const TRCReportCell &cell) const
{
    const int count = int(Columns.size());
    int c1 = 0;
    for (int i = 0; i < count; ++i)
        if (Columns[size_t(i)].Left >= cell.Left) {
            c1 = i;
            break;
        }
    // A cell reaching past every column ends in the last one.
    int c2 = std::max(c1, count - 1);
    for (int j = c1; j < count; ++j)
        if (Columns[size_t(j)].Right >= cell.TextRect.Right) {
            c2 = j;
            break;
        }
    return {c1, c2};
}

void TRCExportXls::ExportCell(const TRCReportCell &cell)
{
    const auto [c1, c2] = CellColumns(cell);
    TBifXLSRange &range = *Sheet->AddRange(c1, SheetRow, c2, SheetRow);
    if (cell.Kind == TRCReportCell::PictureKind) {
        ExportPicture(cell, c1, c2, SheetRow);
    } else {
        // An empty text is written as one space, so the range still gets a value.
        range.SetValue(db::Value(cell.Text.isEmpty() ? QStringLiteral(" ") : cell.Text));
        range.WrapText = cell.WordWrap ? 1 : 0;
        range.Rotation = 0;
        const TRCFont &font = *cell.Font;
        range.Font.Charset = font.Charset;
        range.Font.Name = font.Name;
        range.Font.Size = font.Size;
        range.Font.Bold = font.Bold;
        range.Font.Italic = font.Italic;
        // Without the second condition, the space standing in for an empty text would show an
        // underline.
        range.Font.Underline = font.Underline && !cell.Text.isEmpty();
    }
    if (cell.BackColor != noFill && cell.BackColor != white) {
        range.ForeColor = cell.BackColor;
        range.BackColor = white;
        range.FillPattern = 17;
    }
    // The alignment is shifted by one, 0 becoming 1, while the vertical one is passed on
    // unchanged.
    range.HAlign = quint8(cell.HAlign + 1);
    range.VAlign = cell.VAlign;
    const std::pair<bool, quint8> borders[] = {
        {cell.LeftBorder, 3}, {cell.TopBorder, 5}, {cell.RightBorder, 4}, {cell.BottomBorder, 2}};
    // A side without a border is left as the new range has it.
    for (const auto &[on, item] : borders)
        if (on)
            range.Borders.GetItem(item) = {0, 3, 1};
}

void TRCExportXls::ExportPicture(const TRCReportCell &cell, int c1, int c2, int row)
{
    const TRect &r = cell.CellRect;
    // Both edges count as part of the cell: 10 to 109 gives 100 pixels. The minimum of 1 keeps the
    // image valid for an empty rectangle.
    QImage image(std::max(1, r.Right - r.Left + 1), std::max(1, r.Bottom - r.Top + 1), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so whatever the picture does not cover must be filled
    // first.
    image.fill(Qt::white);
    {
        // The inner block ends the painter, and with it the painting, before the image is handed
        // to the sheet.
        QPainter painter(&image);
        cell.DrawPicture(TRect{0, 0, image.width(), image.height()}, painter);
    }
    // The end anchor is the corner just past the range, one column and one row further on.
    Sheet->AddImage(c1, row, c2 + 1, row + 1, image, true);
}

bool TRCExportXls::SaveWorkbook()
{
    // Only db::Error is turned into a message and false; other exceptions pass on to the caller.
    try {
        Workbook.SaveAs(FileName);
        return true;
    } catch (const db::Error &error) {
        showProblem(QStringLiteral("Excel文件保存失败：%1").arg(error.message()));
        return false;
    }
}

void designer::installExcelExport()
{
    // Every call of the factory makes a new exporter with its own empty workbook. It keeps a
    // reference to the bridge, which must therefore outlive it.
    TRCExportFile::setExporterFactory(
        [](TRCExportFile &bridge) -> std::unique_ptr<TRCExportFile::Exporter> { return std::make_unique<TRCExportXls>(bridge); });
}
