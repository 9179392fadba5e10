// The history commands from their menu items in the real main window,
// offscreen, on a fresh program folder: a backup (today's node appears),
// rows changed and deleted in the grid, a second backup over the first
// (Yes), a restore with collect tables and reports that leaves everything
// as in the copy, and clearing the copy (folder and node gone). And the log
// rows of the three commands.
#include "tests/shell/history/HistoryScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/ModalDialog.h"
#include "shell/history/Unit_DataBackupToHistory.h"
#include "shell/history/Unit_DataRestoreFromHistory.h"
#include "shell/history/Unit_HistoryClear.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class HistoryEndToEnd : public ::testing::Test {
protected:
    HistoryEndToEnd() { scene.open(); }

    TForm_Tablinum &window() { return scene.window(); }
    ui::MessageRecorder &boxes() { return scene.messages(); }
    QTreeWidgetItem *node(const QStringList &path) { return scene.node(path); }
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
        ui::ModalScript script([&](QDialog &shown) {
            play(dynamic_cast<Dialog &>(shown));
            return shown.result();
        });
        item->trigger();
        return script.shown();
    }
    void backUp()
    {
        EXPECT_EQ(run<TForm_DataBackupHistory>(window().BackupToHostory,
                                               [](TForm_DataBackupHistory &dialog) { dialog.Ok_Button->click(); }),
                  QStringList{QStringLiteral("Form_DataBackupHistory")});
    }

    // The grid's current row moves to the staff member.
    void goTo(const QString &name)
    {
        db::DataSet &rows = *window().GridQuery;
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.fieldByName(QStringLiteral("姓名")).asString() == name)
                return;
        throw std::runtime_error("no such row");
    }

    QStringList texts() { return HistoryScene::texts(boxes()); }

    HistoryScene scene;
};

