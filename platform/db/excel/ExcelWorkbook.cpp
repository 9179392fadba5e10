// Reading workbooks through libfreexl; see ExcelWorkbook.h.
//
// libfreexl decodes every text to UTF-8 itself (from UTF-16 in BIFF8, from
// the CODEPAGE record's code page in BIFF5; a BIFF5 workbook without that
// record it cannot open at all) and hands dates and times as
// "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss" and "hh:mm:ss" texts when the cell's
// format is a date format.
#include "platform/db/excel/ExcelWorkbook.h"

#include "platform/db/Error.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <freexl.h>

#include <memory>

namespace db::excel {
namespace {

[[noreturn]] void unreadable(const QString &path)
{
    throw Error(QStringLiteral("无法读取Excel文件“%1”：文件已损坏或不是Excel工作簿。").arg(path));
}

struct Closer {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, Closer>;

Handle open(const QString &path)
{
    const void *raw = nullptr;
    const int status = freexl_open(QFile::encodeName(path).constData(), &raw);
    Handle handle(raw);
    // libfreexl answers a BIFF5 workbook without a CODEPAGE record with no
    // handle, though it reports success.
    if (status != FREEXL_OK || !raw)
        unreadable(path);
    // A workbook without a FILEPASS record may leave the answer unknown.
    unsigned int protectedBook = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &protectedBook) != FREEXL_OK || protectedBook == FREEXL_BIFF_OBFUSCATED)
        throw Error(QStringLiteral("Excel文件“%1”有密码保护，无法读取。").arg(path));
    return handle;
}

unsigned int sheetCount(const Handle &handle, const QString &path)
{
    unsigned int count = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        unreadable(path);
    return count;
}

QString sheetName(const Handle &handle, unsigned int index, const QString &path)
{
    const char *name = nullptr;
    if (freexl_get_worksheet_name(handle.get(), static_cast<unsigned short>(index), &name) != FREEXL_OK || !name)
        unreadable(path);
    return QString::fromUtf8(name);
}

enum class CellKind { Blank, Number, Moment, Text };

// One cell as the reader sees it: its kind and its value in that kind.
struct Cell {
    CellKind kind = CellKind::Blank;
    Value value;
    QString text; // what the cell shows, for a column that turns out text
};

Cell readCell(const Handle &handle, unsigned int row, unsigned short column, const QString &path)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(handle.get(), row, column, &cell) != FREEXL_OK)
        unreadable(path);
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return {CellKind::Number, double(cell.value.int_value), QString::number(cell.value.int_value)};
    case FREEXL_CELL_DOUBLE:
        return {CellKind::Number, cell.value.double_value, QString::number(cell.value.double_value, 'g', 15)};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        return {text.isEmpty() ? CellKind::Blank : CellKind::Text, text, text};
    }
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        QDateTime moment;
        if (cell.type == FREEXL_CELL_DATE)
            moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        else if (cell.type == FREEXL_CELL_DATETIME)
            moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else // a time alone lies on the spreadsheets' day zero
            moment = QDateTime(QDate(1899, 12, 30), QTime::fromString(text, QStringLiteral("HH:mm:ss")));
        if (!moment.isValid())
            unreadable(path);
        return {CellKind::Moment, moment, text};
    }
    default:
        return {};
    }
}

// The column names of row 1, blank and repeated ones replaced.
QStringList columnNames(const std::vector<Cell> &header)
{
    QStringList names;
    QSet<QString> used;
    for (size_t column = 0; column < header.size(); ++column) {
        QString name = header[column].text.trimmed();
        if (name.isEmpty() || used.contains(name.toLower()))
            name = QStringLiteral("F%1").arg(column + 1);
        used.insert(name.toLower());
        names << name;
    }
    return names;
}

// The kind a column's values share, Text when they share none.
CellKind columnKind(const std::vector<std::vector<Cell>> &rows, size_t column)
{
    CellKind shared = CellKind::Blank;
    for (const std::vector<Cell> &row : rows) {
        const CellKind kind = row[column].kind;
        if (kind == CellKind::Blank || kind == shared)
            continue;
        if (shared != CellKind::Blank)
            return CellKind::Text;
        shared = kind;
    }
    return shared == CellKind::Blank ? CellKind::Text : shared;
}

FieldDef fieldOf(const QString &name, CellKind kind)
{
    FieldDef field;
    field.name = name;
    field.readOnly = true;
    switch (kind) {
    case CellKind::Number:
        field.kind = FieldKind::Float;
        field.precision = 15;
        break;
    case CellKind::Moment:
        field.kind = FieldKind::DateTime;
        break;
    default:
        field.kind = FieldKind::WideString;
        field.size = 255;
        break;
    }
    return field;
}

} // namespace

QStringList sheetNames(const QString &path)
{
    const Handle handle = open(path);
    QStringList names;
    const unsigned int count = sheetCount(handle, path);
    for (unsigned int index = 0; index < count; ++index)
        names << sheetName(handle, index, path);
    return names;
}

Sheet readSheet(const QString &path, const QString &name)
{
    const Handle handle = open(path);
    const unsigned int count = sheetCount(handle, path);
    Sheet sheet;
    unsigned int index = 0;
    for (; index < count; ++index) {
        sheet.name = sheetName(handle, index, path);
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            break;
    }
    if (index == count)
        throw Error(QStringLiteral("Excel文件中没有工作表“%1”。").arg(name));

    unsigned int lastRow = 0;
    unsigned short lastColumn = 0;
    if (freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle.get(), &lastRow, &lastColumn) != FREEXL_OK)
        unreadable(path);
    // An empty sheet reports no rows and no columns at all.
    std::vector<std::vector<Cell>> cells;
    for (unsigned int row = 0; row < lastRow; ++row) {
        std::vector<Cell> line;
        for (unsigned short column = 0; column < lastColumn; ++column)
            line.push_back(readCell(handle, row, column, path));
        cells.push_back(std::move(line));
    }
    if (cells.empty())
        return sheet;

    const QStringList names = columnNames(cells.front());
    cells.erase(cells.begin());
    std::vector<CellKind> kinds;
    for (size_t column = 0; column < size_t(names.size()); ++column) {
        kinds.push_back(columnKind(cells, column));
        sheet.fields.push_back(fieldOf(names[qsizetype(column)], kinds.back()));
    }
    for (const std::vector<Cell> &line : cells) {
        std::vector<Value> row;
        for (size_t column = 0; column < line.size(); ++column) {
            const Cell &cell = line[column];
            if (cell.kind == CellKind::Blank)
                row.emplace_back();
            else
                row.push_back(kinds[column] == CellKind::Text ? Value(cell.text) : cell.value);
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace db::excel
