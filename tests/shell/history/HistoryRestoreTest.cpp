// Restoring a system from a history copy: every table the copy describes
// brought back with its memo, the system's own tables, collect tables and
// reports kept or replaced as asked, a table the system no longer has named,
// and a restore that fails leaving the system folder exactly as it was,
// whether before anything changed or part-way; then the dialog's list,
// refusals and messages.
#include "tests/shell/history/HistoryScene.h"
#include "tests/shell/history/RecordingHistoryWindow.h"
#include "tests/support/CaseNames.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/history/HistoryRestore.h"
#include "shell/history/Unit_DataRestoreFromHistory.h"
#include "store/ProgramSettings.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The name is also the folder of the copy below History/工资, so the dialog's list is expected to
// show this same text.
const QString copyName = QStringLiteral("2024-01-01");

// The scene backed up, then changed: 李四 gone and 张三's memo rewritten,
// a department and a summary row more, the report rewritten, and a table
// 新表, a collect table 新汇总 and a report 周报 made since.
class RestoreScene : public HistoryScene {
public:
    // HistoryScene's constructor has already built the system when this body runs, so the backup
    // holds the state before the changes. Each later step makes the system differ from the copy,
    // because a restore that did nothing could otherwise pass the comparisons.
    RestoreScene()
    {
        backUp(copyName);
        const db::Connection tables = system.dbfConnection();
        // With 李四 gone only 张三 is left, so the update that follows needs no condition. 王五 is
        // appended after it and keeps out of its reach.
        tables.execute(QStringLiteral("delete from `职工` where `姓名` = '李四'"));
        tables.execute(QStringLiteral("update `职工` set `简历` = '改过的简历'"));
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("王五")}});
        system.appendRow(dept, {{QStringLiteral("名称"), QStringLiteral("人事")}});
        tables.execute(QStringLiteral("insert into `汇总` values ('李四', 2)"));
        writeFile(reportFile(), "report changed since");
        system.createTable(QStringLiteral("新表"), {{QStringLiteral("备注"), 0, 20}});
        system.addCollect(deptTable, QStringLiteral("新汇总"));
        // The table is created apart from its addCollect entry, as HistoryScene does for 汇总,
        // because the tests look for the file 新汇总.dbf as well as for the listed name.
        tables.execute(QStringLiteral("create table `新汇总` (`名称` C(10))"));
        system.insert(QStringLiteral("ReportName"), {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"),
                                                     QStringLiteral("ReportName")},
                      {SystemFixture::systemNumber, deptTable, QStringLiteral("周报")});
        writeFile(QDir(system.folder()).filePath(QStringLiteral("周报.rcf")), "weekly");
        collects = {summary, QStringLiteral("新汇总")};
        reports = {report, QStringLiteral("周报")};
        // Written once 新表 exists, so that the file names three data tables, two collect tables and
        // two reports. The copy still has the system file from before these additions.
        TIM().WriteSystemFile(QStringLiteral(TABLINUM_VERSION), system.systemFilePath(), system.tables(), collects,
                              reports);
        Unit_Initialize::TableList = system.tables();
        Unit_Initialize::CollectList = collects;
        Unit_Initialize::ReportList = reports;
    }

    // The contents are read from the copy's folder on each call, so a test can alter the copy
    // first and then see what is made of it.
    HistoryCopyContents copy() const
    {
        return ReadHistoryCopy(copyFolder(copyName), system.systemName(), SystemFixture::systemNumber,
                               ProgramSettings::defaultDatabasePassword())
            .value();
    }
    // The table names are asked of the system at the time of the call, while the collect tables
    // and reports come from the scene's own lists. A test that removes a table's description must
    // therefore do so before it calls restore.
    HistoryRestore::SystemState state() const
    {
        return {system.folder(), system.systemName(), system.connectionString(), SystemFixture::systemNumber,
                system.tables(), collects, reports};
    }
    // Runs the restore without the dialog. A db::Error passes through to the caller, and the
    // failure tests catch it to read its message.
    HistoryRestore::Outcome restore(bool withCollectsAndReports) const
    {
        return HistoryRestore::Restore(copyFolder(copyName), copy(), withCollectsAndReports, state());
    }
    // Both readers go through the same sorted query over whole rows, so comparing them covers
    // every column, the memo included, and does not depend on the order of the records.
    QStringList copyRows(const QString &table) const { return rows(copyFolder(copyName), table); }
    QStringList ownRows(const QString &table) const { return rows(system.folder(), table); }
    bool hasFile(const QString &name) const { return QFileInfo::exists(QDir(system.folder()).filePath(name)); }
    QStringList hiddenEntries() const
    {
        // The pattern accepts a dot only at the start of a path or right after a slash:
        // ".a/职工.dbf" is kept and "职工.dbf" is not. The tests expect an empty list after success
        // and failure alike, so no hidden working entry may stay behind.
        return entriesBelow(system.folder()).filter(QRegularExpression(QStringLiteral("(^|/)\\.")));
    }
    // The system file's lists as "tables; collects; reports".
    QString filedLists() const
    {
        QString version;
        // These locals hide the members of the same names, so the returned text shows what the
        // file holds and not what the scene expects. The version comes before the three lists.
        QStringList tables, collects, reports;
        TIM().ReadSystemFile(system.systemFilePath(), version, tables, collects, reports);
        return version + u';' + tables.join(u',') + u';' + collects.join(u',') + u';' + reports.join(u',');
    }

    // The lists as they stand before a restore, with the entries made since the copy. A restore
    // does not update them, so tests can compare its outcome with them.
    QStringList collects;
    QStringList reports;
};

