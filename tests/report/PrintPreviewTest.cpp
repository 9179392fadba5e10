// The preview window, printing to a PDF file through the print dialog's
// script, and the export's progress window.
#include "ReportFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ProgressSeam.h"
#include "report/RCPreview.h"
#include "report/RCProgressForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace {

using reporttest::SavedReport;

// Needs the pdftotext program on the path. If it does not start, the result is an empty string, so
// a test should also look for a text that must be there and not only for missing ones. The final
// "-" sends the text to standard output.
QString pdfText(const QString &file)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

TEST_F(SavedReport, PreviewWithoutPrinterWarnsAndShowsNothing)
{
    save();
    // An empty list stands for a machine without printers while this object lives.
    reporttest::PrintersScope none(std::vector<report::PrinterDescription>{});
    ui::MessageRecorder messages;
    // The script would answer a preview if one opened; its list of shown dialogs staying empty
    // proves that none did.
    ui::ModalScript script([](QDialog &) { return int(QDialog::Rejected); });
    report.Preview();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("未安装打印机"));
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("警告"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(SavedReport, PreviewStepsThePagesItPreparedOnce)
{
    addRecords(150);
    save();
    QStringList boxes;
    int zoomAfterSteps = 0;
    ui::ModalScript script([&](QDialog &dialog) {
        // The cast to a reference throws if the dialog shown is not the preview, so the script
        // cannot go on with the wrong window.
        auto &preview = dynamic_cast<TForm_Preview &>(dialog);
        // The page box is noted at the start, after two steps forward and after one back: 1, 3, 2.
        // The 150 records are there to fill at least three pages.
        boxes << preview.Page_Edit->text();
        preview.Next_SpeedButtonClick();
        preview.Next_SpeedButtonClick();
        boxes << preview.Page_Edit->text();
        preview.Previous_SpeedButtonClick();
        boxes << preview.Page_Edit->text();
        const int start = preview.zoom();
        for (int i = 0; i < 3; ++i)
            preview.SpeedButton4Click();
        zoomAfterSteps = preview.zoom() - start;
        preview.resize(800, 610);
        // Fits the zoom to the window's size, so the 44 checked next belongs to 800 by 610 and
        // changes with those numbers.
        preview.FormResize();
        EXPECT_EQ(preview.zoom(), 44);
        EXPECT_EQ(preview.PrintBtn->toolTip(), QStringLiteral("打印"));
        EXPECT_FALSE(preview.Page_Edit->isEnabled());
        return int(QDialog::Rejected);
    });
    report.Preview();
    ASSERT_EQ(script.shown(), QStringList{QStringLiteral("Form_Preview")});
    // Checked with ASSERT because the lines below index three entries.
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("1/")));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("3/")));
    EXPECT_TRUE(boxes[2].startsWith(QStringLiteral("2/")));
    EXPECT_EQ(zoomAfterSteps, 30);
    EXPECT_EQ(global->PageCount(), 0); // the global sheet prepares only to print
}

TEST_F(SavedReport, ZoomStaysBetween25And250)
{
    TForm_Preview preview;
    for (int i = 0; i < 40; ++i)
        preview.SpeedButton4Click();
    // Steps of 10 go from 245 to 255, beyond the limit of 250, so the zoom stops at 245. Downwards
    // the same steps land exactly on 25.
    EXPECT_EQ(preview.zoom(), 245);
    // The width is the page width times the zoom; adding 0.5 before the cast rounds to the nearest
    // pixel.
    EXPECT_EQ(preview.RCReportControl1->width(), int(preview.RCReportControl1->PageWidth * 2.45 + 0.5));
    for (int i = 0; i < 40; ++i)
        preview.SpeedButton5Click();
    EXPECT_EQ(preview.zoom(), 25);
}

TEST_F(SavedReport, PrintsTheChosenPagesIntoAPdf)
{
    addRecords(150);
    save();
    const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
    ui::ModalScript script([&](QDialog &dialog) {
        auto &print = dynamic_cast<QPrintDialog &>(dialog);
        QPrinter &printer = *print.printer();
        EXPECT_EQ(printer.docName(), QStringLiteral("报表打印"));
        // The printer is set up inside the script, before the dialog is accepted, because printing
        // starts once the dialog has returned.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    report.Print();
    // The chosen range ends at page 3, so the report must have that many pages.
    ASSERT_GE(global->PageCount(), 3);
    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so two of them mean two printed pages.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("第2页"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第3页")));
    EXPECT_FALSE(text.contains(QStringLiteral("第1页")));
}

TEST_F(SavedReport, CancelledPrintPrintsNothing)
{
    save();
    const QString pdf = folder.filePath(QStringLiteral("none.pdf"));
    ui::ModalScript script([&](QDialog &dialog) {
        // The file name is set even though the dialog is cancelled, so a print that went ahead
        // would leave a file to find.
        dynamic_cast<QPrintDialog &>(dialog).printer()->setOutputFileName(pdf);
        return int(QDialog::Rejected);
    });
    report.Print();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(SavedReport, DesignRunsTheInstalledDesigner)
{
    // No designer is installed yet, and the call then reports a rejected dialog.
    EXPECT_EQ(report.Design(), int(QDialog::Rejected));
    TRCReport::setDesignerFactory([](TRCReport &designed) { return designed.FileName.isEmpty() ? 0 : 1; });
    save();
    EXPECT_EQ(report.Design(), int(QDialog::Accepted));
    // The factory is static and would stay in force for later tests, so it is removed again.
    TRCReport::setDesignerFactory({});
}

TEST(ProgressWindow, ClosesAfterItsLastPage)
{
    // The recorder is created before the window, so that it sees the first step, the showing.
    ui::ProgressRecorder recorder;
    TFromProgress progress;
    // The total is given before the window is shown; it appears in the label's text and tells the
    // window which page is the last.
    progress.SetTotalPages(2);
    progress.ShowProgress();
    for (int page = 1; page <= 2; ++page) {
        progress.StartPage(page, 3);
        EXPECT_EQ(progress.Label1->text(), QStringLiteral("正在处理第%1/2页").arg(page));
        for (int row = 1; row <= 3; ++row)
            progress.SetPagePosition(row);
    }
    ASSERT_FALSE(recorder.steps().isEmpty());
    EXPECT_EQ(recorder.steps().front().kind, ui::ProgressStep::Kind::Shown);
    EXPECT_EQ(recorder.steps().back().kind, ui::ProgressStep::Kind::Closed);
    int closed = 0;
    for (const ui::ProgressStep &step : recorder.steps())
        closed += step.kind == ui::ProgressStep::Kind::Closed;
    // The window must close once, after row 3 of page 2, and not at the end of page 1 as well.
    EXPECT_EQ(closed, 1);
}

} // namespace
