// Workbooks we write open in an independent reader with the same contents:
// Debian's python3-xlrd reads a saved file back (with formatting, so its
// fonts, XFs and merged areas are parsed too) and prints every cell with
// its font's weight, and the printout must match the model value by value.
#include "workbook/RC_BifExcel.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

// Saves a workbook, lets a Python script print what xlrd finds in it as JSON, and compares that
// with JSON of the same shape built from the model. fillWorkbook supplies the contents, readBack
// runs the script, and expectedOf describes the model, so a change to the printed fields must be
// made in both the script and expectedOf. Both sides list cells by row and then column, and leave
// out rows of height 285. Where Python or xlrd is absent the test is skipped.
const QString printWorkbook = QStringLiteral(R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheets = []
for sheet in book.sheets():
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            weight = book.font_list[book.xf_list[cell.xf_index].font_index].weight
            cells.append([r, c, cell.ctype, cell.value, weight])
    sheets.append({'name': sheet.name, 'cells': cells,
                   'merged': [list(m) for m in sorted(sheet.merged_cells)],
                   'widths': {str(c): i.width for c, i in sheet.colinfo_map.items()},
                   'heights': {str(r): i.height for r, i in sheet.rowinfo_map.items() if i.height != 285}})
print(json.dumps({'sheets': sheets}))
)");

