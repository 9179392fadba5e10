// Exporting prepared pages to a workbook: the dialog's checks, the column
// layout, how cells and band changes map onto worksheet rows, one or many
// worksheets, saving, progress, and the preview's export button.
#include "../report/ReportFixture.h"
#include "designer/RCExportExcel.h"
#include "designer/RCExportExcelForm.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ProgressSeam.h"
#include "report/RCPreview.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace {

using reporttest::SavedReport;

// The first worksheet of a written file as python3-xlrd reads it, one line
// per worksheet row, made by `rowText` (a Python expression of the sheet s
// and the row r); nothing when python3 with xlrd is not installed.
std::optional<QStringList> readBack(const QString &file, const QString &rowText)
{
    // A separate process tries the import first, so that a missing interpreter or module yields
    // nullopt and the caller can skip. waitForFinished is also false when the program could not be
    // started. From here on, a failing reader counts as a test failure.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return std::nullopt;
    // `rowText` is spliced into the script as Python source, while the file goes in as an argument
    // and so needs no quoting whatever its path contains.
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlrd\n"
                                 "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "print('\\n'.join(%1 for r in range(s.nrows)))")
                      .arg(rowText),
                  file});
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Skipping empty parts removes the piece after the final newline that print adds. It also
    // drops a worksheet row for which `rowText` gives an empty string, so list positions match row
    // numbers only if no row comes out empty.
    return QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// --- the dialog's checks

struct EntryCase {
    const char *name;
    const char *file;
    bool chosen;
    // The page range, compared only when `chosen` is true.
    int first, last;
    // Empty when the entry is accepted.
    const char *error;
};

void PrintTo(const EntryCase &c, std::ostream *out) { *out << c.name; }

class ExportEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(ExportEntry, IsRefusedWithItsReason)
{
    const EntryCase &c = GetParam();
    EXPECT_EQ(designer::exportEntryError(QString::fromUtf8(c.file), c.chosen, c.first, c.last),
              QString::fromUtf8(c.error));
}

// A name of blanks counts as no name, and the extension is matched without regard to case. It has
// to end a file name that has something before it: "/tmp/.xls" is only an extension, and in
// "/tmp/a.xls/b" the dot belongs to the folder. The range 3 to 2 is an error with chosen pages and
// is ignored when all pages are exported.
INSTANTIATE_TEST_SUITE_P(
    Entries, ExportEntry,
    testing::Values(EntryCase{"blank name", "  ", false, 1, 1, "请输入文件名！"},
                    EntryCase{"xls", "/tmp/工资.xls", false, 1, 1, ""},
                    EntryCase{"upper case XLS", "/tmp/a.XLS", false, 1, 1, ""},
                    EntryCase{"xlsx", "/tmp/a.xlsx", false, 1, 1, "请输入扩展名为.xls的文件名！"},
                    EntryCase{"no extension", "/tmp/a", false, 1, 1, "请输入扩展名为.xls的文件名！"},
                    EntryCase{"only the extension", "/tmp/.xls", false, 1, 1, "请输入扩展名为.xls的文件名！"},
                    EntryCase{"dot in folder", "/tmp/a.xls/b", false, 1, 1, "请输入扩展名为.xls的文件名！"},
                    EntryCase{"last page first", "/tmp/a.xls", true, 3, 2, "请正确输入选定页面！"},
                    EntryCase{"last page first all pages", "/tmp/a.xls", false, 3, 2, ""}),
    casenames::CaseName{});

// --- a sheet whose template rows are also its prepared pages

class SheetExport : public reporttest::SheetTest {
protected:
    // The exporters made from this bridge read the fixture's sheet, so a test lays out `sheet` and
    // needs no further wiring.
    SheetExport() { bridge.ReportControl = sheet.get(); }

    // The template rows become `pages` identical prepared pages.
    void templateAsPages(int pages)
    {
        // The layout is brought up to date before the rows are saved. They are swapped into
        // PageRows for the time of saving and swapped back afterwards, which leaves the sheet with
        // its template rows as before. Page numbers start at 1.
        sheet->UpdateLayout();
        sheet->PageRows.swap(sheet->Rows);
        for (int page = 1; page <= pages; ++page)
            sheet->SavePageStream(page);
        sheet->PageRows.swap(sheet->Rows);
    }

