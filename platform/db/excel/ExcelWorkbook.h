// Reading an .xls workbook (BIFF5 or BIFF8) as tables: one table a sheet.
//
// Row 1 names the columns; a blank name, or one already used in the sheet
// (letters in any case), becomes "F" and the column's number (F1 is the
// first column). A column is numeric (every value a number) or date-time
// (every value a date, a time or both) when all its values are, otherwise
// it is text and every value comes as the text the cell shows; blank cells
// are null and do not decide a column's kind. Texts come decoded: BIFF8
// stores them as UTF-16, BIFF5 in the code page its CODEPAGE record names
// (a BIFF5 workbook without one cannot be read and is refused).
//
// A file that is missing, damaged, protected or not a workbook raises
// db::Error naming the file; nothing of it is kept open.
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db::excel {

struct Sheet {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<std::vector<Value>> rows;
};

// The sheets' names in the workbook's order.
QStringList sheetNames(const QString &path);
// One sheet, named as sheetNames gives it (letters in any case); db::Error
// when the workbook has no such sheet.
Sheet readSheet(const QString &path, const QString &name);

} // namespace db::excel
