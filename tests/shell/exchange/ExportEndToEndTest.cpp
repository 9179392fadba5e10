// The whole road of an export through the real main window: the grid of
// 工资 quick-filtered to the working staff and shown in its remembered
// order, exported to FoxPro, dBase, text and Excel, and each file read
// back by an independent reader (Debian's python3-dbf and python3-xlrd, the
// text as GBK lines): the checked columns in list order, the shown rows
// only, in the grid's order; unsaved changes and a query's result shown in
// the grid go as the grid shows them.
#include "tests/shell/exchange/ExportScene.h"

#include "platform/text/Gbk.h"
#include "tests/dbf/DbfTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Every row of the file (the first one the column names) as texts.
const QString readBack = QStringLiteral(R"(
import json, sys
path = sys.argv[1]
rows = []
if path.endswith('.xls'):
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    for r in range(sheet.nrows):
        rows.append([repr(c.value) if c.ctype == xlrd.XL_CELL_NUMBER else str(c.value) for c in sheet.row(r)])
else:
    import dbf
    table = dbf.Table(path)
    table.open()
    rows.append(list(table.field_names))
    for record in table:
        rows.append(['null' if v is None else str(v).strip() for v in record])
    table.close()
print(json.dumps(rows, ensure_ascii=False))
)");

QStringList linesOf(const QJsonArray &rows)
{
    QStringList lines;
    for (const QJsonValue &row : rows) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        lines << cells.join(u'|');
    }
    return lines;
}

// The checked columns of the working staff, in the grid's order, as every
// reader gives them (an empty memo reads as an empty text).
const QStringList shownRows{"姓名|工资|生日|在职|简历", "赵六|3000.75|1975-07-08|True|甲\"乙",
                            "张三|1000.5|1990-01-02|True|一九九九年入职", "王五|1500.0|1995-05-06|True|"};

class ExportEndToEnd : public ExportScene {
protected:
    std::optional<QStringList> read(const QString &file)
    {
        const std::optional<QByteArray> printed = dbftest::runPythonDbf(readBack, {file});
        if (!printed)
            return std::nullopt;
        return linesOf(QJsonDocument::fromJson(*printed).array());
    }

    // The columns are checked out of list order: the file keeps the list's.
    void exportChecked(const ui::SaveFileChoice &choice)
    {
        const qsizetype before = messages().messages().size();
        exportRows({QStringLiteral("姓名"), QStringLiteral("生日"), QStringLiteral("工资"), QStringLiteral("简历"),
                    QStringLiteral("在职")},
                   choice);
        EXPECT_EQ(messageTexts().mid(before), QStringList{"提示信息:数据导出完毕！"});
    }
};

TEST_F(ExportEndToEnd, TheFilteredGridGoesToEveryKindInItsOrder)
{
    filterWorking();
    // The names in the grid's order, as the user sees them.
    QStringList names;
    db::DataSet &grid = *window().Main_DBGrid->DataSet();
    for (grid.first(); !grid.eof(); grid.next())
        names << grid.fieldByName(QStringLiteral("姓名")).asString();
    ASSERT_EQ(names, QStringList({"赵六", "张三", "王五"}));

    exportChecked({target(QStringLiteral("狐")), Foxpro});
    const std::optional<QStringList> foxpro = read(target(salary + QStringLiteral(".dbf")));
    ASSERT_TRUE(foxpro) << "Debian's python3-dbf is not installed";
    EXPECT_EQ(*foxpro, shownRows);

    const QString dbaseFolder = target(QStringLiteral("dBase"));
    ASSERT_TRUE(QDir().mkpath(dbaseFolder));
    exportChecked({QDir(dbaseFolder).filePath(QStringLiteral("任意.dbf")), Dbase});
    const std::optional<QStringList> dbase = read(QDir(dbaseFolder).filePath(salary + QStringLiteral(".dbf")));
    ASSERT_TRUE(dbase);
    EXPECT_EQ(*dbase, shownRows);

    exportChecked({target(QStringLiteral("工资表")), Text});
    QFile text(target(QStringLiteral("工资表.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text::fromGbk(text.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              QStringList({"赵六,3000.75,1975-07-08,True,\"甲\"\"乙\"", "张三,1000.5,1990-01-02,True,一九九九年入职",
                           "王五,1500,1995-05-06,True,"}));

    exportChecked({target(QStringLiteral("工资表.xls")), Excel});
    const std::optional<QStringList> workbook = read(target(QStringLiteral("工资表.xls")));
    ASSERT_TRUE(workbook);
    EXPECT_EQ(*workbook, shownRows);
}

TEST_F(ExportEndToEnd, AnUnsavedChangeOfTheGridIsExported)
{
    db::DataSet &grid = *window().Main_DBGrid->DataSet();
    ASSERT_TRUE(grid.locate(QStringLiteral("姓名"), QStringLiteral("王五")));
    grid.edit();
    grid.fieldByName(QStringLiteral("姓名")).setValue(QStringLiteral("王五一"));
    grid.post();
    exportRows({QStringLiteral("姓名")}, {target(QStringLiteral("名单.txt")), Text});
    QFile text(target(QStringLiteral("名单.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text::fromGbk(text.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              QStringList({"赵六", "李四", "钱七", "张三", "王五一"}));
}

TEST_F(ExportEndToEnd, AQueryResultShownInTheGridIsWhatGoes)
{
    db::Parameters values;
    values.set(QStringLiteral("age"), qint64(40));
    window().ShowQueryResult(QStringLiteral("年龄 > :age"), values);
    ASSERT_TRUE(window().IsResultShown());
    // The result's rows as the grid shows them.
    QStringList shownLines;
    db::DataSet &result = *window().Main_DBGrid->DataSet();
    for (result.first(); !result.eof(); result.next())
        shownLines << result.fieldByName(QStringLiteral("姓名")).asString() + u',' +
                          result.fieldByName(QStringLiteral("年龄")).asString();
    ASSERT_EQ(shownLines.size(), 2);
    exportRows({QStringLiteral("姓名"), QStringLiteral("年龄")}, {target(QStringLiteral("结果.txt")), Text});
    QFile text(target(QStringLiteral("结果.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text::fromGbk(text.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              shownLines);
}

} // namespace
