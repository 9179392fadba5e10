// The import wizard through its handlers in the real main window: the pages
// of each mode, the checks of the pages and of the condition list, the
// command's refusals, and what 完成 writes (and leaves) in the table and
// the system folder.
#include "tests/shell/exchange/ImportScene.h"

#include "TnGrid/DBGridPro.h"
#include "tests/support/CaseNames.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// The closing message of a successful import. Tests compare the whole message list with it, so an
// extra warning fails them just as a missing message does.
const QString converted = QStringLiteral("数据表转换完毕！");

// GoogleTest builds a new fixture for each test, so each one starts with its own folders and a
// single row, 老王, in 工资.
class DataInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All three rows carry the same rowid, 7, so a key copied from the source would show up
        // both as a 7 and as a duplicate. 老王 also names the row already in 工资, which lets a test
        // see that appending does not merge rows by name.
        source = scene.foxTable(QStringLiteral("来源"),
                                QStringLiteral("`名称` C(10) null, `岁数` N(5,0) null, `rowid` I null"),
                                {QStringLiteral("'张三', 30, 7"), QStringLiteral("'李四', 41, 7"),
                                 QStringLiteral("'老王', 52, 7")});
        scene.show();
    }

    ImportScene scene;
    QString source;
};

// One way through the wizard: the two flags pick the radio buttons, and the page list is what both
// directions must give.
struct ModeCase {
    const char *name;
    bool update;
    bool second; // the second button of the mode's own group
    // Indexes of Notebook1 in the order they are visited, which is not ascending: the mapping page
    // is 2 but comes last, and the relation page, 4, comes before the condition page, 3.
    std::vector<int> pages;
};

class DataInputModes : public DataInput, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DataInputModes, WalkTheirPagesForthAndBack)
{
    const ModeCase &mode = GetParam();
    std::vector<int> forth, back;
    bool finishShownLast = false;
    // The wizard exists only while the menu command runs, so the lambda copies what it sees into
    // the locals above and the expectations follow once import has returned.
    scene.import([&](TForm_DataInput &wizard) {
        (mode.update ? wizard.UpdateData_RadioButton : wizard.AppendData_RadioButton)->setChecked(true);
        if (mode.second)
            (mode.update ? wizard.UpdateCondition_RadioButton : wizard.AppendContinue_RadioButton)->setChecked(true);
        // The first page is recorded before chooseSource, because that helper presses 下一步 itself
        // and the loop therefore starts on page 1. For append_range: 0 here, 1 and 3 in the loop,
        // 2 after it.
        forth.push_back(wizard.Notebook1->currentIndex());
        ImportScene::chooseSource(wizard, source);
        while (wizard.Notebook1->currentIndex() != TForm_DataInput::MappingPage) {
            const int page = wizard.Notebook1->currentIndex();
            forth.push_back(page);
            // The condition page does not let go of an empty list, so one condition is added
            // before moving on.
            if (page == TForm_DataInput::ConditionPage)
                ImportScene::addCondition(wizard, QStringLiteral("岁数"), QStringLiteral(">"), QStringLiteral("1"));
            // An incomplete relation also holds the wizard; one full pair of columns is enough to
            // pass.
            if (page == TForm_DataInput::RelationPage)
                ImportScene::relate(wizard, QStringLiteral("姓名"), QStringLiteral("名称"));
            wizard.Next_ButtonClick();
            // A refused step leaves the index unchanged, and without this exit the loop would
            // never end. The return leaves only the lambda, with `back` still empty.
            if (wizard.Notebook1->currentIndex() == page)
                return; // stuck: the comparison below fails
        }
        forth.push_back(wizard.Notebook1->currentIndex());
        // isHidden reads the button's own flag and so does not depend on the window being on
        // screen.
        finishShownLast = !wizard.Finish_Button->isHidden() && wizard.Next_Button->isHidden();
        while (wizard.Previous_Button->isEnabled()) {
            // Each page goes to the front, so the walk 2, 3, 1, 0 is stored as 0, 1, 3, 2 and can
            // be compared with the same list as the way forth.
            back.insert(back.begin(), wizard.Notebook1->currentIndex());
            wizard.Previous_ButtonClick();
        }
        // The loop ends where 上一步 is disabled, before that page is recorded, so the first page is
        // added here.
        back.insert(back.begin(), wizard.Notebook1->currentIndex());
    });
    EXPECT_EQ(forth, mode.pages);
    EXPECT_EQ(back, mode.pages);
    EXPECT_TRUE(finishShownLast);
    EXPECT_TRUE(scene.messageTexts().isEmpty()) << scene.messageTexts().join(u'\n').toStdString();
}

