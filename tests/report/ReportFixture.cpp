// The fixed printer and the sheets the report tests start from.
#include "ReportFixture.h"

namespace reporttest {

report::PrinterDescription a4Printer()
{
    report::PrinterDescription printer = report::pdfPrinter();
    printer.name = QStringLiteral("测试打印机");
    printer.resolution = 300;
    return printer;
}

PrintersScope::PrintersScope(std::vector<report::PrinterDescription> printers)
    : previous(report::setPrinterCatalogue(std::make_unique<report::FixedPrinterCatalogue>(std::move(printers))))
{
}

PrintersScope::~PrintersScope() { report::setPrinterCatalogue(std::move(previous)); }

void fillDetail(TRCReportControl &sheet, int rows, int columns)
{
    sheet.SetDefaultColumns(columns);
    sheet.AddDetailGrid(rows);
}

} // namespace reporttest
