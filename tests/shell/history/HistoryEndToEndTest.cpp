// The history commands from their menu items in the real main window,
// offscreen, on a fresh program folder: a backup (today's node appears),
// rows changed and deleted in the grid, a second backup over the first
// (Yes), a restore with collect tables and reports that leaves everything
// as in the copy, and clearing the copy (folder and node gone). And the log
// rows of the three commands. Then 系统导入 on the same system from a FoxPro
// folder (a table with a rowid and a memo column) and from an Access
// database: the tables open in the grid with their rows.
#include "tests/shell/history/HistoryScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/ModalDialog.h"
#include "shell/history/Unit_DataBackupToHistory.h"
#include "shell/history/Unit_DataRestoreFromHistory.h"
#include "shell/history/Unit_HistoryClear.h"
#include "shell/system/Form_ImportSystem.h"
#include "shell/system/Form_SelectDirectory.h"
#include "store/RowKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The fixture opens a scene's system in the main window, and run triggers a menu action while a
// ModalScript plays the dialog that the action opens. Answers to message boxes are queued before
// the trigger, because the command runs to its end inside that call. Results are then checked in
// several places: the directory tree, the grid's data set, the globals of Unit_Initialize, and the
// files on disk. The last test builds its own scene, since it needs the main window before a
// system is open.
const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class HistoryEndToEnd : public ::testing::Test {
protected:
    HistoryEndToEnd() { scene.open(); }

    TForm_Tablinum &window() { return scene.window(); }
    ui::MessageRecorder &boxes() { return scene.messages(); }
    QTreeWidgetItem *node(const QStringList &path) { return scene.node(path); }
    // A path without a node gives an empty list, the same as a node without children.
    QStringList childrenOf(const QStringList &path)
    {
        QStringList texts;
        QTreeWidgetItem *parent = node(path);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    // Runs the item's command with the dialog played as told.
    template <typename Dialog>
    QStringList run(QAction *item, const std::function<void(Dialog &)> &play)
    {
        // The script takes the place of the user for dialogs opened while it lives. The cast to a
        // reference throws if another dialog appears than the one expected, and the result handed
        // back is the one the dialog set for itself.
        ui::ModalScript script([&](QDialog &shown) {
            play(dynamic_cast<Dialog &>(shown));
            return shown.result();
        });
        // Returns after the dialog has been played and the command has finished, so callers can
        // check the outcome at once.
        item->trigger();
        return script.shown();
    }
    // Comparing the whole list of shown dialogs also catches a second dialog or none.
    void backUp()
    {
        EXPECT_EQ(run<TForm_DataBackupHistory>(window().BackupToHostory,
                                               [](TForm_DataBackupHistory &dialog) { dialog.Ok_Button->click(); }),
                  QStringList{QStringLiteral("Form_DataBackupHistory")});
    }

    // The grid's current row moves to the staff member.
    void goTo(const QString &name)
    {
        // The early return leaves the data set's cursor on the matching row, which is what edits
        // and Row_Delete then work on.
        db::DataSet &rows = *window().GridQuery;
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.fieldByName(QStringLiteral("姓名")).asString() == name)
                return;
        // Without this the cursor would stand at the end, and the following edit or deletion would
        // concern the wrong row.
        throw std::runtime_error("no such row");
    }

    QStringList texts() { return HistoryScene::texts(boxes()); }

    HistoryScene scene;
};