// Appending everything needs neither conditions nor relations. Updating goes through the condition
// page in both variants, and the second one puts the relations before it.
INSTANTIATE_TEST_SUITE_P(Modes, DataInputModes,
                         ::testing::Values(ModeCase{"append_all", false, false, {0, 1, 2}},
                                           ModeCase{"append_range", false, true, {0, 1, 3, 2}},
                                           ModeCase{"update_without_relations", true, false, {0, 1, 3, 2}},
                                           ModeCase{"update_with_relations", true, true, {0, 1, 4, 3, 2}}),
                         casenames::CaseName());

TEST_F(DataInput, PageChecksStopTheWizardWithTheirMessages)
{
    // The name has a workbook's extension but the content is plain text, so the file gets past the
    // first page and fails only when it is read.
    QFile broken(QDir(scene.outsideFolder()).filePath(QStringLiteral("坏.xls")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a workbook");
    broken.close();
    std::vector<int> stoppedOn;
    // Four stops give five messages, since the broken workbook accounts for two: the one about the
    // data engine and the one about the missing field list.
    scene.import([&](TForm_DataInput &wizard) {
        wizard.Next_ButtonClick();
        stoppedOn.push_back(wizard.Notebook1->currentIndex());
        ImportScene::chooseSource(wizard, broken.fileName());
        wizard.Next_ButtonClick();
        stoppedOn.push_back(wizard.Notebook1->currentIndex());
        // The mode is chosen on the first page, and chooseSource expects to start there, so the
        // wizard goes back before switching to an update with relations.
        wizard.Previous_ButtonClick();
        wizard.UpdateData_RadioButton->setChecked(true);
        wizard.UpdateCondition_RadioButton->setChecked(true);
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        // Only the connector column set: incomplete.
        wizard.Next_ButtonClick();
        stoppedOn.push_back(wizard.Notebook1->currentIndex());
        // With the pair complete the first 下一步 reaches the condition page; the second is refused
        // there because no condition is listed.
        ImportScene::relate(wizard, QStringLiteral("姓名"), QStringLiteral("名称"));
        wizard.Next_ButtonClick();
        wizard.Next_ButtonClick();
        stoppedOn.push_back(wizard.Notebook1->currentIndex());
    });
    EXPECT_EQ(stoppedOn, (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(scene.messageTexts(),
              (QStringList{QStringLiteral("文件名没有输入，请检查！"), QStringLiteral("无法转换数据，请安装相应的数据引擎！"),
                           QStringLiteral("没有相应的字段列表，请检查！"),
                           QStringLiteral("没有定义相应的关联字段或关联字段定义不完整，请检查！"),
                           QStringLiteral("没有相应的查询条件，请检查！")}));
}

TEST_F(DataInput, AFileOfTheAccessTypeThatIsNoAccessDatabaseIsNeverOpened)
{
    // A metadata store of ours: the reader of its connection text opens it
    // for writing, and it holds no user's table.
    const QString store = QDir(scene.outsideFolder()).filePath(QStringLiteral("账套.mdb"));
    db::createDatabase(store, {});
    int page = -1;
    // chooseSource picks the file and then presses 下一步. The refused file leaves the name empty, so
    // the second step adds its own message and the wizard stays on the first page.
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, store);
        page = wizard.Notebook1->currentIndex();
    });
    EXPECT_EQ(page, TForm_DataInput::FilePage);
    EXPECT_EQ(scene.messageTexts(),
              (QStringList{QStringLiteral("不能导入这种类型的文件，请检查！"), QStringLiteral("文件名没有输入，请检查！")}));
}

struct ConditionCase {
    const char *name;
    const char *field;
    const char *op;
    const char *content;
    const char *message; // empty: the row is added
};

class DataInputConditions : public DataInput, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(DataInputConditions, AreCheckedBeforeTheyAreListed)
{
    const ConditionCase &c = GetParam();
    int listed = 0;
    scene.import([&](TForm_DataInput &wizard) {
        wizard.AppendContinue_RadioButton->setChecked(true);
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        // A valid condition is listed first in every case, so that the case's own row has
        // something to repeat. The count is then 2 if that row was taken and 1 if it was refused.
        ImportScene::addCondition(wizard, QStringLiteral("名称"), QStringLiteral("="), QStringLiteral("张三"));
        ImportScene::addCondition(wizard, QString::fromUtf8(c.field), QString::fromUtf8(c.op),
                                  QString::fromUtf8(c.content));
        listed = wizard.Field_ListView->topLevelItemCount();
    });
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(listed, message.isEmpty() ? 2 : 1);
    EXPECT_EQ(scene.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// A single space counts as empty for the field and the content. The repeated case differs from the
// listed row in its operator, <> against =, and is still refused: column and content decide.
INSTANTIATE_TEST_SUITE_P(
    Rows, DataInputConditions,
    ::testing::Values(ConditionCase{"accepted", "岁数", ">=", "40", ""},
                      ConditionCase{"same_content_of_another_column", "岁数", "=", "张三",
                                    "查询内容与字段的类型不符，请检查！"},
                      ConditionCase{"no_field", " ", "=", "1", "字段名称不可为空，请检查！"},
                      ConditionCase{"no_content", "岁数", "=", " ", "查询内容不可为空，请检查！"},
                      ConditionCase{"no_operator", "岁数", "", "1", "查询条件不可为空，请检查！"},
                      ConditionCase{"repeated", "名称", "<>", "张三", "查询内容不能重复，请检查！"},
                      ConditionCase{"no_such_field", "工号", "=", "1", "字段名称不是来源表的字段，请检查！"}),
    casenames::CaseName());

TEST_F(DataInput, DeleteRemovesTheSelectedCondition)
{
    QStringList left;
    scene.import([&](TForm_DataInput &wizard) {
        wizard.AppendContinue_RadioButton->setChecked(true);
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        ImportScene::addCondition(wizard, QStringLiteral("名称"), QStringLiteral("="), QStringLiteral("张三"));
        ImportScene::addCondition(wizard, QStringLiteral("名称"), QStringLiteral("="), QStringLiteral("李四"));
        // The current item decides what is deleted. Choosing the first of two rows shows that
        // neither the last one nor the whole list goes.
        wizard.Field_ListView->setCurrentItem(wizard.Field_ListView->topLevelItem(0));
        wizard.Delete_ButtonClick();
        for (int row = 0; row < wizard.Field_ListView->topLevelItemCount(); ++row)
            left << wizard.Field_ListView->topLevelItem(row)->text(2);
    });
    EXPECT_EQ(left, QStringList{QStringLiteral("李四")});
}

// A file that cannot be opened gives an empty array, which never equals a 20-byte SHA-1, so a file
// that was readable before and is gone afterwards compares as changed.
QByteArray digest(const QString &file)
{
    QFile content(file);
    return content.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha1)
                                             : QByteArray();
}

TEST_F(DataInput, AnUntouchedFirstPageAppendsEveryRowWithFreshKeysAndDefaults)
{
    // A file named like the staging table is the user's and stays.
    const QString user = QDir(scene.system.folder()).filePath(QStringLiteral("temp.DBF"));
    scene.system.dbfConnection().execute(QStringLiteral("create table `temp` (`甲` C(2) null)"));
    scene.system.dbfConnection().execute(QStringLiteral("insert into `temp` values ('乙')"));
    const QByteArray before = digest(user);
    // Listed after `temp` is created and before the import, so a staging table left behind would
    // make the later list differ.
    const QStringList files = scene.systemFiles();
    bool accepted = false;
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        ImportScene::map(wizard, QStringLiteral("姓名"), QStringLiteral("名称"));
        // A selected column with an empty source gets a default in the new rows: 0 for 年龄 here and
        // a single space for 简历 below. A column that is not selected, 工资, stays null although it
        // names a source.
        ImportScene::map(wizard, QStringLiteral("年龄"), QString());
        ImportScene::map(wizard, QStringLiteral("工资"), QStringLiteral("岁数"), false);
        ImportScene::map(wizard, QStringLiteral("简历"), QString());
        ImportScene::map(wizard, QStringLiteral("照片"), QString());
        wizard.Finish_Button->click();
        accepted = wizard.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(scene.messageTexts(), QStringList{converted});
    // The old 老王 keeps 50 and 1000 beside the new 老王 with 0 and null.
    EXPECT_EQ(scene.rows(QStringLiteral("`姓名`, `年龄`, `工资`, `简历`, `照片` is null")),
              (QStringList{QStringLiteral("张三|0|null| |1"), QStringLiteral("李四|0|null| |1"),
                           QStringLiteral("老王|0|null| |1"), QStringLiteral("老王|50|1000|null|1")}));
    // One old key and three new ones must give four different values.
    std::set<qint32> keys;
    for (const QString &key : scene.rows(QStringLiteral("`RowID`")))
        keys.insert(key.toInt());
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_FALSE(keys.count(7)) << "the source's rowid was carried over";
    EXPECT_EQ(scene.systemFiles(), files);
    EXPECT_EQ(digest(user), before);
    EXPECT_EQ(scene.window().GridQuery->recordCount(), 4);
}

TEST_F(DataInput, AnAccessTableChosenOnTheSourcePageIsShownAndImported)
{
    // The wizard works on a copy in the temporary folder, so the test data itself is not touched.
    const QString copy = QDir(scene.outsideFolder()).filePath(QStringLiteral("nwind.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ACCESS_DATA_DIR "/nwind.mdb"), copy));
    int shownRows = 0;
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, copy);
        wizard.Source_ComboBox->setCurrentIndex(wizard.Source_ComboBox->findText(QStringLiteral("Shippers")));
        wizard.Source_ComboBoxChange();
        // -1 tells a grid without a data set from one showing an empty table.
        shownRows = wizard.Source_DBgrid->DataSet() ? wizard.Source_DBgrid->DataSet()->recordCount() : -1;
        wizard.Next_ButtonClick();
        ImportScene::map(wizard, QStringLiteral("年龄"), QStringLiteral("ShipperID"));
        ImportScene::map(wizard, QStringLiteral("简历"), QStringLiteral("CompanyName"));
        wizard.Finish_Button->click();
    });
    EXPECT_EQ(shownRows, 3);
    EXPECT_EQ(scene.messageTexts(), QStringList{converted});
    EXPECT_EQ(scene.rows(QStringLiteral("`年龄`, `简历`")),
              (QStringList{QStringLiteral("1|Speedy Express"), QStringLiteral("2|United Package"),
                           QStringLiteral("3|Federal Shipping"), QStringLiteral("50|null")}));
}

TEST_F(DataInput, TheMappingGridTakesNoRowOfItsOwn)
{
    int rows = 0;
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        // From the last row, the down key in an editable grid would normally begin a new record.
        // The count must stay at 7, one row for each column of 工资.
        wizard.FieldSelection()->last();
        QTest::keyClick(wizard.SelectField_DBGridTn, Qt::Key_Down);
        rows = wizard.FieldSelection()->recordCount();
    });
    EXPECT_EQ(rows, 7);
    EXPECT_TRUE(scene.messageTexts().isEmpty()) << scene.messageTexts().join(u'\n').toStdString();
}

