// Saving a field table's design through 设计字段表 on the real main window:
// a new field table is asked its file name and refused where the name is
// taken; a changed design is saved from the final state of the list in
// one step, so renames that chain or swap, sub-fields added or renamed and
// then deleted, a dropped sub-field's conditions and sort rows, and a save
// that the file refuses all come out whole. A field table whose file went
// missing is reported and left alone.
#include "tests/shell/fieldtables/FieldTableScene.h"

#include "tests/support/CaseNames.h"

#include <QFile>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Also the name of the .dbf file, and written out again in the select statements below, which have
// to change with it.
const QString details = QStringLiteral("订单明细");

TEST(FieldTableDesign, ANewFieldTableWithoutSubFieldsHasOnlyItsKeyColumns)
{
    FieldTableScene scene;
    scene.open();
    scene.answers = {QStringLiteral("空表")};
    // The moves run on the designer while the command has it open, so they must be set before run.
    // BitBtn1 saves and closes it.
    scene.designerMoves = [](TForm_MemoTableSetup &designer) { designer.BitBtn1->click(); };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    // Nothing follows the last "|": a new field table is offered no preset name.
    EXPECT_EQ(scene.inputBoxShown, QStringLiteral("Tablinum|请输入文件名：      |"));
    // A column reads name, type, length and decimals. These two come first in the file even where
    // no sub-field was designed.
    EXPECT_EQ(scene.fileColumns(QStringLiteral("空表")), QStringList({"FieldRowID I 4 0", "MRowID I 4 0"}));
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableName")), 1);
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableField")), 0);
    EXPECT_TRUE(scene.messages().messages().isEmpty());
}

class NewFieldTableName : public ::testing::TestWithParam<NameAnswerCase> {};

TEST_P(NewFieldTableName, ThatIsNotGivenOrTakenMakesNothing)
{
    const NameAnswerCase &c = GetParam();
    FieldTableScene scene;
    // Made directly in the folder with no row in the system tables, so its name can be found taken
    // only by looking at the files.
    scene.system.dbfConnection().execute(QStringLiteral("create table `OldBook` (`A` Char(4) null)"));
    // The opposite case: a name that is taken in the system's own tables, which gets a different
    // message from that of an existing file.
    scene.system.addCollect(scene.ordersTable, QStringLiteral("订单汇总"));
    scene.open();
    const QStringList files = scene.files();
    scene.answers = {c.answer};
    bool closed = false;
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        scene.add(designer, {QStringLiteral("品名"), QStringLiteral("字符型")});
        designer.BitBtn1->click();
        // Read inside the moves, while the designer is sure to exist. The designer closes as
        // accepted even when the name is refused.
        closed = designer.result() == QDialog::Accepted;
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_TRUE(closed);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(scene.messages().messages().isEmpty());
    } else {
        ASSERT_EQ(scene.messages().messages().size(), 1);
        EXPECT_EQ(scene.messages().messages()[0].text, c.message);
        EXPECT_EQ(scene.messages().messages()[0].caption, QStringLiteral("警告信息"));
    }
    EXPECT_EQ(scene.files(), files);
    // Counts can't be negative, so a sum of 0 means that all three tables are empty.
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableName")) + scene.count(QStringLiteral("MemoTableField")) +
                  scene.count(QStringLiteral("MemoTableInput")),
              0);
    // This list lives outside the scene, so sub-fields left in it by a refused save could reach
    // later work.
    EXPECT_TRUE(Unit_Initialize::FieldTableFields.Fields.empty());
}

// An empty name ends silently here, the same as a cancelled box, while the rename command warns
// about it. OLDBOOK meets OldBook, which shows that files are compared without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Names, NewFieldTableName,
    ::testing::Values(NameAnswerCase{"Cancelled", std::nullopt, {}}, NameAnswerCase{"Empty", QString(), {}},
                      NameAnswerCase{"FileOfADataTable", QStringLiteral("订单"), "文件已经存在，请检查！"},
                      NameAnswerCase{"FreeTableInOtherLetters", QStringLiteral("OLDBOOK"), "文件已经存在，请检查！"},
                      NameAnswerCase{"CollectTable", QStringLiteral("订单汇总"), "系统中已有名为“订单汇总”的表。"},
                      NameAnswerCase{"Path", QStringLiteral("../外面"),
                               "表名“../外面”中不能有字符“.”：名称只能由汉字、字母、数字和下划线组成。"}),
    casenames::CaseName());