    // Runs the export with the dialog filled by `fill`, then confirmed or
    // cancelled.
    std::unique_ptr<TRCExportXls> exportWith(const std::function<void(TForm_ExportExcel &)> &fill,
                                             bool confirm = true)
    {
        // Handed back to the caller after the run, so that a test can still look at its workbook
        // and at Confirmed.
        auto exporter = std::make_unique<TRCExportXls>(bridge);
        bridge.Progress = std::make_unique<TFromProgress>();
        // The script must exist before Execute, which opens the dialog it answers. The cast to a
        // reference throws if some other dialog comes up, so a wrong dialog cannot pass unnoticed.
        ui::ModalScript script([&](QDialog &dialog) {
            auto &form = dynamic_cast<TForm_ExportExcel &>(dialog);
            fill(form);
            if (confirm)
                form.BitBtn1Click();
            else
                form.BitBtn2->click();
            // The result is taken from the form and not fixed here, so what the form's own
            // handlers decided is what Execute gets to see.
            return form.result();
        });
        exporter->Execute(QString());
        return exporter;
    }

    TRCExportFile bridge;
    // Must stand before `file`, whose initializer asks it for a path, because members are
    // initialised in the order of their declaration. The directory is removed together with the
    // fixture.
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("导出.xls"));
};

TEST_F(SheetExport, ColumnsComeFromTheWidestTemplateRowWithTheNarrowestCells)
{
    // The three rows end up with 3, 5 and 4 cells, so five columns are expected, as many as the
    // widest row has.
    sheet->SetDefaultColumns(3);
    sheet->AddDetailGrid(3);
    sheet->SetRowCells(1, report::DetailBand, 5);
    sheet->SetRowCells(2, report::DetailBand, 4);
    sheet->UpdateLayout();
    TRCExportXls exporter(bridge);
    exporter.StartSingleSheet();
    ASSERT_EQ(exporter.Columns.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The right edge of column i is the smallest right edge among the rows that have an i-th
        // cell. Column 3 is therefore decided by rows 1 and 2, and column 4 by row 1 alone.
        int right = INT_MAX;
        for (int r = 0; r < 3; ++r)
            if (i < sheet->GetRow(r)->CellCount())
                right = std::min(right, sheet->GetCell(r, i)->TextRect.Right);
        EXPECT_EQ(exporter.Columns[size_t(i)].Right, right) << i;
        // The worksheet column is two pixels wider than the distance between its edges.
        EXPECT_EQ(exporter.Sheet->Col(i)->GetPixelWidth(), right - exporter.Columns[size_t(i)].Left + 2) << i;
    }
}

TEST_F(SheetExport, RowsSplitDifferentlyKeepEveryCellInAColumnOfItsOwn)
{
    // Three equal cells above and below fields of one, six and three tenths
    // of the width: the last field starts right of the last third's edge.
    sheet->SetDefaultColumns(3);
    sheet->AddPageHeader(1);
    sheet->AddDetailGrid(1);
    sheet->AddPageFooter(1);
    const int width = sheet->UsableWidth;
    TRCReportLine &fields = *sheet->GetRow(1);
    fields.GetCell(0)->SetWidth(width / 10);
    fields.GetCell(1)->SetWidth(width * 6 / 10);
    // Taken as the remainder, so that the three widths add up exactly despite integer division: a
    // width of 1005 gives 100, 603 and 302.
    fields.GetCell(2)->SetWidth(width - width / 10 - width * 6 / 10);
    // Serves both as the source of the cell texts and as the expected result, with a bar between
    // cells.
    const QStringList rows{QStringLiteral("单位|日期|页码"), QStringLiteral("一号|客户甲|七件"),
                           QStringLiteral("负责人|审核|制表")};
    for (int r = 0; r < 3; ++r) {
        const QStringList texts = rows[r].split(u'|');
        for (int i = 0; i < 3; ++i)
            sheet->GetCell(r, i)->SetText(texts[i]);
    }
    templateAsPages(1);
    exportWith([&](TForm_ExportExcel &form) { form.FileEd->setText(file); });
    // Blank values are left out before joining, so the comparison does not depend on which columns
    // the texts landed in. Two cells sharing one column would lose a text and make the row differ.
    const auto sheetRows =
        readBack(file, QStringLiteral("'|'.join(str(v).strip() for v in s.row_values(r) if str(v).strip())"));
    if (!sheetRows)
        GTEST_SKIP() << "python3 with xlrd is not installed";
    EXPECT_EQ(*sheetRows, rows);
}