TEST_F(DataInput, AShownQueryResultGivesWayToTheTableWithItsNewRows)
{
    TForm_Tablinum &window = scene.window();
    // The result holds only the row of 老王. After the import the grid must be back on GridQuery
    // with 1 + 3 = 4 rows.
    window.ShowQueryResult(QStringLiteral("(姓名 = ?)"), {QStringLiteral("老王")});
    ASSERT_TRUE(window.IsResultShown());
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        ImportScene::map(wizard, QStringLiteral("姓名"), QStringLiteral("名称"));
        wizard.Finish_Button->click();
    });
    EXPECT_EQ(window.Main_DBGrid->DataSet(), window.GridQuery.get());
    EXPECT_EQ(window.GridQuery->recordCount(), 4);
}

TEST_F(DataInput, AFailedImportLeavesTheWizardOpenAndNoStagingTable)
{
    // The amount has eleven digits before the decimal point, more than 工资, created with 10 and 2,
    // can hold, so the failure comes while the data is converted and not in a page check.
    const QString wide = scene.foxTable(QStringLiteral("宽"), QStringLiteral("`钱` N(15,2) null"),
                                        {QStringLiteral("12345678901.5")});
    const QStringList files = scene.systemFiles();
    // Starts as true so that the expectation holds only if the lambda ran to its end.
    bool accepted = true;
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, wide);
        wizard.Next_ButtonClick();
        ImportScene::map(wizard, QStringLiteral("工资"), QStringLiteral("钱"));
        wizard.Finish_Button->click();
        accepted = wizard.result() == QDialog::Accepted;
    });
    EXPECT_FALSE(accepted);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages().front().icon, ui::Icon::Error);
    EXPECT_EQ(scene.rows(QStringLiteral("`姓名`")), QStringList{QStringLiteral("老王")});
    EXPECT_EQ(scene.systemFiles(), files);
}

