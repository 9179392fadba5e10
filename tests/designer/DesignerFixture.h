// A designer window over a form that owns the global sheet and a query, on
// the fixed test printer, with its recent-file list in a folder of its own.
#pragma once

#include "ReportFixture.h"
#include "designer/LReportDesign.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace designertest {

class DesignerTest : public testing::Test {
protected:
    DesignerTest();
    ~DesignerTest() override;

    // A report file the engine wrote over the form's query: page header,
    // detail (#姓名#, #金额#) and report tail, two cells each.
    QString writeSampleReport(const QString &name);
    // The value of `key` in section "Oldies" of EReport.ini.
    QString oldie(const QString &key) const;
    // Selects cells of one row of the designer's sheet alone, the last one
    // becoming current.
    void select(int row, std::initializer_list<int> columns);
    void select(int row, int column) { select(row, {column}); }

    reporttest::PrintersScope printers;
    reporttest::QueryOwner form;
    TRCReportControl *global = new TRCReportControl(&form);
    QTemporaryDir folder;
    std::unique_ptr<TForm_LReportDesign> designer;
};

} // namespace designertest