TEST_F(SheetExport, PageSetupFollowsThePrinterInMillimetres)
{
    reporttest::fillDetail(*sheet, 1, 2);
    // The margins go in as left, top and right in millimetres and come out in inches: 25.4 gives
    // 1.0, 20.0 gives about 0.787 and 12.7 gives 0.5.
    sheet->SetMargins(25.4, 20.0, 12.7, 0.0);
    sheet->PrinterInfo.Portrait = false;
    TRCExportXls exporter(bridge);
    exporter.StartSingleSheet();
    const TBifXLSPageSetup &setup = exporter.Sheet->PageSetup;
    // Only the low byte of the paper code is compared, so a code of 257 would be expected as 1.
    EXPECT_EQ(setup.PaperSize, quint8(sheet->PrinterInfo.PaperCode & 0xFF));
    EXPECT_DOUBLE_EQ(setup.LeftMargin, 1.0);
    EXPECT_NEAR(setup.TopMargin, 0.787, 0.001);
    EXPECT_DOUBLE_EQ(setup.RightMargin, 0.5);
    EXPECT_TRUE(setup.Landscape);
}

struct PlaceCase {
    const char *name;
    int left, right; // of the cell, against columns [0,100) [100,200) [200,300)
    // Zero-based column numbers, both inclusive.
    int first, last;
};

void PrintTo(const PlaceCase &c, std::ostream *out) { *out << c.name; }

class CellPlace : public testing::TestWithParam<PlaceCase> {
protected:
    // Constructed before the test body builds its report control and destroyed after that control
    // is gone.
    reporttest::PrintersScope printers;
};

TEST_P(CellPlace, SpansTheColumnsItCovers)
{
    const PlaceCase &c = GetParam();
    TRCReportControl sheet;
    TRCExportFile bridge;
    bridge.ReportControl = &sheet;
    TRCExportXls exporter(bridge);
    // Worksheet and columns are set by hand in place of StartSingleSheet, so that the span depends
    // on three known columns and not on a layout.
    exporter.Sheet = exporter.Workbook.AddSheet();
    exporter.Columns = {{0, 100}, {100, 200}, {200, 300}};
    TRCReportCell cell;
    // The left edge is read from Left and the right edge from TextRect, so these two are all that
    // a case has to set.
    cell.Left = c.left;
    cell.TextRect.Right = c.right;
    exporter.ExportCell(cell);
    ASSERT_EQ(exporter.Sheet->RangeCount(), 1);
    const TBifXLSRange &range = *exporter.Sheet->GetRange(0);
    EXPECT_EQ(range.Left, c.first);
    EXPECT_EQ(range.Right, c.last);
    EXPECT_EQ(range.Top, range.Bottom);
}

// The expected first column is the first whose left edge is at or beyond the cell's, else 0; the
// last is the first whose right edge is at or beyond the cell's, else the final one. A cell from
// 50 to 300 thus starts at column 1, whose left edge is 100, and ends at column 2. From 250 no
// left edge qualifies, so the span begins at 0.
INSTANTIATE_TEST_SUITE_P(Cells, CellPlace,
                         testing::Values(PlaceCase{"one column", 100, 200, 1, 1},
                                         PlaceCase{"two columns", 0, 150, 0, 1},
                                         PlaceCase{"between left edges", 50, 300, 1, 2},
                                         PlaceCase{"past every right edge", 100, 400, 1, 2},
                                         PlaceCase{"right of every left edge", 250, 280, 0, 2}),
                         casenames::CaseName{});

