// 删除字段表 and 更改字段表表名 through their handlers on the real main
// window, and what all three commands refuse: a field that holds no text,
// a shown table whose changes are not saved first. Deleting asks, removes
// rows and the five files and always logs; renaming checks the new name,
// moves files and row together, takes back what it did when a step fails
// and logs only a rename.
#include "tests/shell/fieldtables/FieldTableScene.h"

#include "tests/support/CaseNames.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString details = QStringLiteral("订单明细");
// The log is counted under these two names. They must match what the commands write, or the checks
// for 0 entries would pass whatever happens.
const QString deleteModule = QStringLiteral("删除字段表");
const QString renameModule = QStringLiteral("更改字段表表名");

// Makes an empty file relative to the system's folder, so a name with "../" lands one level above
// it. Opening for writing empties a file that is already there. A failed ASSERT_TRUE leaves just
// this helper; the calling test is marked as failed but runs on.
void touch(const FieldTableScene &scene, const QString &fileName)
{
    QFile file(QDir(scene.system.folder()).filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The handler is a member pointer, so one test body can run several commands. The message is the
// refusal expected, and stays empty where a suite does not compare it, as in UnsavedChanges.
struct CommandCase {
    const char *name;
    void (TForm_Tablinum::*handler)();
    QString message;
};

// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CommandCase &c, std::ostream *out) { *out << c.name; }

class FieldWithoutText : public ::testing::TestWithParam<CommandCase> {};

// 件数 plays the field that holds no text. A single warning with scene.shown still empty proves that
// the command stopped at its first check.
TEST_P(FieldWithoutText, IsRefusedBeforeAnythingIsShown)
{
    const CommandCase &c = GetParam();
    FieldTableScene scene;
    scene.open(QStringLiteral("件数"));
    scene.run(c.handler);

    // Has to be an ASSERT: the next line takes element 0, which does not exist when no message
    // came.
    ASSERT_EQ(scene.messages().messages().size(), 1);
    const ui::Message &box = scene.messages().messages()[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(box.icon, ui::Icon::Warning);
    EXPECT_TRUE(scene.shown.isEmpty());
    EXPECT_EQ(FieldTableScene::logged(renameModule), 0);
}

// The two commands word their refusal differently, so the text is part of the case.
INSTANTIATE_TEST_SUITE_P(Commands, FieldWithoutText,
                         ::testing::Values(CommandCase{"Design", &TForm_Tablinum::FieldTable_SetupClick,
                                                       "非字符型字段无法设计为字段表！"},
                                           CommandCase{"Rename", &TForm_Tablinum::FieldTable_ReNameClick,
                                                       "此字段为非字段表，请检查！"}),
                         casenames::CaseName());

class UnsavedChanges : public ::testing::TestWithParam<CommandCase> {};

// The table is opened anew after each command, so its changes are saved
// (or asked about) first, as when another table is selected.
TEST_P(UnsavedChanges, AreSavedBeforeTheCommand)
{
    const CommandCase &c = GetParam();
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}});
    // With automatic saving off, a pending change leads to a question instead of a silent save,
    // and the question is what the test can observe.
    db::Connection(scene.system.managerConnectionString())
        .execute(QStringLiteral("update SystemPara set AutoSaveTable = False"));
    scene.open(QStringLiteral("客户"));
    scene.window().GridQuery->fieldByName(QStringLiteral("客户")).setAsString(QStringLiteral("张三"));
    // The value was set through the dataset and not typed into the grid, so the test marks the
    // grid as modified itself.
    scene.window().Main_DBGrid->SetModified(true);
    // The edit was made in 客户, but the command works on the current column, so the field table's
    // column is selected before it runs.
    scene.selectColumn(QStringLiteral("明细"));
    // Answers are queued in the order of the questions: Yes saves the changed row, No is for a
    // question the command itself may ask, such as the one before deleting.
    scene.messages().answer(ui::Button::Yes);
    scene.messages().answer(ui::Button::No);
    scene.run(c.handler);

    // At least one, not exactly one, because Delete follows the save question with its own.
    ASSERT_GE(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages()[0].text, QStringLiteral("是否保存“工资”的数据？"));
    // Counts in the stored table rather than in the grid, so the edit has really been written when
    // this gives 1.
    EXPECT_EQ(scene.system.dbfConnection()
                  .query(QStringLiteral("select count(*) from 订单 where 客户 = '张三'"))
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Commands, UnsavedChanges,
                         ::testing::Values(CommandCase{"Design", &TForm_Tablinum::FieldTable_SetupClick, {}},
                                           CommandCase{"Delete", &TForm_Tablinum::DeleteFieldTableClick, {}},
                                           CommandCase{"Rename", &TForm_Tablinum::FieldTable_ReNameClick, {}}),
                         casenames::CaseName());

TEST(FieldTableDeletion, RemovesRowsAndFilesAfterTheQuestionAndLogs)
{
    FieldTableScene scene;
    std::vector<int> numbers;
    // The sub-field of type 7 brings the .fpt file with it, as the rename test below shows. With
    // .dbf and the three files touched further down that makes the five to be removed.
    scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}, {QStringLiteral("备注"), 7}}, &numbers);
    // Puts a sort row in place by hand, so that the count of 0 for MemoTableSort at the end has a
    // row to prove itself on.
    scene.system.insert(QStringLiteral("MemoTableSort"),
                        {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                         QStringLiteral("MemoTableFieldNumber"), QStringLiteral("SortType")},
                        {SystemFixture::systemNumber, scene.ordersTable, scene.owner().fieldNumber, numbers.at(0),
                         QStringLiteral("asc")});
    for (const char *companion : {".CDX", ".tbk", ".BAK"})
        touch(scene, details + QLatin1String(companion));
    scene.open();
    // While the field has a field table, the grid shows this fixed word in place of the stored
    // value. Checking it first gives the last line of the test its meaning, where 甲 is back.
    ASSERT_EQ(scene.window().GridQuery->fieldByName(QStringLiteral("明细")).displayText(), QStringLiteral("字段表"));
    scene.messages().answer(ui::Button::Yes);
    scene.run(&TForm_Tablinum::DeleteFieldTableClick);

    ASSERT_EQ(scene.messages().messages().size(), 2);
    const ui::Message &question = scene.messages().messages()[0];
    EXPECT_EQ(question.text, QStringLiteral("字段表“订单明细”删除后将无法恢复，确实要删除该表吗？"));
    EXPECT_EQ(question.caption, QStringLiteral("警告信息"));
    EXPECT_EQ(question.icon, ui::Icon::Question);
    EXPECT_EQ(question.buttons, ui::Button::Yes | ui::Button::No);
    EXPECT_EQ(scene.messages().messages()[1].text, QStringLiteral("字段表删除成功！"));
    EXPECT_EQ(scene.messages().messages()[1].caption, QStringLiteral("提示信息"));
    // The filter matches any file name that contains the old name, so a file left behind shows up
    // whatever its extension.
    EXPECT_EQ(scene.files().filter(details), QStringList());
    for (const char *table : {"MemoTableSort", "MemoTableInput", "MemoTableField", "MemoTableName"})
        EXPECT_EQ(scene.count(QLatin1String(table)), 0) << table;
    EXPECT_EQ(FieldTableScene::logged(deleteModule), 1);
    // The table is shown anew: the field shows its own value again.
    EXPECT_EQ(scene.window().GridQuery->fieldByName(QStringLiteral("明细")).displayText(), QStringLiteral("甲"));
}