TEST(HistoryRestore, WithoutCollectsAndReportsEveryTableComesBackAndTheRestStays)
{
    RestoreScene scene;
    // Taken before the restore because the copy cannot serve for comparison here: 汇总 has two rows
    // in the system and one in the copy, and the two must still be there afterwards.
    const QStringList summaryRows = scene.ownRows(HistoryScene::summary);
    const HistoryRestore::Outcome outcome = scene.restore(false);

    EXPECT_EQ(scene.ownRows(HistoryScene::staff), scene.copyRows(HistoryScene::staff)) << "memo included";
    EXPECT_EQ(scene.ownRows(HistoryScene::dept), scene.copyRows(HistoryScene::dept));
    EXPECT_EQ(scene.ownRows(HistoryScene::summary), summaryRows);
    EXPECT_EQ(HistoryScene::readFile(scene.reportFile()), "report changed since");
    EXPECT_TRUE(scene.hasFile(QStringLiteral("新表.dbf")));
    EXPECT_TRUE(scene.hasFile(QStringLiteral("新汇总.dbf")));
    // The outcome lists the data tables of the whole system after the restore, not just those
    // brought back, so 新表 is in it although the copy has no such table.
    EXPECT_EQ(outcome.tables, (QStringList{HistoryScene::staff, HistoryScene::dept, QStringLiteral("新表")}));
    EXPECT_EQ(outcome.collects, scene.collects);
    EXPECT_EQ(outcome.reports, scene.reports);
    EXPECT_EQ(outcome.notRestored, QStringList());
    EXPECT_EQ(scene.filedLists(), QStringLiteral(TABLINUM_VERSION ";职工,dept,新表;汇总,新汇总;月报,周报"));
    EXPECT_EQ(scene.hiddenEntries(), QStringList());
}

TEST(HistoryRestore, WithCollectsAndReportsTheyAreAsInTheCopy)
{
    RestoreScene scene;
    const HistoryRestore::Outcome outcome = scene.restore(true);

    EXPECT_EQ(scene.ownRows(HistoryScene::staff), scene.copyRows(HistoryScene::staff));
    EXPECT_EQ(scene.ownRows(HistoryScene::summary), scene.copyRows(HistoryScene::summary));
    EXPECT_EQ(HistoryScene::readFile(scene.reportFile()), "report of the month");
    // Collect tables and reports made since the copy lose their files when these kinds are
    // restored, whereas a data table made since keeps its file. The system file must agree, with
    // one collect table, one report and three data tables.
    EXPECT_FALSE(scene.hasFile(QStringLiteral("新汇总.dbf")));
    EXPECT_FALSE(scene.hasFile(QStringLiteral("周报.rcf")));
    EXPECT_TRUE(scene.hasFile(QStringLiteral("新表.dbf"))) << "a data table the copy lacks stays";
    EXPECT_EQ(outcome.collects, QStringList{HistoryScene::summary});
    EXPECT_EQ(outcome.reports, QStringList{HistoryScene::report});
    EXPECT_EQ(scene.filedLists(), QStringLiteral(TABLINUM_VERSION ";职工,dept,新表;汇总;月报"));
    EXPECT_EQ(scene.hiddenEntries(), QStringList());
}

