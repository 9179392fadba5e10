// The system's printer catalogue (Qt's printers plus our PDF printer) and the
// fixed one tests install.
#include "report/PrinterCatalogue.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace report {

namespace {

PaperEntry paperOf(const QPageSize &size)
{
    // The Windows number is 0 for a paper that has none, so such papers cannot be told apart by
    // code.
    return {size.name(), size.windowsId(), size.size(QPageSize::Millimeter)};
}

class SystemPrinterCatalogue : public PrinterCatalogue {
public:
    QStringList printerNames() const override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        // Added last and unconditionally, so this list is never empty.
        names.append(pdfPrinterName());
        return names;
    }

    QString currentPrinter() const override
    {
        const QString name = QPrinterInfo::defaultPrinterName();
        return name.isEmpty() ? pdfPrinterName() : name;
    }

    PrinterDescription describe(const QString &printer) const override
    {
        // This test comes first because Qt's printer list does not know the PDF printer.
        if (printer == pdfPrinterName())
            return pdfPrinter();
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        PrinterDescription description;
        description.name = printer;
        for (const QPageSize &size : info.supportedPageSizes())
            description.papers.push_back(paperOf(size));
        description.defaultPaperCode = info.defaultPageSize().windowsId();
        const QList<int> resolutions = info.supportedResolutions();
        // The last resolution reported wins: 300, 600, 1200 gives 1200. A printer that reports
        // none keeps the structure's default of 600.
        if (!resolutions.isEmpty())
            description.resolution = resolutions.last();
        return description;
    }
};

std::unique_ptr<PrinterCatalogue> &installed()
{
    // Built on first use, so it does not depend on the initialisation order of other files'
    // statics.
    static std::unique_ptr<PrinterCatalogue> catalogue = std::make_unique<SystemPrinterCatalogue>();
    return catalogue;
}

} // namespace

QString pdfPrinterName() { return QStringLiteral("PDF 文件"); }

PrinterDescription pdfPrinter()
{
    PrinterDescription description;
    description.name = pdfPrinterName();
    for (const QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4,
                                           QPageSize::B5, QPageSize::Letter, QPageSize::Legal})
        description.papers.push_back(paperOf(QPageSize(id)));
    // Gives 9, the same code that PrinterDescription starts with.
    description.defaultPaperCode = QPageSize(QPageSize::A4).windowsId();
    description.resolution = 1200;
    description.isPdf = true;
    return description;
}

// The reference lasts only as long as the installed catalogue. After setPrinterCatalogue the old
// object belongs to whoever took the return value, and dies with it.
const PrinterCatalogue &printerCatalogue() { return *installed(); }

std::unique_ptr<PrinterCatalogue> setPrinterCatalogue(std::unique_ptr<PrinterCatalogue> catalogue)
{
    std::unique_ptr<PrinterCatalogue> previous = std::move(installed());
    // The slot is never left null, because printerCatalogue dereferences it unchecked.
    installed() = catalogue ? std::move(catalogue) : std::make_unique<SystemPrinterCatalogue>();
    return previous;
}

FixedPrinterCatalogue::FixedPrinterCatalogue(std::vector<PrinterDescription> printers)
    : printers(std::move(printers))
{
}

QStringList FixedPrinterCatalogue::printerNames() const
{
    QStringList names;
    for (const PrinterDescription &printer : printers)
        names.append(printer.name);
    return names;
}

QString FixedPrinterCatalogue::currentPrinter() const
{
    // front() on an empty vector is undefined, so a catalogue without printers answers with an
    // empty name.
    return printers.empty() ? QString() : printers.front().name;
}

PrinterDescription FixedPrinterCatalogue::describe(const QString &printer) const
{
    for (const PrinterDescription &description : printers)
        if (description.name == printer)
            return description;
    // An unknown name is no error: the caller gets an empty name, no papers, paper code 9 and
    // resolution 600.
    return {};
}

} // namespace report