// The number of field tables decides the case: 0 and 2 end without a question, 1 leads to the
// question, which is then answered No. In all three cases the rows and files stay as they were.
struct KeptCase {
    const char *name;
    int fieldTables; // of the current field
    bool asked;
};

void PrintTo(const KeptCase &c, std::ostream *out) { *out << c.name; }

class FieldTableKept : public ::testing::TestWithParam<KeptCase> {};

TEST_P(FieldTableKept, WhenNotExactlyOneOrNotConfirmedButTheCommandIsLogged)
{
    const KeptCase &c = GetParam();
    FieldTableScene scene;
    if (c.fieldTables > 0)
        scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}});
    // Adds a second row for the same field, so the command can't tell which table is meant and
    // must delete neither.
    if (c.fieldTables > 1)
        scene.system.addMemoTable(scene.ordersTable, scene.owner().fieldNumber, QStringLiteral("另一个"));
    scene.open();
    // Taken after opening, so files that opening might make are not mistaken for the command's
    // work.
    const QStringList files = scene.files();
    // Queued in all cases but used only where the question comes; a command that wrongly asked
    // would show in the message count.
    scene.messages().answer(ui::Button::No);
    scene.run(&TForm_Tablinum::DeleteFieldTableClick);

    EXPECT_EQ(scene.messages().messages().size(), c.asked ? 1 : 0);
    EXPECT_EQ(scene.files(), files);
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableName")), c.fieldTables);
    // Unlike a refused rename, a deletion that did nothing still leaves one log entry.
    EXPECT_EQ(FieldTableScene::logged(deleteModule), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldTableKept,
                         ::testing::Values(KeptCase{"NoFieldTable", 0, false}, KeptCase{"AnsweredNo", 1, true},
                                           KeptCase{"TwoRowsForTheField", 2, false}),
                         casenames::CaseName());