TEST(HistoryRestore, ATableTheSystemNoLongerDescribesIsNamedAndNotBroughtBack)
{
    RestoreScene scene;
    // Both the description and the table's file are removed. The restore goes by the missing
    // description, and with the file gone as well, a dept.dbf found afterwards could only have
    // come from the copy.
    scene.system.connection().execute(QStringLiteral("delete from [TableName] where [TableNumber] = ?"),
                                      {scene.deptTable});
    scene.system.dbfConnection().execute(QStringLiteral("drop table `dept`"));
    const HistoryRestore::Outcome outcome = scene.restore(false);

    EXPECT_EQ(outcome.notRestored, QStringList{HistoryScene::dept});
    EXPECT_FALSE(scene.hasFile(QStringLiteral("dept.dbf")));
    EXPECT_EQ(outcome.tables, (QStringList{HistoryScene::staff, QStringLiteral("新表")}));
    EXPECT_EQ(scene.ownRows(HistoryScene::staff), scene.copyRows(HistoryScene::staff));
}

TEST(HistoryRestore, NamesOfACopyThatCannotBeFileNamesAreLeftOut)
{
    RestoreScene scene;
    const QString copyFolder = scene.copyFolder(copyName);
    const db::Connection store(TIM().BuildJetConnectionString(copyFolder, QStringLiteral("Data.mdb"),
                                                              ProgramSettings::defaultDatabasePassword()));
    // The name is a path with a step to the parent folder. It is put straight into the copy's
    // Data.mdb, next to the descriptions of the two proper tables.
    store.execute(QStringLiteral("insert into [TableName] ([SystemNumber], [TableName]) values (?, ?)"),
                  {SystemFixture::systemNumber, QStringLiteral("../工资/职工")});
    // The table list written here is empty, yet both data tables are expected below, so their
    // names come from the copy's Data.mdb. The other lists each mix one proper name with bad ones:
    // an absolute path, a parent step and a control character.
    TIM().WriteSystemFile(QStringLiteral(TABLINUM_VERSION), QDir(copyFolder).filePath(QStringLiteral("工资.dbs")),
                          {}, {HistoryScene::summary, QStringLiteral("/tmp/汇总")},
                          {HistoryScene::report, QStringLiteral("../月报"), QStringLiteral("月\x01报")});

    const HistoryCopyContents copy = scene.copy();
    EXPECT_EQ(copy.tables, (QStringList{HistoryScene::staff, HistoryScene::dept}));
    EXPECT_EQ(copy.collects, QStringList{HistoryScene::summary});
    EXPECT_EQ(copy.reports, QStringList{HistoryScene::report});
}

struct MissingCase {
    const char *name;
    QString file; // of the copy
    // The cases for a collect table and a report set this, because without it the restore leaves
    // those kinds alone.
    bool withCollectsAndReports;
};

// GoogleTest finds this overload by the type of its argument and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const MissingCase &c, std::ostream *out) { *out << c.name; }

class MissingInTheCopy : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingInTheCopy, EndsTheRestoreBeforeAnythingChanged)
{
    RestoreScene scene;
    const QString missing = QDir(scene.copyFolder(copyName)).filePath(GetParam().file);
    // The assertion also proves that the copy had the file under this name; a misspelt case would
    // stop here.
    ASSERT_TRUE(QFile::remove(missing));
    const QStringList before = fileDigests(scene.system.folder());

    // If nothing is thrown the message stays empty and the check of its beginning fails, so a
    // restore that wrongly succeeds is noticed too.
    QString message;
    try {
        scene.restore(GetParam().withCollectsAndReports);
    } catch (const db::Error &error) {
        message = error.message();
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("从历史库恢复数据失败，系统没有改变"))) << message.toStdString();
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    EXPECT_EQ(fileDigests(scene.system.folder()), before);
    EXPECT_EQ(scene.hiddenEntries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingInTheCopy,
    ::testing::Values(MissingCase{"a data table", QStringLiteral("dept.dbf"), false},
                      MissingCase{"a collect table", QStringLiteral("汇总.dbf"), true},
                      MissingCase{"a report", QStringLiteral("月报.rcf"), true}),
    casenames::CaseName());