TEST_F(DataInput, NamesThatAreNoColumnAndColumnsTheUserMayNotChangeAreRefused)
{
    // The rights cover the table and its column 姓名 only, so 年龄 is the column that must be refused.
    scene.becomeOrdinaryUser({scene.tablePosition(scene.payTable)},
                             {scene.fieldPosition(scene.fieldNumber(scene.payTable, QStringLiteral("姓名")))});
    scene.import([&](TForm_DataInput &wizard) {
        ImportScene::chooseSource(wizard, source);
        wizard.Next_ButtonClick();
        // 名字 does not exist in the source. The refusal keeps the wizard open, so the same run can
        // correct the mapping and meet the check of rights next.
        ImportScene::map(wizard, QStringLiteral("姓名"), QStringLiteral("名字"));
        wizard.Finish_Button->click();
        ImportScene::map(wizard, QStringLiteral("姓名"), QStringLiteral("名称"));
        ImportScene::map(wizard, QStringLiteral("年龄"), QStringLiteral("岁数"));
        wizard.Finish_Button->click();
    });
    EXPECT_EQ(scene.messageTexts(), (QStringList{QStringLiteral("来源字段“名字”不是来源表的字段，请检查！"),
                                                 QStringLiteral("您无权修改栏目“年龄”，不能导入数据！")}));
    EXPECT_EQ(scene.rows(QStringLiteral("`姓名`")), QStringList{QStringLiteral("老王")});
}

