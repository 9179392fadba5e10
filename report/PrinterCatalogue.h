// Which printers the report engine can print on and which papers each
// offers. The system's printers come from Qt's printer list; beside them
// stands our own PDF printer "PDF 文件", always there, so that a machine
// without printers can still print reports (into a file) and tests have a
// printer that behaves the same everywhere. Tests replace the whole
// catalogue with a fixed one (no printer at all, or given papers).
//
// Paper codes are the Windows paper numbers (QPageSize::windowsId()), 9 for
// A4, that report files store. Sizes are in millimetres, in portrait.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace report {

struct PaperEntry {
    QString name;
    int code = 0;
    QSizeF sizeMM; // width x height in portrait
};

struct PrinterDescription {
    QString name;
    std::vector<PaperEntry> papers; // in the order the printer reports them
    int defaultPaperCode = 9;
    bool defaultLandscape = false;
    int resolution = 600;           // dots per inch of its pages
    bool isPdf = false;             // prints into a PDF file
};

QString pdfPrinterName();

class PrinterCatalogue {
public:
    virtual ~PrinterCatalogue() = default;
    virtual QStringList printerNames() const = 0;
    virtual QString currentPrinter() const = 0; // empty when there is none
    virtual PrinterDescription describe(const QString &printer) const = 0;
};

// The catalogue in force: the system's until a test installs another.
const PrinterCatalogue &printerCatalogue();
// Installs a catalogue and returns the previous one; none restores the
// system's catalogue.
std::unique_ptr<PrinterCatalogue> setPrinterCatalogue(std::unique_ptr<PrinterCatalogue> catalogue);

// A catalogue of given printers, the first being the current one.
class FixedPrinterCatalogue : public PrinterCatalogue {
public:
    explicit FixedPrinterCatalogue(std::vector<PrinterDescription> printers);
    QStringList printerNames() const override;
    QString currentPrinter() const override;
    PrinterDescription describe(const QString &printer) const override;

private:
    std::vector<PrinterDescription> printers;
};

// Our PDF printer as the system's catalogue offers it.
PrinterDescription pdfPrinter();

} // namespace report
