// The catalog of a free-table folder; see FreeTableCatalog.h.
#include "platform/dbf/FreeTableCatalog.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"

#include <QDir>

#include <algorithm>

namespace dbf {

// Answers catalog questions straight from the files of a folder: the table names come from a
// directory listing, the columns from opening the table itself. Nothing is kept between calls, so
// each answer reflects the files at that moment.
QStringList folderTables(const QString &folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files);
    // Drops the four characters of the extension: "orders.dbf" becomes "orders".
    for (const QString &file : files)
        names << file.left(file.size() - 4);
    // QString's own order compares character codes, so "B" sorts before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<db::ColumnInfo> tableColumns(const QString &folder, const QString &table)
{
    std::vector<db::ColumnInfo> result;
    const Table file(existingTablePath(folder, table));
    for (const Column &column : file.columns()) {
        db::ColumnInfo info;
        info.name = column.name;
        info.type = adoTypeCode(column);
        // Width is the starting value for both sizes. The switch below overrides precision and
        // scale for some types but leaves definedSize alone: a Y column ends with precision 19 and
        // scale 4, yet keeps its width as size.
        info.precision = column.width;
        info.definedSize = column.width;
        info.nullable = column.nullable;
        switch (column.type) {
        case 'N':
        case 'F':
            info.scale = column.decimals;
            break;
        case 'I':
            info.precision = 10;
            break;
        case 'B':
            info.precision = 15;
            info.scale = column.decimals;
            break;
        case 'Y':
            info.precision = 19;
            info.scale = 4;
            break;
        default:
            break;
        }
        result.push_back(std::move(info));
    }
    return result;
}

} // namespace dbf
