// The Excel 8.0 writer: a workbook model becomes a compound file holding one
// stream, "Workbook", of BIFF8 records.
//
// Promises:
// - Saving the same workbook twice writes the same bytes; all tables
//   (fonts, formats, XFs, palette, strings) are made afresh for each save.
// - A save either replaces the file whole or fails with db::Error and leaves
//   whatever was there before; it checks first that every sheet fits the
//   file's grid (65536 rows, 256 columns) and writes nothing when one does
//   not.
// - Pictures stay in the model: the file carries none. The picture records
//   of older files are reported as damage by current spreadsheet programs,
//   and the drawing layer that replaced them is not written here.
#pragma once

#include "workbook/RC_BifExcel.h"

#include <QByteArray>

class TBifExcelWriter : public TBifCustomWriter {
public:
    void Save(const TBifXLSWorkbook &workbook, const QString &fileName) override;

    // The bytes of the Workbook stream that Save puts into the file.
    QByteArray WorkbookStream(const TBifXLSWorkbook &workbook) const;
};
