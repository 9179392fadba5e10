// The fixed printer and the sheets the report tests start from.
#include "ReportFixture.h"

namespace reporttest {

// The papers come from the PDF printer; a fixed name and a resolution of 300 replace its own.
report::PrinterDescription a4Printer()
{
    report::PrinterDescription printer = report::pdfPrinter();
    printer.name = QStringLiteral("测试打印机");
    printer.resolution = 300;
    return printer;
}

// Installing hands back the catalogue it replaces. The scope owns that one until the destructor
// puts it back, so nested scopes have to end in reverse order.
PrintersScope::PrintersScope(std::vector<report::PrinterDescription> printers)
    : previous(report::setPrinterCatalogue(std::make_unique<report::FixedPrinterCatalogue>(std::move(printers))))
{
}

PrintersScope::~PrintersScope() { report::setPrinterCatalogue(std::move(previous)); }

void fillDetail(TRCReportControl &sheet, int rows, int columns)
{
    // The columns come first because the rows added next are laid out with that number of cells.
    sheet.SetDefaultColumns(columns);
    sheet.AddDetailGrid(rows);
}

QueryOwner::QueryOwner(const QString &queryName)
    : query(std::make_unique<db::MemoryDataSet>(
          std::vector<db::FieldDef>{{QStringLiteral("部门"), db::FieldKind::String, 10},
                                    {QStringLiteral("姓名"), db::FieldKind::String, 10},
                                    {QStringLiteral("金额"), db::FieldKind::Float}}))
{
    query->setName(queryName);
    query->createDataSet();
}

// The bands are added from top to bottom, so the header is row 0, the detail row 1 and the tail
// row 2; the cell addresses rely on that order.
SavedReport::SavedReport()
{
    report.ReportControl = global;
    global->SetDefaultColumns(2);
    global->AddPageHeader(1);
    global->GetCell(0, 0)->SetText(QStringLiteral("#[页码]"));
    global->GetCell(0, 0)->SetDisplayFormat(QStringLiteral("第0页 共0页"));
    global->GetCell(0, 1)->SetText(QStringLiteral("#[总页数]"));
    global->GetCell(0, 1)->SetDisplayFormat(QStringLiteral("第0页 共0页"));
    global->AddDetailGrid(1);
    global->GetCell(1, 0)->SetText(QStringLiteral("#姓名#"));
    global->GetCell(1, 1)->SetText(QStringLiteral("#金额#"));
    global->GetCell(1, 1)->SetDisplayFormat(QStringLiteral("#,###.##"));
    global->AddReportTail(1);
    global->GetCell(2, 0)->SetText(QStringLiteral("合计"));
    global->GetCell(2, 1)->SetText(QStringLiteral("Sum(#金额#)"));
    global->SetMasterDataSet(form.query.get());
    global->UpdateLayout();
}

void SavedReport::addRecords(int count)
{
    for (int i = 0; i < count; ++i) {
        form.query->append();
        // Integer division splits the records into up to three runs: with 7, they get 0, 0, 0, 1,
        // 1, 2, 2. A count of 0 skips the loop, so nothing is divided by zero.
        form.query->fieldByName(QStringLiteral("部门")).setValue(QStringLiteral("部%1").arg(i * 3 / count));
        form.query->fieldByName(QStringLiteral("姓名")).setValue(QStringLiteral("员工%1").arg(i + 1));
        form.query->fieldByName(QStringLiteral("金额")).setValue(double(i + 1));
        form.query->post();
    }
}

void SavedReport::save()
{
    global->SaveToFile(file);
    report.FileName = file;
}

} // namespace reporttest
