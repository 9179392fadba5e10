// The import from the data menu in the real main window, offscreen: rows of
// a workbook written by our own writer appended to 工资 (two mapped columns,
// one selected without source), then 工资 updated from a FoxPro table
// through a relation and a condition; the grid shows the new rows with
// fresh keys and defaults and the updated values, nothing of the staging
// table is left, and each import is logged.
#include "tests/shell/exchange/ImportScene.h"

#include "TnGrid/DBGridPro.h"
#include "workbook/RC_BifExcel.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <set>

namespace {

// Both imports run in one scene because the second needs the rows of the first: it can only update
// 张三 after the workbook has added that name.
TEST(DataInputEndToEnd, AppendsAWorkbookThenUpdatesFromAFoxProTable)
{
    ImportScene scene;
    const QString workbook = QDir(scene.outsideFolder()).filePath(QStringLiteral("新职工.xls"));
    {
        // The block ends the workbook object before the import opens the file it saved.
        TBifXLSWorkbook book;
        TBifXLSWorksheet &sheet = *book.AddSheet();
        sheet.SetName(QStringLiteral("名单"));
        // Arguments are column, row and value. Row 0 holds the captions that the wizard offers as
        // source fields, and the data starts at row 1.
        sheet.AddCell(0, 0, QStringLiteral("名字"));
        sheet.AddCell(1, 0, QStringLiteral("年纪"));
        sheet.AddCell(2, 0, QStringLiteral("备注"));
        const QStringList names{QStringLiteral("张三"), QStringLiteral("李四")};
        for (int row = 0; row < names.size(); ++row) {
            sheet.AddCell(0, row + 1, names[row]);
            // Gives 张三 the age 30 and 李四 the age 31.
            sheet.AddCell(1, row + 1, qint64(30 + row));
            // This column is never mapped, so its text must not turn up in any row.
            sheet.AddCell(2, row + 1, QStringLiteral("不导入"));
        }
        book.SaveAs(workbook);
    }
    // Each row tests one rule: 张三 meets the condition and is updated, 李四 fails it with 0, and 赵六
    // meets it but has no partner in 工资, so an update must not add that row.
    const QString fox = scene.foxTable(QStringLiteral("调资"), QStringLiteral("`名称` C(10) null, `新工资` N(10,2) null"),
                                       {QStringLiteral("'张三', 3200.5"), QStringLiteral("'李四', 0"),
                                        QStringLiteral("'赵六', 9999")});
    scene.show();
    // Listed after the table is shown and before the first import, so files made by opening it do
    // not count as leftovers of the staging.
    const QStringList files = scene.systemFiles();
    const QDate today = QDate::currentDate();

    EXPECT_EQ(scene.import([&workbook](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, workbook);
        wizard.Next_ButtonClick();
        ImportScene::map(wizard, QStringLiteral("姓名"), QStringLiteral("名字"));
        ImportScene::map(wizard, QStringLiteral("年龄"), QStringLiteral("年纪"));
        // Selected without a source: the new rows must get the column's default, which the check
        // below expects to be today.
        ImportScene::map(wizard, QStringLiteral("生日"), QString());
        wizard.Finish_Button->click();
    }),
              QStringList{QStringLiteral("Form_DataInput")});
    scene.import([&](TForm_DataInput &wizard) {
        // Both choices are made on the first page, before moving on, since the pages that follow
        // here are the relation, the condition and the mapping.
        wizard.UpdateData_RadioButton->setChecked(true);
        wizard.UpdateCondition_RadioButton->setChecked(true);
        ImportScene::chooseSource(wizard, fox);
        wizard.Next_ButtonClick();
        ImportScene::relate(wizard, QStringLiteral("姓名"), QStringLiteral("名称"));
        wizard.Next_ButtonClick();
        ImportScene::addCondition(wizard, QStringLiteral("新工资"), QStringLiteral(">"), QStringLiteral("0"));
        wizard.Next_ButtonClick();
        ImportScene::map(wizard, QStringLiteral("工资"), QStringLiteral("新工资"));
        wizard.Finish_Button->click();
    });
    EXPECT_EQ(scene.messageTexts(),
              (QStringList{QStringLiteral("数据表转换完毕！"), QStringLiteral("数据表转换完毕！")}));

    TADOXQuery &grid = *scene.window().GridQuery;
    // Makes sure that walking this query means walking what the grid displays.
    ASSERT_EQ(scene.window().Main_DBGrid->DataSet(), &grid);
    QStringList shown;
    std::set<qint32> keys;
    for (grid.first(); !grid.eof(); grid.next()) {
        const auto text = [&grid](const char *name) { return grid.fieldByName(QString::fromUtf8(name)).asString(); };
        // An empty value leaves nothing between its bars, so 李四 reads "李四|31|||today": age 31, no
        // 工资, no 简历, and the birthday filled by default.
        shown << QStringList{text("姓名"), text("年龄"), text("工资"), text("简历")}.join(u'|')
                     + (grid.fieldByName(QStringLiteral("生日")).asDate() == today ? QStringLiteral("|today")
                                                                                 : QStringLiteral("|other"));
        keys.insert(qint32(grid.fieldByName(QStringLiteral("RowID")).asInteger()));
    }
    // The order of the rows is not part of the test. Sorting by character code puts 张三 before 李四
    // and 老王 last, as the expected list has them.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("张三|30|3200.5||today"), QStringLiteral("李四|31|||today"),
                                  QStringLiteral("老王|50|1000||other")}));
    // A set drops duplicates, so three keys for three rows means that each new row got a key of
    // its own; the next check shows that the old row kept its key.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys.count(scene.oldKey));
    EXPECT_EQ(scene.systemFiles(), files);

    const db::ResultSet log = db::Connection(scene.system.managerConnectionString())
                                  .query(QStringLiteral("select [SystemName], [OperatModule] from [SysLog]"));
    QStringList modules;
    for (const std::vector<db::Value> &row : log.rows)
        modules << row.at(0).toString() + u'|' + row.at(1).toString();
    // The whole log is compared, so each import writes exactly one entry and nothing else is
    // logged along the way.
    EXPECT_EQ(modules, (QStringList{QStringLiteral("工资|数据导入"), QStringLiteral("工资|数据导入")}));
}

} // namespace