TEST_F(HistoryEndToEnd, BackUpChangeBackUpAgainRestoreEverythingAndClearTheCopy)
{
    // Selecting the node opens the table in the grid; the assertion makes sure the later edits go
    // to the staff table.
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), HistoryScene::staff}));
    ASSERT_EQ(Unit_Initialize::CurTableName, HistoryScene::staff);

    backUp();
    EXPECT_EQ(childrenOf({QStringLiteral("历史库")}), QStringList{today});
    // The copy's branch has the same groups as the open system, read here from the copy of today.
    EXPECT_EQ(childrenOf({QStringLiteral("历史库"), today, QStringLiteral("表")}),
              (QStringList{HistoryScene::staff, HistoryScene::dept}));
    EXPECT_EQ(childrenOf({QStringLiteral("历史库"), today, QStringLiteral("汇总表")}), QStringList{HistoryScene::summary});
    EXPECT_EQ(texts().last(), QStringLiteral("系统数据备份完毕！"));

    // Rows changed and deleted in the grid, not yet saved: the second
    // backup asks to save them, then whether to replace today's copy.
    goTo(QStringLiteral("张三"));
    window().GridQuery->fieldByName(QStringLiteral("简历")).setAsString(QStringLiteral("备份前改的简历"));
    // The field was set from code, not typed into the grid, so the grid is told that there is
    // something to save.
    window().Main_DBGrid->SetModified(true);
    goTo(QStringLiteral("李四"));
    window().Row_Delete->trigger();
    // Answers are used up in the order of the questions: the first goes to the save, the second to
    // the overwrite.
    boxes().answer(ui::Button::Yes); // save
    boxes().answer(ui::Button::Yes); // replace
    backUp();
    // Looks at the last three messages, since the first backup left its own before them.
    EXPECT_EQ(texts().mid(texts().size() - 3),
              (QStringList{QStringLiteral("是否保存“工资”的数据？"),
                           QStringLiteral("“工资”系统已经备份到历史库中，确实要覆盖该系统吗？"),
                           QStringLiteral("系统数据备份完毕！")}));
    const QString copy = scene.copyFolder(today);
    const QStringList copiedStaff = HistoryScene::rows(copy, HistoryScene::staff);
    // 李四 was deleted before the save, so 张三 alone remains, with the changed text. This shows that
    // the copy was taken after the save.
    ASSERT_EQ(copiedStaff.size(), 1);
    EXPECT_TRUE(copiedStaff.front().contains(QStringLiteral("备份前改的简历")));

    // Everything changes once more behind the window's back.
    const db::Connection tables = scene.system.dbfConnection();
    // These changes go through a connection of their own, past the grid. Two tables lose rows and
    // one gains a row, so a restore that merely added missing rows would leave 王五 in the summary
    // table.
    tables.execute(QStringLiteral("delete from `职工`"));
    tables.execute(QStringLiteral("delete from `dept`"));
    tables.execute(QStringLiteral("insert into `汇总` values ('王五', 9)"));
    HistoryScene::writeFile(scene.reportFile(), "rewritten after the backup");

    EXPECT_EQ(run<TForm_DataRestoreFromHistory>(window().ResoreFromHistory,
                                                [](TForm_DataRestoreFromHistory &dialog) {
                                                    // The script plays the dialog without relying on a
                                                    // real activation, so the list of copies is filled
                                                    // by this call.
                                                    dialog.FormActivate();
                                                    // There is one copy, so row 0 is today's.
                                                    dialog.HistoryDir_ListBox->setCurrentRow(0);
                                                    dialog.SelectAll_CheckBox->setChecked(true);
                                                    // Brings in the collect table and the report as
                                                    // well; the comparisons after the restore cover
                                                    // both.
                                                    dialog.Restore_CheckBox->setChecked(true);
                                                    dialog.Ok_Button->click();
                                                }),
              QStringList{QStringLiteral("Form_DataRestoreFromHistory")});
    EXPECT_EQ(texts().last(), QStringLiteral("从历史库中成功恢复数据！"));
    // Compares the system's rows with the copy's and not with fixed values, so the copy is the
    // standard for all three tables.
    for (const QString &table : {HistoryScene::staff, HistoryScene::dept, HistoryScene::summary})
        EXPECT_EQ(HistoryScene::rows(scene.system.folder(), table), HistoryScene::rows(copy, table))
            << table.toStdString();
    EXPECT_EQ(HistoryScene::readFile(scene.reportFile()),
              HistoryScene::readFile(QDir(copy).filePath(QStringLiteral("月报.rcf"))));
    // The lists in memory must match the restored files too, with the summary table and the report
    // named once each.
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList{HistoryScene::summary});
    EXPECT_EQ(Unit_Initialize::ReportList, QStringList{HistoryScene::report});
    EXPECT_EQ(childrenOf({QStringLiteral("表")}), (QStringList{HistoryScene::staff, HistoryScene::dept}));
    // The reopened system shows the restored rows.
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), HistoryScene::staff}));
    // The grid reads the restored table: one row, as in the copy, where the deletion above had
    // left none.
    EXPECT_EQ(window().GridQuery->recordCount(), 1);

    // The copy's table in the grid, then the copy cleared.
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("历史库"), today, QStringLiteral("表"), HistoryScene::dept}));
    // Makes sure a table of the copy is really open in the grid, as the checks after the clearing
    // depend on it.
    ASSERT_TRUE(window().IsHistoryTableNode());
    // Queued for the question whether to delete the chosen folders.
    boxes().answer(ui::Button::Yes);
    EXPECT_EQ(run<TForm_HistoryClear>(window().HistoryDataClear,
                                      [](TForm_HistoryClear &dialog) {
                                          dialog.FormActivate();
                                          dialog.BackDate_ListBox->setCurrentRow(0);
                                          // Moves the selected date to the delete list; Button3
                                          // then deletes what stands there.
                                          dialog.Button5->click();
                                          dialog.Button3->click();
                                      }),
              QStringList{QStringLiteral("Form_HistoryClear")});
    EXPECT_EQ(texts().last(), QStringLiteral("系统备份目录已经成功删除！"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(childrenOf({QStringLiteral("历史库")}), QStringList());
    // The selected node went with the copy, and the selection must land on the history node above
    // it.
    EXPECT_EQ(window().Directory_TreeView->currentItem(), node({QStringLiteral("历史库")}));
    // Either no data set at all or a closed one will do; an active one would still be reading a
    // deleted folder.
    const db::DataSet *shown = window().Main_DBGrid->DataSet();
    EXPECT_FALSE(shown && shown->isActive()) << "the cleared copy's table is shown no more";
}

// The 系统导入 command with its dialog: each source chosen in turn, only the
// tables named checked, then 确定 and Yes.
void importTables(TForm_Tablinum &window, const QList<std::pair<QString, int>> &sources, const QStringList &tables,
                  const QString &accessFile)
{
    // Kept outside the script so that it counts on from one chooser to the next: the first gets
    // sources[0], the second sources[1].
    qsizetype next = 0;
    // One script serves both dialogs. The import dialog is played first, and its File_Button opens
    // a chooser that enters this same function again before the click returns.
    ui::ModalScript play([&](QDialog &shown) {
        // The pointer cast gives null for the import dialog, which then falls through to the part
        // below.
        if (auto *chooser = dynamic_cast<TForm_SelectDirectory *>(&shown)) {
            const auto &[folder, type] = sources[next++];
            chooser->DirectoryListBox1Change(folder);
            // The second value of a source is the filter's index; the import test passes 1 for the
            // FoxPro folder and 2 for the Access one. It is set before the loop, which works on
            // the files then listed.
            chooser->FilterComboBox1->setCurrentIndex(type);
            for (int row = 0; row < chooser->FileListBox1->count(); ++row)
                chooser->FileListBox1->item(row)->setSelected(chooser->FileListBox1->item(row)->text() == accessFile);
            return int(QDialog::Accepted);
        }
        // Any dialog besides the two expected makes this cast throw.
        auto &dialog = dynamic_cast<TForm_ImportSystem &>(shown);
        dialog.FormActivate();
        // One click for each source, so next never runs past the end of the list.
        for (qsizetype i = 0; i < sources.size(); ++i)
            dialog.File_Button->click();
        for (int row = 0; row < dialog.TableName_CheckListBox->count(); ++row) {
            QListWidgetItem *item = dialog.TableName_CheckListBox->item(row);
            // Sets both states, so the outcome does not depend on how the dialog had ticked its
            // rows.
            item->setCheckState(tables.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
        dialog.Ok_Button->click();
        return dialog.result();
    });
    // The script is still in scope here and answers the dialogs that this call opens.
    window.Import_System->trigger();
}

TEST_F(HistoryEndToEnd, ImportFromAFoxProFolderAndFromAnAccessDatabase)
{
    QTemporaryDir fox;
    const db::Connection source(TIM().BuildVfpConnectionString(fox.path()));
    // The source has a column of its own called rowid, which collides with the RowID key column of
    // the system's tables. Both rows hold 7, so the column could not serve as a key either.
    source.execute(QStringLiteral("create table `货物` (`rowid` Integer, `名称` Char(10), `说明` Memo null)"));
    source.execute(QStringLiteral("insert into `货物` values (7, '苹果', '红富士，产地烟台')"));
    source.execute(QStringLiteral("insert into `货物` values (7, '梨', '雪花梨')"));
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), HistoryScene::staff}));

    // Queued for the question that follows Ok_Button in the import dialog.
    boxes().answer(ui::Button::Yes);
    importTables(window(), {{fox.path(), 1}, {QStringLiteral(ACCESS_DATA_DIR), 2}},
                 {QStringLiteral("货物"), QStringLiteral("Customers")},
                 QStringLiteral("nwind.mdb"));
    // The question is also the last message, so the import ended without reporting an error after
    // it.
    EXPECT_EQ(texts().last(), QStringLiteral("要导入数据库文件吗？"));
    EXPECT_EQ(Unit_Initialize::CurTableName, HistoryScene::staff) << "the shown table is shown again";

    const QStringList imported{QStringLiteral("货物"), QStringLiteral("Customers")};
    // Imported tables follow the existing ones, in the order of their sources.
    EXPECT_EQ(childrenOf({QStringLiteral("表")}), QStringList({HistoryScene::staff, HistoryScene::dept}) + imported);
    QString version;
    QStringList tables, collects, reports;
    // Reads the system file back from disk, so the new tables are known to be stored and not just
    // shown in the tree. Collect tables and reports must come through unchanged.
    ASSERT_TRUE(TIM().ReadSystemFile(scene.system.systemFilePath(), version, tables, collects, reports));
    EXPECT_EQ(tables, QStringList({HistoryScene::staff, HistoryScene::dept}) + imported);
    EXPECT_EQ(collects, QStringList{HistoryScene::summary});
    EXPECT_EQ(reports, QStringList{HistoryScene::report});

    // Two rows were inserted into 货物 above; Customers is expected with 91.
    const std::map<QString, int> rows{{QStringLiteral("货物"), 2}, {QStringLiteral("Customers"), 91}};
    for (const auto &[table, count] : rows) {
        window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), table}));
        ASSERT_EQ(Unit_Initialize::CurTableName, table);
        db::DataSet &grid = *window().GridQuery;
        EXPECT_EQ(grid.recordCount(), count) << table.toStdString();
        // A set drops duplicates, so its size equals the row count only if the keys are all
        // different.
        std::set<qint32> keys;
        for (grid.first(); !grid.eof(); grid.next()) {
            const qint32 key = qint32(grid.fieldByName(QStringLiteral("RowID")).asInteger());
            keys.insert(key);
            // Keys must be registered under the number of the table now open, hence the assertion
            // on the current table before the loop.
            EXPECT_TRUE(RowKeys::SystemRowIDRegistry()->contains(key, Unit_Initialize::CurTableNumber));
        }
        EXPECT_EQ(int(keys.size()), count) << table.toStdString();
    }
    // The rowid column stands beside the new keys under a temporary name.
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), QStringLiteral("货物")}));
    db::DataSet &goods = *window().GridQuery;
    QString renamed;
    for (int i = 0; i < goods.fieldCount(); ++i)
        if (goods.field(i).name().startsWith(QStringLiteral("临时")))
            renamed = goods.field(i).name();
    // The suffix runs from 1 to 9999 without a leading zero: 临时7 matches, 临时0 and 临时10000 do not.
    // If no such column was found, renamed is empty and the match fails as well.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^临时[1-9][0-9]{0,3}$")).match(renamed).hasMatch());
    goods.first();
    // The source's own value survives under the new name.
    EXPECT_EQ(goods.fieldByName(renamed).asInteger(), 7);
    EXPECT_EQ(goods.fieldByName(QStringLiteral("说明")).asString(), QStringLiteral("红富士，产地烟台"));
}