TEST_F(HistoryEndToEnd, BackUpChangeBackUpAgainRestoreEverythingAndClearTheCopy)
{
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), HistoryScene::staff}));
    ASSERT_EQ(Unit_Initialize::CurTableName, HistoryScene::staff);

    backUp();
    EXPECT_EQ(childrenOf({QStringLiteral("历史库")}), QStringList{today});
    EXPECT_EQ(childrenOf({QStringLiteral("历史库"), today, QStringLiteral("表")}),
              (QStringList{HistoryScene::staff, HistoryScene::dept}));
    EXPECT_EQ(childrenOf({QStringLiteral("历史库"), today, QStringLiteral("汇总表")}), QStringList{HistoryScene::summary});
    EXPECT_EQ(texts().last(), QStringLiteral("系统数据备份完毕！"));

    // Rows changed and deleted in the grid, not yet saved: the second
    // backup asks to save them, then whether to replace today's copy.
    goTo(QStringLiteral("张三"));
    window().GridQuery->fieldByName(QStringLiteral("简历")).setAsString(QStringLiteral("备份前改的简历"));
    window().Main_DBGrid->SetModified(true);
    goTo(QStringLiteral("李四"));
    window().Row_Delete->trigger();
    boxes().answer(ui::Button::Yes); // save
    boxes().answer(ui::Button::Yes); // replace
    backUp();
    EXPECT_EQ(texts().mid(texts().size() - 3),
              (QStringList{QStringLiteral("是否保存“工资”的数据？"),
                           QStringLiteral("“工资”系统已经备份到历史库中，确实要覆盖该系统吗？"),
                           QStringLiteral("系统数据备份完毕！")}));
    const QString copy = scene.copyFolder(today);
    const QStringList copiedStaff = HistoryScene::rows(copy, HistoryScene::staff);
    ASSERT_EQ(copiedStaff.size(), 1);
    EXPECT_TRUE(copiedStaff.front().contains(QStringLiteral("备份前改的简历")));

    // Everything changes once more behind the window's back.
    const db::Connection tables = scene.system.dbfConnection();
    tables.execute(QStringLiteral("delete from `职工`"));
    tables.execute(QStringLiteral("delete from `dept`"));
    tables.execute(QStringLiteral("insert into `汇总` values ('王五', 9)"));
    HistoryScene::writeFile(scene.reportFile(), "rewritten after the backup");

    EXPECT_EQ(run<TForm_DataRestoreFromHistory>(window().ResoreFromHistory,
                                                [](TForm_DataRestoreFromHistory &dialog) {
                                                    dialog.FormActivate();
                                                    dialog.HistoryDir_ListBox->setCurrentRow(0);
                                                    dialog.SelectAll_CheckBox->setChecked(true);
                                                    dialog.Restore_CheckBox->setChecked(true);
                                                    dialog.Ok_Button->click();
                                                }),
              QStringList{QStringLiteral("Form_DataRestoreFromHistory")});
    EXPECT_EQ(texts().last(), QStringLiteral("从历史库中成功恢复数据！"));
    for (const QString &table : {HistoryScene::staff, HistoryScene::dept, HistoryScene::summary})
        EXPECT_EQ(HistoryScene::rows(scene.system.folder(), table), HistoryScene::rows(copy, table))
            << table.toStdString();
    EXPECT_EQ(HistoryScene::readFile(scene.reportFile()),
              HistoryScene::readFile(QDir(copy).filePath(QStringLiteral("月报.rcf"))));
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList{HistoryScene::summary});
    EXPECT_EQ(Unit_Initialize::ReportList, QStringList{HistoryScene::report});
    EXPECT_EQ(childrenOf({QStringLiteral("表")}), (QStringList{HistoryScene::staff, HistoryScene::dept}));
    // The reopened system shows the restored rows.
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("表"), HistoryScene::staff}));
    EXPECT_EQ(window().GridQuery->recordCount(), 1);

    // The copy's table in the grid, then the copy cleared.
    window().Directory_TreeView->setCurrentItem(node({QStringLiteral("历史库"), today, QStringLiteral("表"), HistoryScene::dept}));
    ASSERT_TRUE(window().IsHistoryTableNode());
    boxes().answer(ui::Button::Yes);
    EXPECT_EQ(run<TForm_HistoryClear>(window().HistoryDataClear,
                                      [](TForm_HistoryClear &dialog) {
                                          dialog.FormActivate();
                                          dialog.BackDate_ListBox->setCurrentRow(0);
                                          dialog.Button5->click();
                                          dialog.Button3->click();
                                      }),
              QStringList{QStringLiteral("Form_HistoryClear")});
    EXPECT_EQ(texts().last(), QStringLiteral("系统备份目录已经成功删除！"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(childrenOf({QStringLiteral("历史库")}), QStringList());
    EXPECT_EQ(window().Directory_TreeView->currentItem(), node({QStringLiteral("历史库")}));
    const db::DataSet *shown = window().Main_DBGrid->DataSet();
    EXPECT_FALSE(shown && shown->isActive()) << "the cleared copy's table is shown no more";
}

// "system name|module" of the SysLog rows, oldest first.
QStringList logRows()
{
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
    scene.main.emplace(scene.system.programFolder());
    MainWindowFixture &main = *scene.main;
    const ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
    const qsizetype before = logRows().size();

    main.window().BackupToHostoryClick(); // no system open
    ASSERT_TRUE(main.window().OpenSystem(QStringLiteral("./工资"), QStringLiteral("工资")));
    main.window().BackupToHostory->trigger();
    main.window().ResoreFromHistory->trigger();
    main.window().HistoryDataClear->trigger();

    EXPECT_EQ(cancel.shown(), (QStringList{QStringLiteral("Form_DataBackupHistory"),
                                           QStringLiteral("Form_DataBackupHistory"),
                                           QStringLiteral("Form_DataRestoreFromHistory"),
                                           QStringLiteral("Form_HistoryClear")}));
    EXPECT_EQ(logRows().mid(before), (QStringList{QStringLiteral("|数据备份到历史库"),
                                                 QStringLiteral("工资|数据备份到历史库")}));
    EXPECT_EQ(Form_DataBackupHistory, nullptr) << "freed when closed";
}

} // namespace