// The values of a field table's rows, column by column.
QStringList rowsOf(const FieldTableScene &scene, const QString &select)
{
    // Gives one string for a row, its values joined with "|" in the order of the select list: 甲 =
    // b and 乙 = a become "b|a". Rows come as the query returns them, so a test with several rows
    // needs its own order by.
    QStringList rows;
    for (const auto &row : scene.system.dbfConnection().query(select).rows) {
        QStringList values;
        for (const db::Value &value : row)
            values << value.toString();
        rows << values.join(u'|');
    }
    return rows;
}

TEST(FieldTableDesign, RenamesThatSwapAndChainKeepEachColumnsValuesAndRow)
{
    FieldTableScene scene;
    std::vector<int> numbers;
    scene.makeFieldTable(details, {{QStringLiteral("甲"), 0, 6}, {QStringLiteral("乙"), 0, 6}}, &numbers);
    scene.system.appendRow(details, {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("MRowID"), 11},
                                     {QStringLiteral("甲"), QStringLiteral("a")}, {QStringLiteral("乙"), QStringLiteral("b")}});
    scene.open();
    // The list is filled to a size that reading the formulas again would not give, so that the
    // size of 1 checked below proves it was rebuilt.
    Unit_Initialize::ExpressionList.resize(5);
    bool renamed = false;
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        // 丙 is a passing name that lets the two change places: the first sub-field goes 甲, 丙, 乙
        // and the second goes 乙, 甲. Saving must work from the final names, as moving the columns
        // one at a time would run into a name still in use.
        scene.change(designer, 0, {QStringLiteral("丙")});
        scene.change(designer, 1, {QStringLiteral("甲")});
        scene.change(designer, 0, {QStringLiteral("乙")});
        designer.BitBtn1->click();
        renamed = designer.FieldRenamed;
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_TRUE(scene.messages().messages().isEmpty());
    EXPECT_TRUE(renamed);
    // The formulas are read again for the new names.
    EXPECT_EQ(Unit_Initialize::ExpressionList.size(), 1u);
    // The value a was stored under 甲, whose column is now 乙, and b the other way round. Selecting
    // 甲, 乙 therefore gives b before a.
    EXPECT_EQ(rowsOf(scene, QStringLiteral("select 甲, 乙 from 订单明细")), QStringList{"b|a"});
    const TIM im;
    const int field = scene.owner().fieldNumber;
    // The number belongs to the sub-field and not to its name, so the first one keeps its number
    // under the name 乙. Rows elsewhere refer to sub-fields by this number.
    EXPECT_EQ(im.GetMemoFieldNumber(scene.system.connectionString(), SystemFixture::systemNumber, scene.ordersTable,
                                    field, QStringLiteral("乙")),
              numbers.at(0));
    EXPECT_EQ(scene.subFieldRows(), (std::vector<SubFieldRow>{{"乙", "乙", 6, 1, 6, 0}, {"甲", "甲", 6, 2, 6, 0}}));
}

TEST(FieldTableDesign, ANewSubFieldListedFirstMayTakeTheNameAnotherGaveUp)
{
    FieldTableScene scene;
    std::vector<int> numbers;
    scene.makeFieldTable(details, {{QStringLiteral("甲"), 0, 6}}, &numbers);
    scene.open();
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        // Frees the name 甲 for the new sub-field, which is then moved above the renamed one. A
        // save that went down the list would add the new 甲 while the old column still had that
        // name.
        scene.change(designer, 0, {QStringLiteral("乙")});
        scene.add(designer, {QStringLiteral("甲"), QStringLiteral("整数型")});
        FieldTableScene::select(designer, 1);
        designer.Up_BitBtn->click();
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_EQ(scene.subFieldRows(), (std::vector<SubFieldRow>{{"甲", "甲", 10, 1, 10, 0}, {"乙", "乙", 6, 2, 6, 0}}));
    const TIM im;
    const auto numberOf = [&](const char16_t *name) {
        return im.GetMemoFieldNumber(scene.system.connectionString(), SystemFixture::systemNumber, scene.ordersTable,
                                     scene.owner().fieldNumber, QString::fromUtf16(name));
    };
    // The renamed sub-field keeps its old number; the new 甲 must not inherit it with the name.
    EXPECT_EQ(numberOf(u"乙"), numbers.at(0));
    // Each sub-field has its own input row.
    const db::ResultSet inputs =
        scene.system.connection().query(QStringLiteral("select MemoTableFieldNumber from MemoTableInput order by 1"));
    std::vector<int> withInput;
    for (const auto &row : inputs.rows)
        withInput.push_back(row.at(0).toInt());
    // The query returns the numbers in ascending order, so the expected ones are sorted as well.
    // Comparing whole lists also catches a doubled or surplus input row.
    std::vector<int> expected{numberOf(u"甲"), numberOf(u"乙")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(withInput, expected);
}

TEST(FieldTableDesign, SubFieldsAddedOrRenamedAndThenDeletedLeaveNothing)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("甲"), 0, 6}, {QStringLiteral("乙"), 0, 6}});
    scene.open();
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        // Becomes row 2, after the two stored sub-fields. It is deleted again before the save, so
        // it must reach neither the file nor the tables.
        scene.add(designer, {QStringLiteral("丙"), QStringLiteral("日期型")});
        scene.change(designer, 1, {QStringLiteral("丁")});
        // Row 2 is deleted before row 1, so the index of the other is still right. Row 1 is the
        // stored 乙 under its new name 丁, and its column has to be dropped under the name the file
        // knows.
        FieldTableScene::select(designer, 2);
        designer.Button2->click();
        FieldTableScene::select(designer, 1);
        designer.Button2->click();
        // A new sub-field may take the name of one deleted before.
        scene.add(designer, {QStringLiteral("乙"), QStringLiteral("整数型")});
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_TRUE(scene.messages().messages().isEmpty());
    // 乙 is now an integer column, so the old character column was really replaced and not kept
    // because of its equal name. An integer takes 4 bytes in the file but is listed with length 10
    // in the sub-field rows.
    EXPECT_EQ(scene.fileColumns(details), QStringList({"FieldRowID I 4 0", "MRowID I 4 0", "甲 C 6 0", "乙 I 4 0"}));
    EXPECT_EQ(scene.subFieldRows(), (std::vector<SubFieldRow>{{"甲", "甲", 6, 1, 6, 0}, {"乙", "乙", 10, 2, 10, 0}}));
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableInput")), 2);
}

