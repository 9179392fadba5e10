// The table-import dialog and its directory chooser, played offscreen in
// the real main window on the system 工资 (tables 职工 and dept): what
// choosing a source sets and lists, the refusals, declining the question,
// and an import whose second table fails, which keeps the first imported
// and listed.
#include "tests/shell/OpenSystemScene.h"
#include "tests/support/FileSizeLimit.h"

#include "platform/db/Connection.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "shell/system/Form_ImportSystem.h"
#include "shell/system/Form_SelectDirectory.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>


#include <gtest/gtest.h>

namespace {

using namespace Unit_Initialize;

// ACCESS_DATA_DIR is a macro that the build has to define as the folder holding nwind.mdb.
const QString accessFolder = QStringLiteral(ACCESS_DATA_DIR);

// Surrounding blanks are trimmed, so padding in the displayed text does not affect the
// comparisons.
QStringList rowsOf(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text().trimmed();
    return texts;
}

// The folder tree's entries from the top down, each indented by its depth.
QStringList foldersOf(const QTreeWidget &tree)
{
    QStringList texts;
    // The iterator takes a non-const tree, hence the cast; the loop reads the items and changes
    // nothing.
    for (QTreeWidgetItemIterator at(const_cast<QTreeWidget *>(&tree)); *at; ++at) {
        int depth = 0;
        for (const QTreeWidgetItem *up = (*at)->parent(); up; up = up->parent())
            ++depth;
        // The root has depth 0 and gets no blank; a folder directly below it has depth 1 and gets
        // one.
        texts << QString(depth, u' ') + (*at)->text(0);
    }
    return texts;
}

// Makes an empty file. A failed ASSERT leaves this helper but not the test that called it, which
// goes on with the failure recorded.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(SelectDirectory, ListsTheWayDownTheFoldersInsideAndTheFilesOfTheTypeInAnyCase)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("子目录"));
    for (const char *name : {"b.dbf", "A.DBF", "c.mdb", "d.txt"})
        touch(QDir(folder.path()).filePath(QString::fromUtf8(name)));
    TForm_SelectDirectory chooser;
    // The filter is a list of description|pattern pairs, so entry 0 shows *.dbf and entry 1 shows
    // *.mdb.
    chooser.SetFilter(QStringLiteral("Foxpro File(*.dbf)|*.dbf|Access2000 File(*.mdb)|*.mdb"));
    chooser.DirectoryListBox1Change(folder.path());

    // "A.DBF" matches the pattern *.dbf in spite of its capitals, while c.mdb and d.txt are left
    // out.
    EXPECT_EQ(rowsOf(*chooser.FileListBox1), (QStringList{QStringLiteral("A.DBF"), QStringLiteral("b.dbf")}));
    EXPECT_EQ(chooser.FileName(), QStringLiteral("A.DBF")) << "the first file is selected";
    EXPECT_EQ(chooser.Directory_Label->text(), folder.path());
    const QStringList folders = foldersOf(*chooser.DirectoryListBox1);
    // The depth equals the number of slashes in the clean path: in /tmp/x the root is at 0, tmp at
    // 1 and x at 2, and the path has two slashes.
    const int depth = int(QDir::cleanPath(folder.path()).count(u'/'));
    EXPECT_EQ(folders.front(), QStringLiteral("/"));
    // The folder and its subfolder are the last two entries, with the subfolder one level deeper.
    // The entries before them depend on where the temporary folder lies, so only the root is
    // checked there.
    EXPECT_EQ(folders.mid(folders.size() - 2), (QStringList{QString(depth, u' ') + QFileInfo(folder.path()).fileName(),
                                                            QString(depth + 1, u' ') + QStringLiteral("子目录")}));
    EXPECT_EQ(chooser.DirectoryListBox1->currentItem()->text(0), QFileInfo(folder.path()).fileName());
    EXPECT_EQ(chooser.DriveComboBox1->itemText(0), QStringLiteral("/"));