TEST_F(SheetExport, CellsKeepTextFillAlignmentAndBorders)
{
    reporttest::fillDetail(*sheet, 1, 4);
    TRCReportCell &plain = *sheet->GetCell(0, 0);
    plain.SetText({});
    // This colour and the white of the third cell are both expected to give no fill pattern, while
    // the 0 of the second cell is a real black that must be filled.
    plain.SetBackColor(0x1FFFFFFF);
    TRCReportCell &filled = *sheet->GetCell(0, 1);
    filled.SetText(QStringLiteral("工资"));
    filled.SetBackColor(0);
    filled.HAlign = 2;
    filled.VAlign = 0;
    filled.GetFont().Bold = true;
    filled.GetFont().Underline = true;
    filled.SetLeftBorder(false);
    filled.SetTopBorder(false);
    sheet->GetCell(0, 2)->SetBackColor(0xFFFFFF);
    TRCReportCell &picture = *sheet->GetCell(0, 3);
    picture.Kind = TRCReportCell::PictureKind;
    picture.Picture = QImage(8, 8, QImage::Format_RGB32);
    picture.Picture.fill(Qt::red);
    templateAsPages(1);
    TRCExportXls exporter(bridge);
    // As Execute is not used, the test makes the preparations itself: a progress window and a
    // started worksheet have to be there before a page is exported.
    bridge.Progress = std::make_unique<TFromProgress>();
    exporter.StartSingleSheet();
    ASSERT_TRUE(exporter.ExportPage(1));
    const TBifXLSWorksheet &out = *exporter.Sheet;
    // The picture's cell gets a range too, so range n belongs to cell 3 - n.
    ASSERT_EQ(out.RangeCount(), 4);
    // Cells go in from right to left.
    const TBifXLSRange &blank = *out.GetRange(3);
    // An empty text is written as a single space.
    EXPECT_EQ(blank.Text(), QStringLiteral(" "));
    EXPECT_EQ(blank.FillPattern, 0);
    EXPECT_FALSE(blank.Font.Underline);
    const TBifXLSRange &range = *out.GetRange(2);
    EXPECT_EQ(range.Text(), QStringLiteral("工资"));
    EXPECT_EQ(range.FillPattern, 17);
    EXPECT_EQ(range.ForeColor, 0);
    // The cell's 2 becomes a 3 here, so the worksheet's alignment numbers are not those of the
    // cell. The vertical 0 stays 0.
    EXPECT_EQ(range.HAlign, 3);
    EXPECT_EQ(range.VAlign, 0);
    EXPECT_TRUE(range.Font.Bold);
    EXPECT_TRUE(range.Font.Underline);
    EXPECT_EQ(range.Font.Name, QStringLiteral("宋体"));
    // The left and top borders were switched off above, which leaves items 3 and 5 without a line;
    // the other two sides keep theirs.
    EXPECT_FALSE(range.Borders.GetItem(3).Present());
    EXPECT_FALSE(range.Borders.GetItem(5).Present());
    for (const quint8 item : {2, 4})
        EXPECT_EQ(range.Borders.GetItem(item).LineStyle, 3) << int(item);
    EXPECT_EQ(out.GetRange(1)->FillPattern, 0);
    ASSERT_EQ(out.Images.Count(), 1);
    // The far corner is given as the next column and row: a picture in cell 3 of row 0 reaches to
    // column 4 and row 1.
    EXPECT_EQ(out.Images.GetImage(0)->Col1, 3);
    EXPECT_EQ(out.Images.GetImage(0)->Col2, 4);
    EXPECT_EQ(out.Images.GetImage(0)->Row2, 1);
    EXPECT_EQ(out.GetRange(0)->Left, 3);
    // The range beneath a picture stays really empty and does not get the space written for an
    // empty text cell.
    EXPECT_TRUE(out.GetRange(0)->Text().isEmpty());
}

