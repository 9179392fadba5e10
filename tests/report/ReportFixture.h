// Shared pieces of the report engine's tests: a printer catalogue that is the
// same on every machine (one A4 printer unless a test gives others), a
// sheet laid out on it, and the point a click on a cell aims at.
#pragma once

#include "platform/db/MemoryDataSet.h"
#include "report/PrinterCatalogue.h"
#include "report/RCReport.h"
#include "report/RCReportCell.h"
#include "report/RCReportControl.h"

#include <QPoint>
#include <QTemporaryDir>
#include <QWidget>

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

// The middle of a cell on its sheet, where a click on it lands.
inline QPoint centre(const TRCReportCell *cell)
{
    const TRect &r = cell->CellRect;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// An owner whose sheet never becomes the global sheet, as a designer's.
class BuilderForm : public QWidget, public report::PrivateSheetOwner {};

// A sheet of `rows` rows of `columns` cells each, all in the detail band.
void fillDetail(TRCReportControl &sheet, int rows, int columns);

// A form owning one data set, as the main window owns its report query,
// with the global sheet and a report component over it.
class QueryOwner : public QWidget, public report::DataSetOwner {
public:
    explicit QueryOwner(const QString &queryName = QStringLiteral("Main_AdoQuery"));
    std::vector<db::DataSet *> reportDataSets() const override { return {query.get()}; }
    std::unique_ptr<db::MemoryDataSet> query;
};

// A saved report of `records` rows (部门, 姓名, 金额) with a page number
// in its page header, its detail rows and a report tail with the sum.
class SavedReport : public testing::Test {
protected:
    SavedReport();
    void addRecords(int count);
    void save();

    PrintersScope printers;
    QueryOwner form;
    TRCReportControl *global = new TRCReportControl(&form);
    TRCReport report{&form};
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("测试报表.rcf"));
};

} // namespace reporttest