TEST(FieldTableDesign, ADroppedSubFieldTakesItsRowsAndTheEnumerationsDrawnFromIt)
{
    FieldTableScene scene;
    std::vector<int> numbers;
    scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}, {QStringLiteral("规格"), 0, 10}}, &numbers);
    const db::Connection store = scene.system.connection();
    // Makes 品名 draw its enumeration from 规格: the row of the first number points to the second.
    // Dropping 规格 would leave that pointer without a target.
    store.execute(QStringLiteral("update MemoTableInput set IsEnum = True, IsEnumMemoTable = True, "
                                 "EnumMemoTableFieldNumber = ? where MemoTableFieldNumber = ?"),
                  {numbers.at(1), numbers.at(0)});
    // Both sub-fields get a sort row, so the test can tell removing the dropped one's row from
    // emptying the table.
    for (int number : numbers)
        scene.system.insert(QStringLiteral("MemoTableSort"),
                            {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                             QStringLiteral("MemoTableFieldNumber"), QStringLiteral("SortType")},
                            {SystemFixture::systemNumber, scene.ordersTable, scene.owner().fieldNumber, number,
                             QStringLiteral("asc")});
    scene.open();
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        FieldTableScene::select(designer, 1);
        designer.Button2->click();
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_EQ(scene.fileColumns(details), QStringList({"FieldRowID I 4 0", "MRowID I 4 0", "品名 C 10 0"}));
    const db::ResultSet inputs = store.query(
        QStringLiteral("select MemoTableFieldNumber, IsEnum, IsEnumMemoTable, EnumMemoTableFieldNumber from MemoTableInput"));
    ASSERT_EQ(inputs.rows.size(), 1u);
    EXPECT_EQ(inputs.rows[0][0].toInt(), numbers.at(0));
    // The input row of 品名 stays, but its enumeration is switched off and the reference set to
    // null, as the sub-field it pointed to is gone.
    EXPECT_FALSE(inputs.rows[0][1].toBool());
    EXPECT_FALSE(inputs.rows[0][2].toBool());
    EXPECT_TRUE(db::isNull(inputs.rows[0][3]));
    const db::ResultSet sorts = store.query(QStringLiteral("select MemoTableFieldNumber from MemoTableSort"));
    ASSERT_EQ(sorts.rows.size(), 1u);
    EXPECT_EQ(sorts.rows[0][0].toInt(), numbers.at(0));
    EXPECT_EQ(scene.subFieldRows().size(), 1u);
}