TEST_F(SheetExport, ABandKindThatComesBackGetsOneSpacerRow)
{
    // The second 9 is the first kind to return after other kinds, so the spacer goes before it.
    // The two neighbouring 5s are one run and need none, and the 5 and 10 that return later add no
    // second one. Nine rows and a spacer make ten worksheet rows a page.
    const std::vector<unsigned char> kinds{3, 9, 5, 5, 10, 9, 5, 10, 6};
    reporttest::fillDetail(*sheet, int(kinds.size()), 1);
    for (size_t r = 0; r < kinds.size(); ++r)
        sheet->GetRow(int(r))->BandKind = kinds[r];
    templateAsPages(2);
    TRCExportXls exporter(bridge);
    bridge.Progress = std::make_unique<TFromProgress>();
    exporter.StartSingleSheet();
    ASSERT_TRUE(exporter.ExportPage(1));
    ASSERT_TRUE(exporter.ExportPage(2));
    // Rows 0-4, the spacer at 5, rows 6-9; the second page follows at once.
    EXPECT_EQ(exporter.SheetRow, 20);
    const TBifXLSWorksheet &out = *exporter.Sheet;
    for (const int spacer : {5, 15}) {
        // The spacer is a row with a height of its own in which no range starts.
        EXPECT_EQ(out.FindRow(spacer)->Height, 788) << spacer;
        for (int n = 0; n < out.RangeCount(); ++n)
            EXPECT_NE(out.GetRange(n)->Top, spacer);
    }
    // With one cell a row, the last range added is the last row of the second page.
    EXPECT_EQ(out.GetRange(out.RangeCount() - 1)->Top, 19);
}

TEST_F(SheetExport, APageThatWouldPassTheLastWorksheetRowIsRefused)
{
    reporttest::fillDetail(*sheet, 2, 1);
    templateAsPages(1);
    TRCExportXls exporter(bridge);
    bridge.Progress = std::make_unique<TFromProgress>();
    exporter.StartSingleSheet();
    // Leaves room for exactly the two rows of one page. The first export fills them and brings
    // SheetRow to the limit, so the second has no row left.
    exporter.SheetRow = designer::sheetRowLimit - 2;
    EXPECT_TRUE(exporter.ExportPage(1));
    EXPECT_FALSE(exporter.ExportPage(1));
}