TEST(HistoryRestore, AStepThatFailsPartWayPutsEveryFileBack)
{
    RestoreScene scene;
    // 职工 goes in first; dept cannot, since a folder holds its name.
    const QString copyFolder = scene.copyFolder(copyName);
    // The target name now differs from the system's dept.dbf in case only, so the folder made next
    // can stand beside that table. This needs a file system that tells case apart; on another one
    // mkdir fails and the assertion ends the test.
    ASSERT_TRUE(QFile::rename(QDir(copyFolder).filePath(QStringLiteral("dept.dbf")),
                              QDir(copyFolder).filePath(QStringLiteral("dept.DBF"))));
    ASSERT_TRUE(QDir(scene.system.folder()).mkdir(QStringLiteral("dept.DBF")));
    // Taken after the obstructing folder is made, so that the folder belongs to the state the
    // restore has to return to.
    const QStringList before = fileDigests(scene.system.folder());

    QString message;
    try {
        scene.restore(true);
    } catch (const db::Error &error) {
        message = error.message();
    }
    // This beginning differs from the one for a missing file: here the original files had to be
    // put back, there the system had not been changed. The next check rules out a report of steps
    // that could not be undone.
    EXPECT_TRUE(message.startsWith(QStringLiteral("从历史库恢复数据失败，已恢复原来的文件"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("未能撤销"))) << message.toStdString();
    EXPECT_EQ(fileDigests(scene.system.folder()), before);
    EXPECT_EQ(scene.hiddenEntries(), QStringList());
}

// The dialog over a recording window.
class RestoreDialog : public ::testing::Test {
protected:
    // The dialog is never shown, so the handler that fills the list of copies is called directly.
    // Calling it again refills the list, which the tests do after adding a folder or a copy.
    RestoreDialog() { dialog.FormActivate(); }

    void chooseCopy(int row) { dialog.HistoryDir_ListBox->setCurrentRow(row); }
    void selectTable(int row) { dialog.TableName_ListBox->item(row)->setSelected(true); }
    QStringList texts() const { return HistoryScene::texts(boxes); }

    // The order of these members matters: the scene makes the copy and sets the working state
    // before the dialog exists, and the dialog takes a reference to the window, which must outlive
    // it.
    RestoreScene scene;
    RecordingHistoryWindow window;
    ui::MessageRecorder boxes;
    TForm_DataRestoreFromHistory dialog{nullptr, window};
};

TEST_F(RestoreDialog, ListsTheCopiesThatHoldDataAndTheTablesOfTheChosenOne)
{
    // A folder without Data.mdb is no copy.
    QDir().mkpath(scene.copyFolder(QStringLiteral("2024-01-02")));
    // The fixture filled the list before the new folder existed, so only a second call can show
    // that the folder is passed over.
    dialog.FormActivate();
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.HistoryDir_ListBox), QStringList{copyName});
    // As the list takes the focus its first row becomes current, unchosen.
    dialog.HistoryDir_ListBox->selectionModel()->setCurrentIndex(dialog.HistoryDir_ListBox->model()->index(0, 0),
                                                                 QItemSelectionModel::NoUpdate);
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.TableName_ListBox), QStringList());
    // Row 0 is already current, so this call changes only the selection. The tables must appear
    // all the same, which means the list follows the chosen row and not the current one.
    chooseCopy(0);
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.TableName_ListBox), (QStringList{HistoryScene::staff, HistoryScene::dept}));
    EXPECT_FALSE(dialog.Restore_CheckBox->isChecked());
}

TEST_F(RestoreDialog, RefusesWhenNoTableIsSelected)
{
    chooseCopy(0);
    dialog.Ok_Button->click();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().text, QStringLiteral("没有选择相应的数据表！"));
    EXPECT_EQ(boxes.messages().front().caption, QStringLiteral("警告信息"));
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Error);
    // The refusal comes before the window is asked to save anything.
    EXPECT_EQ(window.calls, QStringList());
}