TEST(FieldTableDesign, MovedRowsChangeOnlyTheOrderAndLeaveTheFileAlone)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("甲"), 0, 6}, {QStringLiteral("乙"), 5}, {QStringLiteral("丙"), 1}});
    scene.system.appendRow(details, {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("甲"), QStringLiteral("a")}});
    const QString file = QDir(scene.system.folder()).filePath(details + QStringLiteral(".dbf"));
    // Reads the file anew at each call, so the same lambda serves for the state before and after
    // the save.
    const auto bytes = [&file] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    scene.open();
    QStringList rows;
    // From 甲, 乙, 丙 the first two clicks bring 丙 to the top: 丙, 甲, 乙. Row 1 is then 甲, and one
    // click down gives 丙, 乙, 甲. The selection follows the moved row, and a click at either end of
    // the list changes nothing.
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        FieldTableScene::select(designer, 2);
        designer.Up_BitBtn->click();
        designer.Up_BitBtn->click();
        designer.Up_BitBtn->click(); // already first
        FieldTableScene::select(designer, 1);
        designer.Down_BitBtn->click();
        designer.Down_BitBtn->click(); // already last
        rows = FieldTableScene::listRows(designer);
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_EQ(rows, QStringList({"丙 日期型 8 0", "乙 整数型 10 0", "甲 字符型 6 0"}));
    // The fourth value is the place in the list, counted from 1; it is what the moves have
    // changed.
    EXPECT_EQ(scene.subFieldRows(), (std::vector<SubFieldRow>{
                                        {"丙", "丙", 8, 1, 8, 0}, {"乙", "乙", 10, 2, 10, 0}, {"甲", "甲", 6, 3, 6, 0}}));
    // Byte for byte equal: the order is kept in the rows alone, so the columns need not be
    // rearranged and the file is not written.
    EXPECT_EQ(bytes(), before);
}

TEST(FieldTableDesign, ASaveTheFileRefusesChangesNothing)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("金额"), 8, 10, 2}, {QStringLiteral("品名"), 0, 10}});
    // 12345.67 takes 8 characters, which fits the present length of 10 but not the 5 set below.
    // This value is what makes the file refuse the save.
    scene.system.appendRow(details, {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("金额"), 12345.67}});
    const std::vector<SubFieldRow> stored = scene.subFieldRows();
    scene.open();
    bool closed = false;
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        // A rename and an added sub-field go into the same save as the impossible length, so the
        // test sees whether changes that would succeed alone are held back too.
        scene.change(designer, 1, {QStringLiteral("名称")});
        scene.add(designer, {QStringLiteral("数量"), QStringLiteral("整数型")});
        // Empty entries leave name and type as they are; only the length changes, from 10 to 5
        // with 2 decimals.
        scene.change(designer, 0, {{}, {}, 5});
        designer.BitBtn1->click();
        closed = designer.result() == QDialog::Accepted;
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    // The designer closes as accepted although nothing was saved; the error box is what tells the
    // user.
    EXPECT_TRUE(closed);
    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages()[0].icon, ui::Icon::Error);
    EXPECT_EQ(scene.fileColumns(details), QStringList({"FieldRowID I 4 0", "MRowID I 4 0", "金额 N 10 2", "品名 C 10 0"}));
    EXPECT_EQ(rowsOf(scene, QStringLiteral("select 金额 from 订单明细")), QStringList{"12345.67"});
    // Compared with the rows read before the window opened, so a new name, a changed length or an
    // added row would show.
    EXPECT_EQ(scene.subFieldRows(), stored);
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableInput")), 2);
}

// The free-table dialect finds columns without regard to the case of
// their names; so does the designer.
TEST(FieldTableDesign, ColumnsAreFoundWithoutRegardToTheCaseOfTheirNames)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("Amount"), 8, 10, 2}});
    scene.system.appendRow(details, {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("Amount"), 12.5}});
    // The rows now say AMOUNT while the file still has Amount, a difference in letter case alone.
    scene.system.connection().execute(QStringLiteral("update MemoTableField set MemoTableFieldName = 'AMOUNT'"));
    scene.open();
    QStringList rows;
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        rows = FieldTableScene::listRows(designer);
        scene.change(designer, 0, {{}, {}, 12});
        designer.BitBtn1->click();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_EQ(rows, QStringList{"AMOUNT 实数型 10 2"});
    // The column was found and widened from 10 to 12, and it takes over the spelling of the rows.
    EXPECT_EQ(scene.fileColumns(details), QStringList({"FieldRowID I 4 0", "MRowID I 4 0", "AMOUNT N 12 2"}));
    EXPECT_EQ(rowsOf(scene, QStringLiteral("select amount from 订单明细")), QStringList{"12.5"});
}

TEST(FieldTableDesign, AFieldTableWhoseFileIsMissingIsReportedAndLeftAlone)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}});
    QFile::remove(QDir(scene.system.folder()).filePath(details + QStringLiteral(".dbf")));
    scene.open();
    bool moved = false;
    // Set only if the moves are run, so a flag still false shows that the command ended before the
    // designer could be used.
    scene.designerMoves = [&](TForm_MemoTableSetup &) { moved = true; };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_FALSE(moved);
    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages()[0].text, QStringLiteral("字段表文件“订单明细.dbf”不存在，请检查！"));
    // The rows stay, unlike after 删除字段表, which removes them even when the file is gone.
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableName")), 1);
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableField")), 1);
}

} // namespace
