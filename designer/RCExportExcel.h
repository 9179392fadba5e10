// The workbook export of a report's prepared pages: the dialog asks for the
// file, the pages and whether each page gets a worksheet of its own; every
// row of a page becomes a worksheet row, every cell a one-row range placed
// on the columns laid out from the template rows. Column i is the i-th
// cell of a row with the narrowest text among the rows; where rows split the
// page so differently that this would put two cells of one row on one
// column, every cell's left edge starts a column instead, so no cell of a
// template row ever hides another.
//
// Promises: the file is written once, at the end, with every worksheet; a
// save that fails is shown in a box and leaves an existing file as it was;
// a worksheet would need more than 65,536 rows: the export stops with a
// box and writes no file. A cell's range never ends in a column left of the
// one it starts in. Progress shows while the pages are exported and closes
// at the end. Pictures go into the workbook model as anchored images.
#pragma once

#include "report/RCExportFile.h"
#include "workbook/RC_BifExcel.h"

#include <utility>
#include <vector>

class TRCExportXls : public TRCExportFile::Exporter {
public:
    explicit TRCExportXls(TRCExportFile &bridge);
    ~TRCExportXls() override;

    void Execute(const QString &fileName) override;

    void StartSingleSheet();
    void StartPageSheet();
    void PrepareSheet();
    // False when the page would take the worksheet past its last row.
    bool ExportPage(int n);
    void ExportCell(const TRCReportCell &cell);
    // The first and last column of the cell's range.
    std::pair<int, int> CellColumns(const TRCReportCell &cell) const;
    void ExportPicture(const TRCReportCell &cell, int c1, int c2, int row);
    // True when the file was written.
    bool SaveWorkbook();

    struct Column {
        int Left = 0;
        int Right = 0;
    };

    TRCExportFile &ExportFile;
    TBifXLSWorkbook Workbook;
    TBifXLSWorksheet *Sheet = nullptr;
    int SheetRow = 0;
    std::vector<Column> Columns;
    bool MultiSheet = false;
    int PageCount = 0;
    int FirstPage = 0;
    int LastPage = 0;
    QString FileName;
    bool Confirmed = false;
};

namespace designer {

// A worksheet's rows: 0 to 65,535.
constexpr int sheetRowLimit = 65536;

// Makes the preview's export button run this export.
void installExcelExport();

} // namespace designer
