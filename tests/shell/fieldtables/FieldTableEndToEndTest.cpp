// The whole road of a field table through the real main window, logged in
// as the administrator: designed on the 明细 column of 订单 with four
// sub-fields, read back by Debian's python3-dbf, filled with rows through
// the data layer, changed (a sub-field renamed and widened, one dropped,
// one added, rows moved) with its values kept, renamed and deleted until
// nothing of it is left.
#include "tests/shell/fieldtables/FieldTableScene.h"

#include "tests/dbf/DbfTestSupport.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Takes one field table from creation to deletion through the window's own commands. Each phase
// works on what the one before left in the same scene, so the phases cannot be reordered or run
// alone. Before a command the test sets up the scene's script (designer moves, input box answers,
// a message answer), and the command then opens the dialogs that the script plays. The outcome is
// read back from the file, from the rows in it and from the records kept in the system's own
// tables.
const QString printColumns = QStringLiteral(R"(
import dbf, json, sys
table = dbf.Table(sys.argv[1])
table.open()
print(json.dumps([[name, chr(table.field_info(name)[0]), table.field_info(name)[1], table.field_info(name)[2]]
                  for name in table.field_names], ensure_ascii=False))
table.close()
)");

// Gives one text per row with the values joined by "|". A null is spelled out as "null", so a
// column without a value cannot be mistaken for an empty text.
QStringList valuesOf(const FieldTableScene &scene, const QString &select)
{
    QStringList rows;
    for (const auto &row : scene.system.dbfConnection().query(select).rows) {
        QStringList values;
        for (const db::Value &value : row)
            values << (db::isNull(value) ? QStringLiteral("null") : value.toString());
        rows << values.join(u'|');
    }
    return rows;
}