TEST_F(SheetExport, OneSheetPerPageWritesTheFileOnceWithAllSheets)
{
    reporttest::fillDetail(*sheet, 2, 2);
    templateAsPages(3);
    const auto exporter = exportWith([&](TForm_ExportExcel &form) {
        form.FileEd->setText(file);
        form.MultSheet->setChecked(true);
        form.RB2->setChecked(true);
        // Pages 2 to 3 of three are chosen, which makes two worksheets. They are named by their
        // own count from 1 and not by page number.
        form.UpDown1->setValue(2);
        form.UpDown2->setValue(3);
    });
    ASSERT_TRUE(exporter->Confirmed);
    ASSERT_EQ(exporter->Workbook.SheetCount(), 2);
    EXPECT_EQ(exporter->Workbook.GetSheet(0)->Name, QStringLiteral("Sheet1"));
    EXPECT_EQ(exporter->Workbook.GetSheet(1)->Name, QStringLiteral("Sheet2"));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(SheetExport, AFailedSaveIsShownOnce)
{
    reporttest::fillDetail(*sheet, 1, 1);
    templateAsPages(3);
    // Must be in place before the export so that the message is recorded.
    ui::MessageRecorder messages;
    exportWith([&](TForm_ExportExcel &form) {
        // The folder does not exist, so saving fails. Three pages on three worksheets must still
        // give one message, as the file is saved once for all of them.
        form.FileEd->setText(folder.filePath(QStringLiteral("无此目录/导出.xls")));
        form.MultSheet->setChecked(true);
    });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Excel文件保存失败：")));
}

TEST_F(SheetExport, DialogOpensEmptyOnAllPagesAndCancelWritesNothing)
{
    reporttest::fillDetail(*sheet, 1, 1);
    templateAsPages(4);
    ui::ProgressRecorder progress;
    const auto exporter = exportWith([&](TForm_ExportExcel &form) {
        // Checked before anything is filled in, so these are the values the dialog opens with; the
        // upper page number starts at the page count.
        EXPECT_TRUE(form.FileEd->text().isEmpty());
        EXPECT_TRUE(form.RB1->isChecked());
        EXPECT_EQ(form.UpDown1->value(), 1);
        EXPECT_EQ(form.UpDown2->value(), 4);
        // A valid name is entered so that only the cancelling can be the reason why no file
        // appears.
        form.FileEd->setText(file);
    }, false);
    EXPECT_FALSE(exporter->Confirmed);
    EXPECT_FALSE(QFileInfo::exists(file));
    // The progress window must not come up at all when the dialog is cancelled.
    EXPECT_TRUE(progress.steps().isEmpty());
}

// --- through the preview's export button

class PreviewExport : public SavedReport {
protected:
    PreviewExport() { designer::installExcelExport(); }
    // The factory is set through a static call and would outlive the test, so it is cleared again
    // for the tests that follow.
    ~PreviewExport() override { TRCExportFile::setExporterFactory({}); }
};

TEST_F(PreviewExport, ShowsProgressWhileExportingAndReturnsToThePageShown)
{
    // Enough records for more than two pages, asserted below; otherwise the absence of page 3 from
    // the file would prove nothing.
    addRecords(150);
    save();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("工资.xls"));
    ui::ProgressRecorder progress;
    int pages = 0, pageAfter = 0, rowsOfTwoPages = 0;
    // One script answers two nested dialogs. The preview comes first, and its export button opens
    // the export form while the preview's branch is still running. The pointer cast gives null for
    // the preview, which then falls through to the code below.
    ui::ModalScript script([&](QDialog &dialog) {
        if (auto *form = dynamic_cast<TForm_ExportExcel *>(&dialog)) {
            form->FileEd->setText(file);
            // The lower page number keeps its opening value of 1, so pages 1 and 2 are exported.
            form->RB2->setChecked(true);
            form->UpDown2->setValue(2);
            form->BitBtn1Click();
            return form->result();
        }
        auto &preview = dynamic_cast<TForm_Preview &>(dialog);
        pages = preview.RCReportControl1->PageCount();
        // Loading a page replaces PageRows, so the rows are counted page by page, before the
        // preview is moved on and the export starts.
        for (const int page : {1, 2}) {
            preview.RCReportControl1->LoadPageForOutput(page);
            rowsOfTwoPages += int(preview.RCReportControl1->PageRows.size());
        }
        preview.Next_SpeedButtonClick();
        EXPECT_TRUE(preview.SpeedButton1->isEnabled());
        preview.SpeedButton1Click();
        // The export goes through pages of the same control, so the number of the page on view is
        // read again afterwards; it must be the 2 reached by the step forward.
        pageAfter = preview.RCReportControl1->CurrentPage;
        return int(QDialog::Rejected);
    });
    report.Preview();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(pageAfter, 2);
    ASSERT_GE(progress.steps().size(), 3);
    EXPECT_EQ(progress.steps().front().kind, ui::ProgressStep::Kind::Shown);
    EXPECT_EQ(progress.steps().back().kind, ui::ProgressStep::Kind::Closed);
    // Exactly one closing step, which together with the line above means that the window was
    // closed only at the very end.
    EXPECT_EQ(std::count_if(progress.steps().begin(), progress.steps().end(),
                            [](const ui::ProgressStep &step) { return step.kind == ui::ProgressStep::Kind::Closed; }),
              1);
    ASSERT_TRUE(QFileInfo::exists(file));

    const auto column = readBack(file, QStringLiteral("str(s.cell_value(r, 0))"));
    if (!column)
        GTEST_SKIP() << "python3 with xlrd is not installed";
    // Every row of pages 1 and 2, with no spacer between them.
    EXPECT_EQ(column->count(), rowsOfTwoPages);
    EXPECT_EQ(column->first(), QStringLiteral("第1页"));
    EXPECT_TRUE(column->contains(QStringLiteral("第2页")));
    EXPECT_FALSE(column->contains(QStringLiteral("第3页")));
    EXPECT_TRUE(column->contains(QStringLiteral("员工1")));
}

} // namespace