    // Changing the type must refill the file list by itself; the directory stays the same.
    chooser.FilterComboBox1->setCurrentIndex(1);
    EXPECT_EQ(rowsOf(*chooser.FileListBox1), QStringList{QStringLiteral("c.mdb")});
    QTreeWidgetItem *inside = chooser.DirectoryListBox1->currentItem()->child(0);
    // Emitting the signal stands in for the user activating the subfolder, with no need for real
    // input on an offscreen tree.
    emit chooser.DirectoryListBox1->itemActivated(inside, 0);
    EXPECT_EQ(chooser.Directory(), QDir(folder.path()).filePath(QStringLiteral("子目录")));
    // The subfolder is empty, so the earlier file name must not linger as the selection.
    EXPECT_TRUE(rowsOf(*chooser.FileListBox1).isEmpty());
    EXPECT_TRUE(chooser.FileName().isEmpty());
}

class ImportSystem : public ::testing::Test {
protected:
    // The members are built before this body runs, so the dialog exists before 工资 is open. The
    // body opens the system, fills the FoxPro folder and then activates the dialog.
    ImportSystem() : main(scene.programFolder())
    {
        // Answers the file dialog that the Open action brings up with the system file of 工资. It
        // has to exist before the action is triggered.
        ui::OpenFileScript files{scene.salary.systemFilePath()};
        main.window().Open->trigger();
        const db::Connection fox(TIM().BuildVfpConnectionString(foxFolder.path()));
        // The two tables differ on purpose: 货物 has a memo column and a row, while orders has a
        // name that the Access database also uses, in other letter case, and a column by which its
        // origin can be told.
        fox.execute(QStringLiteral("create table `货物` (`名称` Char(10), `说明` Memo null)"));
        fox.execute(QStringLiteral("insert into `货物` values ('苹果', '红富士')"));
        fox.execute(QStringLiteral("create table `orders` (`编号` Integer)"));
        // Comes after the system is open, so that the dialog can show its name, 工资.
        dialog.FormActivate();
    }

