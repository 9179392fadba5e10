// Shared pieces of the report engine's tests: a printer catalogue that is the
// same on every machine (one A4 printer unless a test gives others) and a
// sheet laid out on it.
#pragma once

#include "report/PrinterCatalogue.h"
#include "report/RCReportControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace reporttest {

// The PDF printer's papers, A4 by default, portrait.
report::PrinterDescription a4Printer();

// Installs a catalogue for its lifetime.
class PrintersScope {
public:
    explicit PrintersScope(std::vector<report::PrinterDescription> printers = {a4Printer()});
    ~PrintersScope();
    PrintersScope(const PrintersScope &) = delete;
    PrintersScope &operator=(const PrintersScope &) = delete;

private:
    std::unique_ptr<report::PrinterCatalogue> previous;
};

class SheetTest : public testing::Test {
protected:
    PrintersScope printers;
    std::unique_ptr<TRCReportControl> sheet = std::make_unique<TRCReportControl>();
};

// A sheet of `rows` rows of `columns` cells each, all in the detail band.
void fillDetail(TRCReportControl &sheet, int rows, int columns);

} // namespace reporttest
