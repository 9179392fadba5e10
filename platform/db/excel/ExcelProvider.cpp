// The workbook provider; see ExcelProvider.h.
#include "platform/db/excel/ExcelProvider.h"

#include "platform/db/ColumnInfoOf.h"
#include "platform/db/WholeTableStatement.h"
#include "platform/db/excel/ExcelWorkbook.h"

#include <QFileInfo>

namespace db::excel {

// Keeps the path and the file's modification time, not an open workbook: queries and catalogue
// calls open the file again. isStale() compares the time recorded here with the present one and
// also reports a file that is gone.
ExcelProvider::ExcelProvider(const QString &path) : path(path), modified(QFileInfo(path).lastModified())
{
    sheetNames(path); // refuses a file that is no workbook now, not at the first query
}

ResultSet ExcelProvider::query(const QString &sql, const Parameters &)
{
    // Without a second argument wholeTableName() accepts the name between backticks only.
    Sheet sheet = readSheet(path, wholeTableName(sql));
    ResultSet result;
    result.fields = std::move(sheet.fields);
    result.rows = std::move(sheet.rows);
    return result;
}

int ExcelProvider::execute(const QString &, const Parameters &)
{
    refuseWrite(QStringLiteral("Excel"));
}

QStringList ExcelProvider::tables()
{
    return sheetNames(path);
}

std::vector<ColumnInfo> ExcelProvider::columns(const QString &table)
{
    std::vector<ColumnInfo> result;
    // Field kinds are worked out from the cells, so even listing the columns reads the whole
    // sheet.
    for (const FieldDef &field : readSheet(path, table).fields)
        result.push_back(columnInfoOf(field));
    return result;
}

bool ExcelProvider::isStale() const
{
    const QFileInfo file(path);
    return !file.exists() || file.lastModified() != modified;
}

} // namespace db::excel
