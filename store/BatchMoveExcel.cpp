// The batch copier's Excel destination: the rows fill an Excel 8.0
// workbook (workbook/RC_BifExcel.h), at most 50000 data rows a sheet, each
// sheet starting with a header row of the column names.
//
// Numbers stay numbers; every other value is written as the program shows
// it (dates yyyy-mm-dd, logicals True/False), so a text such as "007" is
// never read as a number. Null values leave their cells empty. The file is
// written when the last row is in, replacing a file of that name whole.
// With batAppend nothing is written.
#include "store/ADOBatchMove.h"

#include "store/BatchMoveSink.h"
#include "workbook/RC_BifExcel.h"

namespace {

constexpr int dataRowsPerSheet = 50000;

class WorkbookSink final : public BatchMoveSink {
public:
    WorkbookSink(const QString &fileName, const QStringList &header) : fileName(fileName), header(header) {}

    void add(const std::vector<db::Value> &row) override
    {
        if (!sheet || rowsOnSheet == dataRowsPerSheet) {
            sheet = book.AddSheet();
            rowsOnSheet = 0;
            for (qsizetype column = 0; column < header.size(); ++column)
                sheet->AddCell(qint32(column), 0, header[column]);
        }
        const qint32 line = ++rowsOnSheet;
        for (size_t column = 0; column < row.size(); ++column) {
            if (!db::isNull(row[column]))
                sheet->AddCell(qint32(column), line, row[column]);
        }
    }

    void finish() override
    {
        if (book.SheetCount() == 0)
            book.AddSheet();
        book.SaveAs(fileName);
    }

private:
    QString fileName;
    QStringList header;
    TBifXLSWorkbook book;
    TBifXLSWorksheet *sheet = nullptr;
    int rowsOnSheet = 0;
};

} // namespace

bool TADOBatchMove::ExportToExcel()
{
    if (Mode == batAppend)
        return false;
    const std::vector<CopyColumn> columns = CopyColumns();
    QStringList header = FieldList;
    if (header.isEmpty()) {
        for (const CopyColumn &column : columns)
            header << column.name;
    }
    WorkbookSink sink(FileName, header);
    CopyRows(columns, sink);
    return true;
}