TEST(FieldTableEndToEnd, DesignedFilledChangedRenamedAndDeleted)
{
    FieldTableScene scene;
    scene.open();
    const QString details = QStringLiteral("订单明细");

    scene.answers = {details};
    // Only stored here; the scene calls it once the designer is shown, so it must be set before
    // run(). Each add() queues its typing before clicking, because the sub-field dialog takes the
    // front of that queue.
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        scene.add(designer, {QStringLiteral("品名"), QStringLiteral("字符型"), 20});
        scene.add(designer, {QStringLiteral("数量"), QStringLiteral("整数型")});
        scene.add(designer, {QStringLiteral("单价"), QStringLiteral("实数型"), 10, 2});
        scene.add(designer, {QStringLiteral("日期"), QStringLiteral("日期型")});
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);
    // The streamed messages()[0] is evaluated only when the assertion fails, that is when there is
    // at least one message, so an empty list is not indexed.
    ASSERT_TRUE(scene.messages().messages().isEmpty()) << scene.messages().messages()[0].text.toStdString();
    EXPECT_EQ(scene.shown.first(), QStringLiteral("建立字段表"));
    EXPECT_EQ(scene.window().GridQuery->fieldByName(QStringLiteral("明细")).displayText(), QStringLiteral("字段表"));

    // The path becomes sys.argv[1] of the script, which prints one [name, type, width, decimals]
    // list per column. The type comes as a character code, hence chr() there.
    const std::optional<QByteArray> printed =
        dbftest::runPythonDbf(printColumns, {QDir(scene.system.folder()).filePath(details + QStringLiteral(".dbf"))});
    if (printed) {
        EXPECT_EQ(QJsonDocument::fromJson(*printed).array(),
                  QJsonDocument::fromJson(R"([["fieldrowid","I",4,0],["mrowid","I",4,0],["品名","C",20,0],)"
                                          R"(["数量","I",4,0],["单价","N",10,2],["日期","D",8,0]])")
                      .array())
            << printed->toStdString();
    } else {
        // Not fatal: the test is marked failed, but the remaining phases still run.
        ADD_FAILURE() << "Debian's python3-dbf is not installed";
    }
    const fieldtables::FieldTableOwner owner = scene.owner();
    const std::vector<fieldtables::StoredFieldTable> made = fieldtables::FieldTablesOf(owner);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].name, details);
    // The stored width is not always the file's: 数量 is kept as 10 wide here, while its integer
    // column takes 4 bytes.
    EXPECT_EQ(scene.subFieldRows(), (std::vector<SubFieldRow>{{"品名", "品名", 20, 1, 20, 0},
                                                             {"数量", "数量", 10, 2, 10, 0},
                                                             {"单价", "单价", 10, 3, 10, 2},
                                                             {"日期", "日期", 8, 4, 8, 0}}));
    EXPECT_EQ(scene.system.connection()
                  .query(QStringLiteral("select count(*) from MemoTableInput where SystemNumber = ? and TableNumber = ? "
                                        "and FieldNumber = ? and MemoTableNumber = ? and IsEnum is null"),
                         {owner.systemNumber, owner.tableNumber, owner.fieldNumber, made[0].number})
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              4);

    scene.system.appendRow(details, {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("MRowID"), 101},
                                     {QStringLiteral("品名"), QStringLiteral("螺丝")}, {QStringLiteral("数量"), 3},
                                     {QStringLiteral("单价"), 1.25}, {QStringLiteral("日期"), QDate(2024, 1, 2)}});
    // 日期 is left out, so this row has a null in the column that the next change drops.
    scene.system.appendRow(details, {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("MRowID"), 102},
                                     {QStringLiteral("品名"), QStringLiteral("垫片")}, {QStringLiteral("数量"), 5},
                                     {QStringLiteral("单价"), 0.5}});

    // Row numbers refer to the list as it stands at that moment. Dropping row 3 (日期) and adding 备注
    // gives 名称, 数量, 单价, 备注; 单价 at row 2 then goes up twice, to row 0, with the selection following
    // it.
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        scene.change(designer, 0, {QStringLiteral("名称"), {}, 30});
        FieldTableScene::select(designer, 3);
        designer.Button2->click();
        scene.add(designer, {QStringLiteral("备注"), QStringLiteral("备注型")});
        FieldTableScene::select(designer, 2);
        designer.Up_BitBtn->click();
        designer.Up_BitBtn->click();
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);
    ASSERT_TRUE(scene.messages().messages().isEmpty()) << scene.messages().messages()[0].text.toStdString();
    EXPECT_EQ(scene.shown.filter(QStringLiteral("字段表")), QStringList({"建立字段表", "修改字段表"}));
    // Moving rows changes only MFieldOrder: 单价 is order 1 in the records below, yet stays behind
    // 名称 and 数量 in the file.
    EXPECT_EQ(scene.fileColumns(details), QStringList({"FieldRowID I 4 0", "MRowID I 4 0", "名称 C 30 0", "数量 I 4 0",
                                                       "单价 N 10 2", "备注 M 4 0"}));
    // 螺丝 and 垫片 were entered under 品名 and must now be found under 名称, while the new 备注 is null in
    // both rows.
    EXPECT_EQ(valuesOf(scene, QStringLiteral("select MRowID, 名称, 数量, 单价, 备注 from 订单明细 order by MRowID")),
              QStringList({"101|螺丝|3|1.25|null", "102|垫片|5|0.5|null"}));
    EXPECT_EQ(scene.subFieldRows(), (std::vector<SubFieldRow>{{"单价", "单价", 10, 1, 10, 2},
                                                             {"名称", "名称", 30, 2, 30, 0},
                                                             {"数量", "数量", 10, 3, 10, 0},
                                                             {"备注", "备注", 4, 4, 4, 0}}));
    // Counts the whole table, so a row left behind for the dropped 日期 would make it 5.
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableInput")), 4);

    scene.answers = {QStringLiteral("明细表")};
    scene.run(&TForm_Tablinum::FieldTable_ReNameClick);
    // The filter matches the old name 订单明细 as well as the new one, so the exact list also proves
    // that no file keeps the old name. The .fpt is there because 备注 is a memo column.
    EXPECT_EQ(scene.files().filter(QStringLiteral("明细")), QStringList({"明细表.dbf", "明细表.fpt"}));
    EXPECT_EQ(valuesOf(scene, QStringLiteral("select count(*) from 明细表")), QStringList{"2"});

    // The answer has to be waiting before the command runs, since the command asks while it is
    // running.
    scene.messages().answer(ui::Button::Yes);
    scene.run(&TForm_Tablinum::DeleteFieldTableClick);
    EXPECT_EQ(scene.files().filter(QStringLiteral("明细")), QStringList());
    // Whole-table counts can be expected to be 0 because this scene made no other field table.
    for (const char *table : {"MemoTableSort", "MemoTableInput", "MemoTableField", "MemoTableName"})
        EXPECT_EQ(scene.count(QLatin1String(table)), 0) << table;
    EXPECT_EQ(FieldTableScene::logged(QStringLiteral("更改字段表表名")), 1);
    EXPECT_EQ(FieldTableScene::logged(QStringLiteral("删除字段表")), 1);
}

} // namespace