    // 浏览 with the chooser played: the folder, the type, the file.
    void choose(const QString &folder, int type, const QString &file = {})
    {
        // The click below does not return until the chooser closes, so the answers are set up
        // first. The cast to a reference throws if a different dialog appears.
        ui::ModalScript play([&](QDialog &shown) {
            auto &chooser = dynamic_cast<TForm_SelectDirectory &>(shown);
            chooser.DirectoryListBox1Change(folder);
            // The type is set before the file because changing it refills the file list and would
            // discard an earlier selection.
            chooser.FilterComboBox1->setCurrentIndex(type);
            // Each row's selection is set outright, which also undoes the automatic selection of
            // the first file. With the default empty name no row matches and nothing stays
            // selected.
            for (int row = 0; row < chooser.FileListBox1->count(); ++row)
                chooser.FileListBox1->item(row)->setSelected(chooser.FileListBox1->item(row)->text() == file);
            return int(QDialog::Accepted);
        });
        dialog.File_Button->click();
    }
    // Sets the rows both ways, so whatever was ticked before has no influence on the import that
    // follows.
    void checkOnly(const QStringList &tables)
    {
        for (int row = 0; row < dialog.TableName_CheckListBox->count(); ++row) {
            QListWidgetItem *item = dialog.TableName_CheckListBox->item(row);
            item->setCheckState(tables.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    QStringList checked() const
    {
        QStringList names;
        for (int row = 0; row < dialog.TableName_CheckListBox->count(); ++row)
            if (dialog.TableName_CheckListBox->item(row)->checkState() == Qt::Checked)
                names << dialog.TableName_CheckListBox->item(row)->text();
        return names;
    }
    // Reads the names from the metadata store of 工资 and not from TableList, so a test can tell
    // what was really written.
    QStringList tableNames() const
    {
        QStringList names;
        for (const auto &row : scene.salary.connection().query(QStringLiteral("select TableName from TableName")).rows)
            names << row.at(0).toString();
        return names;
    }
    QStringList texts()
    {
        QStringList shown;
        for (const ui::Message &message : main.messages().messages())
            shown << message.text;
        return shown;
    }
    // The node 表 may lie at any depth, hence the recursive search. If there is no such node the
    // result is empty, which a comparison with TableList reports as a failure.
    QStringList tableNodes()
    {
        QStringList names;
        const QList<QTreeWidgetItem *> found =
            main.window().Directory_TreeView->findItems(QStringLiteral("表"), Qt::MatchExactly | Qt::MatchRecursive);
        for (int i = 0; !found.isEmpty() && i < found.front()->childCount(); ++i)
            names << found.front()->child(i)->text(0);
        return names;
    }

    // The order of these members matters: the window takes its program folder from the scene, so
    // the scene is built before it and destroyed after it.
    OpenSystemScene scene;
    MainWindowFixture main;
    QTemporaryDir foxFolder;
    // The dialog takes a callback, and the fixture passes one that does nothing.
    TForm_ImportSystem dialog{[] {}};
};

TEST_F(ImportSystem, ChoosingSourcesSetsTheWorkingStateAndListsEachNameOnceWithItsSource)
{
    EXPECT_EQ(dialog.System_Label->text(), QStringLiteral("工资"));
    // Type 1 takes the folder itself as the source, so no file is named and ImportSourcePath
    // equals the folder.
    choose(foxFolder.path(), 1);
    EXPECT_EQ(dialog.FileDir_Edit->text(), foxFolder.path());
    EXPECT_EQ(ImportFolder, foxFolder.path());
    EXPECT_EQ(SourceKind, 6);
    EXPECT_EQ(ImportSourcePath, foxFolder.path());
    EXPECT_EQ(SourceConnStr, TIM().BuildVfpConnectionString(foxFolder.path()));

    // Type 2 needs a file, and ImportSourcePath becomes the full path of that file. The second
    // choice replaces the working state but adds to the list of tables.
    choose(accessFolder, 2, QStringLiteral("nwind.mdb"));
    EXPECT_EQ(SourceKind, 0);
    EXPECT_EQ(ImportSourcePath, QDir(accessFolder).filePath(QStringLiteral("nwind.mdb")));
    const QStringList listed = rowsOf(*dialog.TableName_CheckListBox);
    EXPECT_EQ(listed.mid(0, 2), (QStringList{QStringLiteral("orders"), QStringLiteral("货物")}));
    EXPECT_FALSE(listed.contains(QStringLiteral("Orders"))) << "listed already as orders";
    // The 2 are orders and 货物 from the FoxPro folder, the 8 are names added from nwind.mdb. Its
    // Orders is not counted, because a name that differs only in letter case is listed once, under
    // the first source.
    EXPECT_EQ(listed.size(), 2 + 8);
    EXPECT_EQ(checked(), listed);

    // Newly listed tables are ticked, so the first click clears the ticks and the second sets them
    // again.
    dialog.Select_CheckBox->click();
    EXPECT_TRUE(checked().isEmpty());
    dialog.Select_CheckBox->click();
    EXPECT_EQ(checked(), listed);

    // orders keeps its folder: importing it copies the FoxPro file, whose
    // column is 编号, not the Access table.
    checkOnly({QStringLiteral("orders")});
    // The answer is queued before the click, because the question comes up while the click is
    // still being handled.
    main.messages().answer(ui::Button::Yes);
    dialog.Ok_Button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db::Connection(DbfConnStr).columns(QStringLiteral("orders")).front().name, QStringLiteral("编号"));
}

TEST_F(ImportSystem, TheAccessTypeWithoutAFileIsRefused)
{
    // No file name is given, so the helper clears the selection although the folder holds
    // nwind.mdb.
    choose(accessFolder, 2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请选择数据库文件！")});
    // The refusal comes before the working state is taken over: the folder field and the list stay
    // empty.
    EXPECT_TRUE(dialog.FileDir_Edit->text().isEmpty());
    EXPECT_EQ(dialog.TableName_CheckListBox->count(), 0);
}

TEST_F(ImportSystem, ARefusedTableIsNamedAndNothingIsWritten)
{
    const db::Connection fox(TIM().BuildVfpConnectionString(foxFolder.path()));
    // 工资 already has a table dept, so this second one makes the name clash that the import must
    // refuse.
    fox.execute(QStringLiteral("create table `dept` (`名称` Char(10))"));
    choose(foxFolder.path(), 1);
    const QStringList before = tableNames();
    dialog.Ok_Button->click();
    // One message in all: the refusal takes the place of the question, and no answer has been
    // queued.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().front().contains(QStringLiteral("“dept”"))) << texts().front().toStdString();
    EXPECT_EQ(tableNames(), before);
    // 货物 could be imported by itself, but it was ticked together with dept. The names are
    // therefore checked before the first table is copied.
    EXPECT_FALSE(QFileInfo::exists(QDir(CurSystemPath).filePath(QStringLiteral("货物.dbf"))));
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays for another choice";
}

TEST_F(ImportSystem, DecliningTheQuestionLeavesTheStoreAsItWas)
{
    choose(foxFolder.path(), 1);
    const QStringList before = tableNames();
    main.messages().answer(ui::Button::No);
    dialog.Ok_Button->click();
    // One text means that declining brings no further message.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("要导入数据库文件吗？")});
    EXPECT_EQ(main.messages().messages().front().caption, QStringLiteral("提示信息"));
    EXPECT_EQ(tableNames(), before);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ImportSystem, TablesImportedBeforeAFailureStayImportedAndListed)
{
    // A table too large to get its RowID column under the limit below.
    const QString large = QDir(foxFolder.path()).filePath(QStringLiteral("资料.dbf"));
    dbf::Table::create(large, {{QStringLiteral("名称"), 'C', 20, 0, false, false}});
    dbf::TableAppender rows(large);
    // Each record takes 21 bytes, 1 for the deletion mark and 20 for the column, so 30000 rows
    // give about 630000 bytes.
    for (int i = 0; i < 30000; ++i)
        rows.add({QStringLiteral("第%1行").arg(i)});
    rows.write();
    choose(foxFolder.path(), 1);
    // orders is left out, so 货物 is the table that succeeds and 资料 the one that fails.
    checkOnly({QStringLiteral("货物"), QStringLiteral("资料")});
    const QStringList before = tableNames();
    main.messages().answer(ui::Button::Yes);
    {
        // The limit leaves 1000 bytes above the source size. A plain copy fits, but one more
        // column adds at least a byte to each of the 30000 records and cannot fit. The block ends
        // the limit before the checks begin.
        const FileSizeLimit limit(rlim_t(QFileInfo(large).size() + 1000));
        dialog.Ok_Button->click();
    }
    // The first text is the question, the second the report of the failure.
    ASSERT_EQ(texts().size(), 2);
    EXPECT_EQ(texts()[0], QStringLiteral("要导入数据库文件吗？"));
    EXPECT_EQ(tableNames(), before + QStringList{QStringLiteral("货物")});
    // The list in memory, the nodes of the tree and the system file have to agree with the store.
    // Each is checked, since updating them only after a complete import would lose 货物.
    EXPECT_EQ(TableList, (QStringList{QStringLiteral("职工"), QStringLiteral("dept"), QStringLiteral("货物")}));
    EXPECT_EQ(tableNodes(), TableList);
    QString version;
    QStringList tables, collects, reports;
    ASSERT_TRUE(TIM().ReadSystemFile(scene.salary.systemFilePath(), version, tables, collects, reports));
    EXPECT_EQ(tables, TableList);
    // The copy of 资料 that could not be finished must not stay in the system's folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(CurSystemPath).filePath(QStringLiteral("资料.dbf"))));
}

TEST_F(ImportSystem, TheMenuItemShowsTheDialogAndLogsWhateverItDid)
{
    // Cancels the dialog that the menu item makes for itself; the fixture's own dialog plays no
    // part here.
    const ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
    main.window().Import_System->trigger();
    EXPECT_EQ(cancel.shown(), QStringList{QStringLiteral("Form_ImportSystem")});
    // A log row reads as system|action, and it is written although the dialog was cancelled.
    EXPECT_EQ(scene.logRows().last(), QStringLiteral("工资|系统导入"));
    EXPECT_EQ(Form_ImportSystem, nullptr) << "freed when closed";
}

} // namespace