// "system name|module" of the SysLog rows, oldest first.
QStringList logRows()
{
    // A null system name is written out as null, which keeps it apart from an empty one; that
    // gives a line starting with the bar.
    QStringList rows;
    for (const auto &row : db::Connection(Unit_Initialize::SysConnStr)
                               .query(QStringLiteral("select SystemName, OperatModule from SysLog"))
                               .rows)
        rows << (db::isNull(row.at(0)) ? QStringLiteral("null") : row.at(0).toString()) + u'|' + row.at(1).toString();
    return rows;
}

TEST(HistoryCommands, OnlyTheBackupIsLoggedAndWithTheSystemNameAsItIs)
{
    HistoryScene scene;
    // Creates the main window without opening the system, which the fixture's constructor would
    // have done.
    scene.main.emplace(scene.system.programFolder());
    MainWindowFixture &main = *scene.main;
    // Rejects each dialog, so the log rows checked below come from calling a command and not from
    // completing it.
    const ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
    // Rows already in the log are skipped later with mid(before).
    const qsizetype before = logRows().size();

    // Calls the handler directly instead of triggering the menu item, to reach the command while
    // no system is open.
    main.window().BackupToHostoryClick(); // no system open
    ASSERT_TRUE(main.window().OpenSystem(QStringLiteral("./工资"), QStringLiteral("工资")));
    main.window().BackupToHostory->trigger();
    main.window().ResoreFromHistory->trigger();
    main.window().HistoryDataClear->trigger();

    // The backup dialog comes twice, once without a system and once with it, followed by the
    // restore and the clearing.
    EXPECT_EQ(cancel.shown(), (QStringList{QStringLiteral("Form_DataBackupHistory"),
                                           QStringLiteral("Form_DataBackupHistory"),
                                           QStringLiteral("Form_DataRestoreFromHistory"),
                                           QStringLiteral("Form_HistoryClear")}));
    // Four commands leave two rows. The first has an empty system name, not a null one, because no
    // system was open.
    EXPECT_EQ(logRows().mid(before), (QStringList{QStringLiteral("|数据备份到历史库"),
                                                 QStringLiteral("工资|数据备份到历史库")}));
    EXPECT_EQ(Form_DataBackupHistory, nullptr) << "freed when closed";
}

} // namespace