TEST(FieldTableDeletion, AStoredNameThatIsAPathReachesNoFile)
{
    FieldTableScene scene;
    scene.system.addMemoTable(scene.ordersTable, scene.owner().fieldNumber, QStringLiteral("../外面"));
    // The stored name leads out of the system's folder, and a file really stands at that place.
    // Deleting must remove the row yet never use the name to build a file path, so the file is
    // still there at the end.
    touch(scene, QStringLiteral("../外面.dbf"));
    scene.open();
    scene.messages().answer(ui::Button::Yes);
    scene.run(&TForm_Tablinum::DeleteFieldTableClick);

    EXPECT_EQ(scene.count(QStringLiteral("MemoTableName")), 0);
    EXPECT_TRUE(QFile::exists(QDir(scene.system.folder()).filePath(QStringLiteral("../外面.dbf"))));
}

TEST(FieldTableDeletion, AFieldTableWhoseFileIsMissingLosesItsRows)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}});
    // The file goes before the window opens the table, so the command meets rows without a file.
    // It still asks and reports success, which makes the two messages.
    QFile::remove(QDir(scene.system.folder()).filePath(details + QStringLiteral(".dbf")));
    scene.open();
    scene.messages().answer(ui::Button::Yes);
    scene.run(&TForm_Tablinum::DeleteFieldTableClick);

    EXPECT_EQ(scene.messages().messages().size(), 2);
    for (const char *table : {"MemoTableInput", "MemoTableField", "MemoTableName"})
        EXPECT_EQ(scene.count(QLatin1String(table)), 0) << table;
}

TEST(FieldTableRename, MovesTheFilesWithTheirExtensionsAndTheRowAndLogs)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("备注"), 7}});
    touch(scene, details + QStringLiteral(".CDX"));
    touch(scene, details + QStringLiteral(".tbk"));
    scene.open();
    // The text typed into the input box. Nothing else is queued, because a rename that succeeds
    // shows no message.
    scene.answers = {QStringLiteral("明细表")};
    scene.run(&TForm_Tablinum::FieldTable_ReNameClick);

    EXPECT_TRUE(scene.messages().messages().isEmpty());
    // The recorded box reads caption, prompt and preset text, parted by "|"; the preset is the
    // present name.
    EXPECT_EQ(scene.inputBoxShown, QStringLiteral("更改字段表表名|请输入表名:|订单明细"));
    // 明细 is part of both 订单明细 and 明细表, so an old file left behind would appear in this list too.
    // The .fpt was not touched above: it comes from the type 7 sub-field. The extensions keep
    // their letter case.
    EXPECT_EQ(scene.files().filter(QStringLiteral("明细")),
              QStringList({"明细表.CDX", "明细表.dbf", "明细表.fpt", "明细表.tbk"}));
    const db::ResultSet row = scene.system.connection().query(QStringLiteral("select MemoTableName from MemoTableName"));
    EXPECT_EQ(row.rows.at(0).at(0).toString(), QStringLiteral("明细表"));
    EXPECT_EQ(FieldTableScene::logged(renameModule), 1);
}

// Items and ITEMS are equal when case is ignored, so the new name could be taken for the same
// name, which does nothing, or for one already in use, which is refused. It must be neither: the
// file is moved and the rename is logged.
TEST(FieldTableRename, AChangeOfLetterCaseOnlyIsARename)
{
    FieldTableScene scene;
    scene.makeFieldTable(QStringLiteral("Items"), {{QStringLiteral("品名"), 0, 10}});
    scene.open();
    scene.answers = {QStringLiteral("ITEMS")};
    scene.run(&TForm_Tablinum::FieldTable_ReNameClick);

    EXPECT_TRUE(scene.messages().messages().isEmpty());
    EXPECT_TRUE(scene.files().contains(QStringLiteral("ITEMS.dbf")));
    EXPECT_EQ(FieldTableScene::logged(renameModule), 1);
}