TEST_F(DataInput, ATableNobodyMayChangeIsRefusedAndUnsavedChangesAreSavedFirst)
{
    TForm_Tablinum &window = scene.window();
    window.GridQuery->edit();
    window.GridQuery->fieldByName(QStringLiteral("年龄")).setAsInteger(51);
    window.GridQuery->post();
    // The edit goes straight to the data set and not through the grid, so the grid is told by hand
    // that it has changes to save.
    window.Main_DBGrid->SetModified(true);
    // The wizard is cancelled, so the 51 found in the table can only come from the save made
    // before it opened.
    EXPECT_EQ(scene.import([](TForm_DataInput &wizard) { wizard.reject(); }),
              QStringList{QStringLiteral("Form_DataInput")});
    EXPECT_EQ(scene.rows(QStringLiteral("`年龄`")), QStringList{QStringLiteral("51")});

    scene.setTable(scene.payTable, QStringLiteral("DenyWrite"), -1);
    // The table's setting changed behind the open window, so the table is opened again before the
    // command is tried.
    window.OpenCurrentTable();
    // No dialog name comes back: the refusal comes before the wizard is shown, and the empty
    // lambda never runs.
    EXPECT_TRUE(scene.import([](TForm_DataInput &) {}).isEmpty());
    EXPECT_EQ(scene.messageTexts().back(), QStringLiteral("本表禁止修改，不能导入数据！"));
}

} // namespace
