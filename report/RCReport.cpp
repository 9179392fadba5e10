// Loading, previewing, printing and the designer's door.
#include "report/RCReport.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "report/PrinterCatalogue.h"
#include "report/RCPreview.h"
#include "report/RCVar.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

TRCReport::DesignerFactory &designerFactory()
{
    // Created on first use, so a factory can be installed even while other static objects are
    // still being set up.
    static TRCReport::DesignerFactory factory;
    return factory;
}

// The printer of the sheet's printer info, with the paper the report chose.
void choosePrinter(QPrinter &printer, const TRCReportControl &sheet)
{
    const report::PrinterDescription description =
        report::printerCatalogue().describe(sheet.PrinterInfo.PrinterName);
    // A description without a name is handled like the PDF printer and writes to a file in the
    // home folder.
    if (description.isPdf || description.name.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(QStringLiteral("报表打印.pdf")));
    } else {
        printer.setPrinterName(description.name);
    }
    // The layout is invalid until SetPaper has run; the printer then keeps its own paper.
    if (sheet.PrinterInfo.nextJobLayout().isValid())
        printer.setPageLayout(sheet.PrinterInfo.nextJobLayout());
    // Puts the painter's origin at the paper's edge instead of the printable area, which matches
    // the full paper rectangle Print hands to PrintPage.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("报表打印"));
}

} // namespace

TRCReport::TRCReport(QObject *owner)
    : QObject(owner)
{
    RCVar::ActiveReport = this;
}

TRCReport::~TRCReport() = default;

void TRCReport::Clear()
{
    // The sheet keeps its contents. With the name gone, the next Print skips loading and prepares
    // what the sheet holds.
    PrintRows = nullptr;
    FileName.clear();
}

void TRCReport::LoadFromFile(const QString &path)
{
    FileName = path;
    ReportControl->LoadFromFile(path);
}

void TRCReport::setDesignerFactory(DesignerFactory factory) { designerFactory() = std::move(factory); }

int TRCReport::Design() { return designerFactory() ? designerFactory()(*this) : 0; }

void TRCReport::Preview()
{
    if (!RCReport::PrinterInstalled()) {
        ui::showMessage(QStringLiteral("未安装打印机"), QStringLiteral("警告"), ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    // The window has no owner when there is no sheet or its parent isn't a widget.
    auto *owner = qobject_cast<QWidget *>(ReportControl ? ReportControl->parent() : nullptr);
    TForm_Preview preview(owner);
    TRCReportControl &sheet = *preview.RCReportControl1;
    sheet.OwnerReport = this;
    // The preview reads the file again into its own sheet, so changes in ReportControl that were
    // not saved don't show, and ReportControl itself isn't touched.
    sheet.LoadFromFile(FileName);
    sheet.PrepareReport();
    preview.SetPreviewFlag(true);
    preview.ShowPages();
}

void TRCReport::Print()
{
    if (!ReportControl)
        return;
    TRCReportControl &sheet = *ReportControl;
    // A named report is loaded again before printing, which replaces what the sheet held.
    if (!FileName.isEmpty())
        sheet.LoadFromFile(FileName);
    sheet.PrepareReport();
    // Counted after preparing, since the dialog's limits and the print range depend on it.
    const int pages = sheet.PageCount();
    QPrinter printer(QPrinter::HighResolution);
    choosePrinter(printer, sheet);
    printer.setFromTo(1, pages);
    QPrintDialog dialog(&printer, qobject_cast<QWidget *>(sheet.parent()));
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    // The range is cut to the pages there are: 3 to 99 in a report of 12 prints 3 to 12. Any
    // choice other than a page range prints them all.
    const int from = range ? std::max(1, printer.fromPage()) : 1;
    const int to = range ? std::min(pages, printer.toPage()) : pages;
    QPainter painter;
    if (!painter.begin(&printer))
        throw db::Error(QStringLiteral("无法开始打印：") + printer.printerName());
    // Measured after the dialog, where the user may have changed the printer, paper or resolution.
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int page = from; page <= to; ++page) {
        // begin() has already opened the first sheet of paper, so a new one is needed just between
        // pages.
        if (page > from)
            printer.newPage();
        sheet.CurrentPage = page;
        sheet.LoadPageForOutput(page);
        // Points at the sheet's own rows and copies nothing, so it is valid only while the sheet
        // lives.
        PrintRows = &sheet.PageRows;
        PrintPage(painter, paper);
    }
    painter.end();
    sheet.CurrentPage = std::max(1, from);
}

void TRCReport::PrintPage(QPainter &painter, const QRect &paper)
{
    if (!PrintRows || PrintRows->empty() || !ReportControl)
        return;
    const TRCReportControl &sheet = *ReportControl;
    painter.save();
    // The smaller factor fits both sides. A page of 793 x 1122 on paper of 4960 x 7016 device
    // pixels allows 6.2547 across and 6.2531 down; 6.2531 is used, and the page covers about 4959
    // pixels of the width.
    const double scale = std::min(double(paper.width()) / sheet.PageWidth, double(paper.height()) / sheet.PageHeight);
    painter.scale(scale, scale);
    report::paintRows(painter, *PrintRows, QRect(0, 0, sheet.PageWidth, sheet.PageHeight), true);
    painter.restore();
}