class RefusedRename : public ::testing::TestWithParam<NameAnswerCase> {};

TEST_P(RefusedRename, ChangesNothingAndLogsNothing)
{
    const NameAnswerCase &c = GetParam();
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("品名"), 0, 10}});
    // A second data table and, on its field, a second field table supply the names that are
    // already taken: 客户 and Contacts.
    const int other = scene.system.createTable(QStringLiteral("客户"), {{QStringLiteral("名称"), 0, 10}});
    scene.system.createMemoTable(other, scene.fieldNumber(other, QStringLiteral("名称")), QStringLiteral("Contacts"), {});
    scene.open();
    const QStringList files = scene.files();
    scene.answers = {c.answer};
    scene.run(&TForm_Tablinum::FieldTable_ReNameClick);

    // An empty message stands for an ending without a word, as when the box is cancelled or the
    // name is left as it was.
    if (c.message.isEmpty()) {
        EXPECT_TRUE(scene.messages().messages().isEmpty());
    } else {
        ASSERT_EQ(scene.messages().messages().size(), 1);
        EXPECT_EQ(scene.messages().messages()[0].text, c.message);
        EXPECT_EQ(scene.messages().messages()[0].caption, QStringLiteral("警告信息"));
    }
    EXPECT_EQ(scene.files(), files);
    EXPECT_EQ(TIM().GetMemoTableNameOfField(scene.system.connectionString(), SystemFixture::systemNumber,
                                            scene.ordersTable, scene.owner().fieldNumber),
              details);
    EXPECT_EQ(FieldTableScene::logged(renameModule), 0);
}

// std::nullopt is a cancelled box, while QString() is a box confirmed with no text, and only the
// latter is told that the name can't be empty. CONTACTS is refused against Contacts, so taken
// names are compared without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedRename,
    ::testing::Values(NameAnswerCase{"Cancelled", std::nullopt, {}}, NameAnswerCase{"TheSameName", details, {}},
                      NameAnswerCase{"Empty", QString(), "表名不能为空。"},
                      NameAnswerCase{"Path", QStringLiteral("../明细"),
                                 "表名“../明细”中不能有字符“.”：名称只能由汉字、字母、数字和下划线组成。"},
                      NameAnswerCase{"ADataTable", QStringLiteral("客户"), "系统中已有名为“客户”的表。"},
                      NameAnswerCase{"AnotherFieldTableInOtherLetters", QStringLiteral("CONTACTS"),
                                 "系统中已有名为“CONTACTS”的表。"}),
    casenames::CaseName());

TEST(FieldTableRename, AFailingStepTakesBackTheStepsBefore)
{
    FieldTableScene scene;
    scene.makeFieldTable(details, {{QStringLiteral("备注"), 7}});
    // A stray file of the new name: its step fails after the memo file
    // has moved.
    touch(scene, details + QStringLiteral(".tbk"));
    touch(scene, QStringLiteral("明细表.tbk"));
    scene.open();
    const QStringList files = scene.files();
    scene.answers = {QStringLiteral("明细表")};
    scene.run(&TForm_Tablinum::FieldTable_ReNameClick);

    ASSERT_EQ(scene.messages().messages().size(), 1);
    // Only the fixed first line is compared; what follows the line break is left open and printed
    // on failure.
    EXPECT_TRUE(scene.messages().messages()[0].text.startsWith(QStringLiteral("字段表更名失败，已恢复原来的名称：\n")))
        << scene.messages().messages()[0].text.toStdString();
    // The list must match as a whole: the moved files are back under the old name and the stray
    // 明细表.tbk is still in its place.
    EXPECT_EQ(scene.files(), files);
    EXPECT_EQ(TIM().GetMemoTableNameOfField(scene.system.connectionString(), SystemFixture::systemNumber,
                                            scene.ordersTable, scene.owner().fieldNumber),
              details);
    EXPECT_EQ(FieldTableScene::logged(renameModule), 0);
}

} // namespace