TEST_F(RestoreDialog, ACopyWhoseSystemFileIsDamagedLeavesNoTableToRestore)
{
    scene.backUp(QStringLiteral("2024-01-02"));
    HistoryScene::writeFile(QDir(scene.copyFolder(QStringLiteral("2024-01-02"))).filePath(QStringLiteral("工资.dbs")),
                            "no system file");
    dialog.FormActivate();
    chooseCopy(0);
    // The first copy's two tables must be on show before the damaged copy is chosen; otherwise the
    // empty list below would prove nothing.
    ASSERT_EQ(dialog.TableName_ListBox->count(), 2);
    chooseCopy(1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("错误的系统文件！")});
    EXPECT_EQ(dialog.TableName_ListBox->count(), 0) << "the other copy's tables would be restored from this one";
    dialog.Ok_Button->click();
    EXPECT_EQ(texts().last(), QStringLiteral("没有选择相应的数据表！"));
}

TEST_F(RestoreDialog, SelectAllSelectsEveryTableAndClearingItChangesNothing)
{
    chooseCopy(0);
    dialog.SelectAll_CheckBox->setChecked(true);
    EXPECT_EQ(dialog.TableName_ListBox->selectedItems().size(), 2);
    // The box works in one direction: ticking it selects both tables, and clearing it leaves both
    // selected.
    dialog.SelectAll_CheckBox->setChecked(false);
    EXPECT_EQ(dialog.TableName_ListBox->selectedItems().size(), 2);
}

TEST_F(RestoreDialog, OneSelectedTableRestoresThemAllThenTheSystemReopensAndTheUserIsTold)
{
    chooseCopy(0);
    // Only dept is selected, yet 职工 is restored as well, because Restore takes no list of selected
    // tables. The selection just has to be non-empty.
    selectTable(1);
    dialog.Ok_Button->click();

    EXPECT_EQ(texts(), QStringList{QStringLiteral("从历史库中成功恢复数据！")});
    // The shown table is saved first and let go before the system is opened again from its stored
    // folder.
    EXPECT_EQ(window.calls,
              (QStringList{QStringLiteral("save"), QStringLiteral("release"), QStringLiteral("open ./工资")}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(scene.ownRows(HistoryScene::staff), scene.copyRows(HistoryScene::staff));
    EXPECT_EQ(scene.ownRows(HistoryScene::dept), scene.copyRows(HistoryScene::dept));
    EXPECT_EQ(Unit_Initialize::TableList, (QStringList{HistoryScene::staff, HistoryScene::dept, QStringLiteral("新表")}));
    EXPECT_EQ(Unit_Initialize::CollectList, scene.collects);
}

TEST_F(RestoreDialog, TablesThatCouldNotBeBroughtBackAreNamedBeforeTheSuccess)
{
    // Only the description is deleted and dept.dbf stays on disk, so it is the description that
    // decides whether a table can be brought back. The dialog still offers dept, since it lists
    // the tables of the copy.
    scene.system.connection().execute(QStringLiteral("delete from [TableName] where [TableNumber] = ?"),
                                      {scene.deptTable});
    chooseCopy(0);
    selectTable(0);
    dialog.Ok_Button->click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("当前系统已没有下列数据表，未从历史库恢复：\ndept"),
                                    QStringLiteral("从历史库中成功恢复数据！")}));
}

TEST_F(RestoreDialog, AFailedRestoreLeavesTheWindowAsItWas)
{
    QFile::remove(QDir(scene.copyFolder(copyName)).filePath(QStringLiteral("dept.dbf")));
    chooseCopy(0);
    selectTable(0);
    dialog.Ok_Button->click();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().front().contains(QStringLiteral("dept.dbf"))) << texts().front().toStdString();
    // The save has been asked for, but the failure ends the run before the window is told to
    // release its table or reopen the system.
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("save")});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(RestoreDialog, ASaveThatCannotWriteStopsTheRestore)
{
    window.saves = false;
    const QStringList before = fileDigests(scene.system.folder());
    chooseCopy(0);
    selectTable(0);
    dialog.Ok_Button->click();
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("save")});
    // The dialog adds no message of its own when SaveShownTable answers false; it stops without
    // one and leaves the files alone.
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(fileDigests(scene.system.folder()), before);
}

} // namespace