// Empty when Python or xlrd is not there to be used. Once the probe has succeeded, a reader that
// fails is a test failure and not a reason to skip.
std::optional<QJsonObject> readBack(const QString &file)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return std::nullopt;
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    // The exit code means something only after the process has finished, so the wait is tested
    // first.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return std::nullopt;
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), printWorkbook, file});
    // Non-fatal checks, because GoogleTest's fatal ones cannot be used in a function that returns
    // a value. If the output is not JSON, the object below is empty and the caller's comparison of
    // sheet counts fails.
    EXPECT_TRUE(reader.waitForFinished(120000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// What a reader must see of the model: the value of each range's first
// cell, blanks in the rest of its cells, merged areas, sizes.
QJsonObject expectedOf(const TBifXLSWorkbook &workbook)
{
    QJsonArray sheets;
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TBifXLSWorksheet &sheet = *workbook.GetSheet(s);
        // The map sorts by row and then column, the order of the script's loops, whatever order
        // the ranges have in the sheet.
        std::map<std::pair<int, int>, QJsonArray> cells;
        std::vector<std::array<int, 4>> merged;
        for (int n = 0; n < sheet.RangeCount(); ++n) {
            const TBifXLSRange &range = *sheet.GetRange(n);
            // Every cell of the range is entered as a blank first, xlrd's cell type 6, and the top
            // left one is then overwritten if it has a value. The steps cannot be swapped, or the
            // blanks would wipe out the value.
            for (int r = range.Top; r <= range.Bottom; ++r)
                for (int c = range.Left; c <= range.Right; ++c)
                    cells[{r, c}] = QJsonArray{r, c, 6, QString(), range.Font.Bold ? 1000 : 100};
            const bool number = range.ValueKind() == TBifValueKind::Number;
            // Types 2 and 1 are xlrd's number and text. An empty text or a null value stays the
            // blank entered above.
            if (number || !range.Text().isEmpty())
                cells[{range.Top, range.Left}] = QJsonArray{range.Top, range.Left, number ? 2 : 1,
                                                            number ? QJsonValue(range.Value.toDouble())
                                                                   : QJsonValue(range.Text()),
                                                            range.Font.Bold ? 1000 : 100};
            // xlrd gives the end row and end column as one past the last. The total over rows 3001
            // to 3002 and columns 0 to 2 therefore becomes 3001, 3003, 0, 3.
            if (range.IsMerged())
                merged.push_back({range.Top, range.Bottom + 1, range.Left, range.Right + 1});
        }
        QJsonArray cellList;
        for (const auto &[position, cell] : cells)
            cellList.append(cell);
        QJsonObject widths, heights;
        for (int i = 0; i < sheet.ColCount(); ++i)
            widths[QString::number(sheet.GetCol(i)->Index)] = sheet.GetCol(i)->Width;
        // A sheet without rows has FirstRow -1, and the test for it keeps the loop from starting
        // there. Heights of 285 are left out just as in the script.
        for (int r = sheet.FirstRow; r != -1 && r <= sheet.LastRow; ++r)
            if (const TBifXLSRow *row = sheet.FindRow(r); row && row->Height != 285)
                heights[QString::number(r)] = row->Height;
        // Arrays compare element by element, which gives the same order as Python's sorted on the
        // script's side.
        std::sort(merged.begin(), merged.end());
        QJsonArray mergedList;
        for (const auto &area : merged)
            mergedList.append(QJsonArray{area[0], area[1], area[2], area[3]});
        sheets.append(QJsonObject{{QStringLiteral("name"), sheet.Name},
                                  {QStringLiteral("cells"), cellList},
                                  {QStringLiteral("merged"), mergedList},
                                  {QStringLiteral("widths"), widths},
                                  {QStringLiteral("heights"), heights}});
    }
    return QJsonObject{{QStringLiteral("sheets"), sheets}};
}

void fillWorkbook(TBifXLSWorkbook &workbook)
{
    TBifXLSWorksheet &data = *workbook.AddSheet();
    data.SetName(QStringLiteral("工资数据"));
    const QStringList titles = {QStringLiteral("姓名"), QStringLiteral("金额"), QStringLiteral("日期"),
                                QStringLiteral("备注")};
    for (int c = 0; c < titles.size(); ++c) {
        TBifXLSRange &title = *data.AddRange(c, 0, c, 0);
        title.SetValue(titles[c]);
        title.Font.Bold = true;
    }
    // Enough texts for the string table to run through many CONTINUE records.
    for (int r = 1; r <= 3000; ++r) {
        data.AddRange(0, r, 0, r)->SetValue(QStringLiteral("职工%1号（财务科）").arg(r));
        // Steps of 1.25 are exact in binary, and the values run from -98.75 in row 1 through zero
        // in row 80 to positive ones.
        data.AddRange(1, r, 1, r)->SetValue(r * 1.25 - 100);
        data.AddRange(2, r, 2, r)->SetValue(QDate(2024, 1, 1).addDays(r));
        // Every seventh row holds null, so formatted cells without a value are read back too.
        data.AddRange(3, r, 3, r)->SetValue(r % 7 ? db::Value(QStringLiteral("第一行\r\n第二行")) : db::Value());
    }
    TBifXLSRange &total = *data.AddRange(0, 3001, 2, 3002);
    total.SetValue(QStringLiteral("合计"));
    total.Font.Bold = true;
    data.Col(0)->SetPixelWidth(150);
    data.Col(3)->Width = 6000;
    data.Row(0)->Height = 600;

    TBifXLSWorksheet &other = *workbook.AddSheet();
    // Too large for a 32-bit integer, but still exact as a double.
    other.AddRange(0, 0, 0, 0)->SetValue(qint64(1) << 40);
    other.AddRange(1, 0, 1, 0)->SetValue(-0.001);
    // 5003 characters of two bytes are more than one BIFF8 record can hold, so this single text
    // has to be continued, and the "end" shows whether its tail survived. The range is also merged
    // over six columns.
    other.AddRange(0, 2, 5, 2)->SetValue(QString(5000, QChar(0x6C49)) + QStringLiteral("end"));
    other.AddRange(7, 5, 7, 5)->SetValue(true);
    workbook.AddSheet(); // an empty third sheet
}

TEST(WorkbookReader, XlrdReadsBackEveryValue)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("导出.xls"));
    TBifXLSWorkbook workbook;
    fillWorkbook(workbook);
    workbook.SaveAs(file);
    const std::optional<QJsonObject> read = readBack(file);
    // Skipping leaves the test here, so the value is present in all that follows.
    if (!read)
        GTEST_SKIP() << "/usr/bin/python3 with xlrd is not installed";
    const QJsonArray readSheets = read->value(QStringLiteral("sheets")).toArray();
    const QJsonArray expectedSheets = expectedOf(workbook).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(readSheets.size(), expectedSheets.size());
    for (qsizetype s = 0; s < readSheets.size(); ++s) {
        const QJsonObject got = readSheets[s].toObject(), want = expectedSheets[s].toObject();
        SCOPED_TRACE(want.value(QStringLiteral("name")).toString().toStdString());
        for (const char *key : {"name", "merged", "widths", "heights"})
            EXPECT_EQ(got.value(QLatin1String(key)), want.value(QLatin1String(key))) << key;
        const QJsonArray gotCells = got.value(QStringLiteral("cells")).toArray();
        const QJsonArray wantCells = want.value(QStringLiteral("cells")).toArray();
        // Fatal, so that the loop below can use one index for both lists.
        ASSERT_EQ(gotCells.size(), wantCells.size());
        // Stops at the first cell that differs; one missing or shifted value would otherwise be
        // reported again for thousands of cells after it.
        for (qsizetype i = 0; i < gotCells.size(); ++i)
            ASSERT_EQ(gotCells[i], wantCells[i])
                << QJsonDocument(gotCells[i].toArray()).toJson().toStdString() << " vs "
                << QJsonDocument(wantCells[i].toArray()).toJson().toStdString();
    }
}

} // namespace
