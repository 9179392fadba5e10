// The table commands through their handlers on the real main window, the
// boxes answered by the recorder and the dialogs (the designer's window,
// the input box, the table parameters) played by a script: a new table
// joins the tree, the list and the system file after the shown table was
// saved; a changed table is shown anew; a rename checks the name, moves
// files, row, node, list and system file together, and takes back what it
// did when a step fails; the parameters act on the grid at once.
#include "tests/shell/tables/TableCommandsScene.h"

#include "shell/system/Unit_InputBox.h"
#include "shell/tables/Unit_TablePara.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString staff = QStringLiteral("职工");

// The unsaved edit of the shown table has to be dealt with before the designer opens. The test
// pins that order, and also that adding a table leaves selection and grid on the old one.
TEST(TableCommands, ANewTableJoinsTheTreeTheListAndTheSystemFileOnceTheShownTableIsSaved)
{
    TableCommandsScene scene;
    scene.system.createTable(staff, {{QStringLiteral("姓名"), 0, 8}});
    scene.system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("张三")}});
    scene.open();
    // With automatic saving off, the pending edit has to lead to a question, which gives the
    // script something to count.
    scene.setAutoSave(false);
    scene.selectTable(staff);
    scene.type(QStringLiteral("姓名"), QStringLiteral("李四"));

    // Starts at -1, a count that cannot occur, so a designer that was not shown differs from one
    // shown before the question. A value of 1 proves that the question came first.
    qsizetype boxesBeforeDesigner = -1;
    ui::ModalScript user([&](QDialog &dialog) {
        boxesBeforeDesigner = scene.messages().messages().size();
        designer::control<QLineEdit>(dialog, "TableName_Edit").setText(QStringLiteral("部门"));
        designer::addField(dialog, QStringLiteral("名称"), QStringLiteral("字符型"));
        return designer::confirm(dialog);
    });
    scene.run(&TForm_Tablinum::Table_addClick);

    ASSERT_EQ(boxesBeforeDesigner, 1);
    EXPECT_EQ(scene.messages().messages()[0].text, QStringLiteral("是否保存“工资”的数据？"));
    // Read through a connection of its own, so the new value must have reached the table's file
    // and not just the grid.
    EXPECT_EQ(scene.system.dbfConnection().query(QStringLiteral("select 姓名 from 职工")).rows.at(0).at(0).toString(),
              QStringLiteral("李四"));
    EXPECT_EQ(Unit_Initialize::NewTableName, QStringLiteral("部门"));
    EXPECT_EQ(scene.tableNodes(), QStringList({staff, QStringLiteral("部门")}));
    EXPECT_EQ(TForm_Tablinum::NodeImage(scene.node({QStringLiteral("表"), QStringLiteral("部门")})), 3);
    EXPECT_EQ(Unit_Initialize::TableList, QStringList({staff, QStringLiteral("部门")}));
    EXPECT_EQ(scene.filedTables(), QStringList({staff, QStringLiteral("部门")}));
    // The table shown before is still selected and shown.
    EXPECT_EQ(scene.window().Directory_TreeView->currentItem(), scene.node({QStringLiteral("表"), staff}));
    EXPECT_TRUE(scene.window().GridQuery->isActive());
    EXPECT_EQ(scene.window().GridQuery->fieldByName(QStringLiteral("姓名")).asString(), QStringLiteral("李四"));
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("建立新表")), 1);
}

// Both cases leave tree and list as they were and show no box, yet the command is logged once. The
// log entry therefore records that the command ran, not that a table was made.
TEST(TableCommands, ANewTableCommandThatMadeNothingAddsNothingAndIsLogged)
{
    struct Case {
        const char *label;
        bool designerInstalled;
    };
    for (const Case &c : {Case{"designer cancelled", true}, Case{"no designer in the program folder", false}}) {
        SCOPED_TRACE(c.label);
        TableCommandsScene scene;
        scene.system.createTable(staff, {{QStringLiteral("姓名"), 0, 8}});
        // The qualified call goes to the base class and skips the step that copies the designer
        // into the program folder.
        if (c.designerInstalled)
            scene.open();
        else
            scene.TableScene::open();
        ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
        scene.run(&TForm_Tablinum::Table_addClick);

        // Without the designer no dialog appears, so the cancelling script is not used at all.
        EXPECT_EQ(cancel.shown().size(), c.designerInstalled ? 1 : 0);
        EXPECT_TRUE(Unit_Initialize::NewTableName.isEmpty());
        EXPECT_EQ(scene.tableNodes(), QStringList{staff});
        EXPECT_EQ(Unit_Initialize::TableList, QStringList{staff});
        EXPECT_TRUE(scene.messages().messages().isEmpty());
        EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("建立新表")), 1);
    }
}

// Renaming a field must carry its data along, and adding one must not disturb the others. The grid
// has to take up the new structure without the user selecting the table again.
TEST(TableCommands, AChangedTableIsShownAnewWithItsRowsAndNewColumns)
{
    TableCommandsScene scene;
    scene.system.createTable(staff, {{QStringLiteral("姓名"), 0, 8}, {QStringLiteral("年龄"), 5}});
    scene.system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("年龄"), 30}});
    scene.open();
    scene.selectTable(staff);

    int designerShown = 0;
    ui::ModalScript user([&](QDialog &dialog) {
        ++designerShown;
        // Row 0 is 姓名, the first field created; the name typed next applies to the selected field.
        designer::selectField(dialog, 0);
        designer::control<QLineEdit>(dialog, "FieldName_Edit").setText(QStringLiteral("名字"));
        designer::addField(dialog, QStringLiteral("部门"), QStringLiteral("字符型"));
        return designer::confirm(dialog);
    });
    scene.run(&TForm_Tablinum::Table_ModifyClick);

    ASSERT_EQ(designerShown, 1);
    EXPECT_EQ(scene.window().Directory_TreeView->currentItem(), scene.node({QStringLiteral("表"), staff}));
    TADOXQuery &grid = *scene.window().GridQuery;
    ASSERT_TRUE(grid.isActive());
    EXPECT_EQ(grid.fieldByName(QStringLiteral("名字")).asString(), QStringLiteral("张三"));
    EXPECT_EQ(grid.fieldByName(QStringLiteral("年龄")).asInteger(), 30);
    EXPECT_TRUE(grid.fieldByName(QStringLiteral("部门")).isNull());
    // The old name must be gone, so that 名字 is the renamed field and not a second one beside it.
    EXPECT_EQ(grid.findField(QStringLiteral("姓名")), nullptr);
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("修改数据表")), 1);
}

// The input box answered with the text, or cancelled when there is none.
ui::ModalHandler answerInputBox(const std::optional<QString> &text, QString *shownLabel = nullptr)
{
    // The text is captured by value because the handler runs after this function has returned. The
    // pointer is kept as it is, so the caller's string has to outlive the script.
    return [text, shownLabel](QDialog &dialog) {
        auto &box = dynamic_cast<TForm_InputBox &>(dialog);
        // The box is read before anything is typed, so the text recorded is the one it opened
        // with: for 职工 it gives "更改数据表名|请输入表名:|职工".
        if (shownLabel)
            *shownLabel = box.windowTitle() + u'|' + box.Title_Label->text() + u'|' + box.InputBox_Edit->text();
        // No text at all means Cancel, while an empty string is typed and confirmed. The two must
        // lead to different results, silence and a warning.
        if (!text)
            return int(QDialog::Rejected);
        box.InputBox_Edit->setText(*text);
        return int(QDialog::Accepted);
    };
}

TEST(TableRename, RefusedOrUnchangedNamesChangeNothing)
{
    struct Case {
        const char *label;
        std::optional<QString> typed;
        QString message; // empty: no box at all
    };
    // Cancelling and keeping the name end silently; the others give a warning. The path is refused
    // for its first forbidden character, the dot. DEPT collides with Dept because letter case does
    // not count, and 旧账 collides although it is just a file in the folder.
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, {}},
        {"the same name", staff, {}},
        {"empty", QString(), QStringLiteral("表名不能为空。")},
        {"a path", QStringLiteral("../职工"),
         QStringLiteral("表名“../职工”中不能有字符“.”：名称只能由汉字、字母、数字和下划线组成。")},
        {"another table's name in other letters", QStringLiteral("DEPT"), QStringLiteral("系统中已有名为“DEPT”的表。")},
        {"a free table of the folder", QStringLiteral("旧账"), QStringLiteral("系统中已有名为“旧账”的表。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TableCommandsScene scene;
        const int table = scene.system.createTable(staff, SystemFixture::fieldsOfEveryKind());
        scene.system.createTable(QStringLiteral("Dept"), {{QStringLiteral("名称"), 0, 8}});
        // Created directly through the file connection, so the folder holds the table while the
        // tree does not list it, as the check of the nodes below confirms.
        scene.system.dbfConnection().execute(QStringLiteral("create table `旧账` (`A` c(4) null)"));
        scene.open();
        scene.selectTable(staff);
        // Taken right before the command, so it includes 旧账 and shows whether any file was
        // renamed.
        const QStringList files = scene.files();

        ui::ModalScript user(answerInputBox(c.typed));
        scene.run(&TForm_Tablinum::Table_ReNameClick);

        if (c.message.isEmpty()) {
            EXPECT_TRUE(scene.messages().messages().isEmpty());
        } else {
            ASSERT_EQ(scene.messages().messages().size(), 1);
            EXPECT_EQ(scene.messages().messages()[0].text, c.message);
            EXPECT_EQ(scene.messages().messages()[0].caption, QStringLiteral("警告信息"));
        }
        EXPECT_EQ(scene.files(), files);
        EXPECT_EQ(scene.storedTableName(table), staff);
        EXPECT_EQ(scene.tableNodes(), QStringList({staff, QStringLiteral("Dept")}));
        EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("更改数据表名")), 0);
    }
}

// The name is kept in several places, and each is checked by itself: files, store, tree, list in
// memory, system file and current table. One left behind would show as a single failing line.
TEST(TableRename, FilesRowNodeListAndSystemFileTakeTheNewName)
{
    struct Case {
        const char *label;
        QString oldName;
        QString newName;
    };
    // Staff to STAFF must not be refused as a duplicate of itself, and the files still have to
    // take the new letters.
    for (const Case &c : {Case{"a new name", staff, QStringLiteral("员工")},
                          Case{"only the letter case", QStringLiteral("Staff"), QStringLiteral("STAFF")}}) {
        SCOPED_TRACE(c.label);
        TableCommandsScene scene;
        const int table = scene.system.createTable(c.oldName, SystemFixture::fieldsOfEveryKind());
        // The memo text gives the companion file something to hold, so reading it after the rename
        // proves that both files moved together.
        scene.system.appendRow(c.oldName, {{QStringLiteral("简历"), QStringLiteral("一段经历")}});
        scene.open();
        scene.selectTable(c.oldName);
        ASSERT_TRUE(scene.files().contains(c.oldName + QStringLiteral(".FPT"), Qt::CaseInsensitive));

        QString shown;
        ui::ModalScript user(answerInputBox(c.newName, &shown));
        scene.run(&TForm_Tablinum::Table_ReNameClick);

        EXPECT_EQ(shown, QStringLiteral("更改数据表名|请输入表名:|") + c.oldName);
        EXPECT_TRUE(scene.messages().messages().isEmpty());
        QStringList expectedFiles = {QStringLiteral("Data.mdb"), c.newName + QStringLiteral(".dbf"),
                                     c.newName + QStringLiteral(".fpt"), QStringLiteral("工资.dbs")};
        // files() returns sorted names, and where the new name falls among the others depends on
        // the case, so the expected list is sorted too.
        expectedFiles.sort();
        QStringList files = scene.files();
        // chopped(4) cuts off ".FPT", so 员工.FPT becomes 员工.fpt. The table's name itself is left
        // alone and is still compared letter by letter.
        for (QString &file : files) // the companion's extension keeps its letters
            if (file.endsWith(QStringLiteral(".FPT")))
                file = file.chopped(4) + QStringLiteral(".fpt");
        EXPECT_EQ(files, expectedFiles);
        EXPECT_EQ(scene.storedTableName(table), c.newName);
        EXPECT_EQ(scene.tableNodes(), QStringList{c.newName});
        EXPECT_EQ(Unit_Initialize::TableList, QStringList{c.newName});
        EXPECT_EQ(scene.filedTables(), QStringList{c.newName});
        EXPECT_EQ(Unit_Initialize::CurTableName, c.newName);
        ASSERT_TRUE(scene.window().GridQuery->isActive());
        EXPECT_EQ(scene.window().GridQuery->fieldByName(QStringLiteral("简历")).asString(), QStringLiteral("一段经历"));
        EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("更改数据表名")), 1);
    }
}

// The two obstacles strike at different steps, one among the files and one at the system file. In
// both, the earlier steps have to be undone, down to a grid that is open again under the old name.
TEST(TableRename, AFailingStepTakesBackTheStepsBeforeIt)
{
    struct Case {
        const char *label;
        std::function<void(TableCommandsScene &)> prepare;
    };
    // An ASSERT inside these functions ends just the function and not the test, which would then
    // go on with an obstacle half prepared.
    const std::vector<Case> cases = {
        {"a companion file of the new name exists",
         [](TableCommandsScene &scene) {
             // A companion without its table: the check for names in use lets 员工 through, and the
             // collision shows up when the files are renamed.
             QFile stray(QDir(scene.system.folder()).filePath(QStringLiteral("员工.fpt")));
             ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
             stray.write("stray");
         }},
        {"the system file cannot be written",
         [](TableCommandsScene &scene) {
             // A folder in place of the system file cannot be opened for writing, whatever rights
             // the test runs with.
             ASSERT_TRUE(QFile::remove(scene.system.systemFilePath()));
             ASSERT_TRUE(QDir().mkdir(scene.system.systemFilePath()));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TableCommandsScene scene;
        const int table = scene.system.createTable(staff, SystemFixture::fieldsOfEveryKind());
        scene.system.appendRow(staff, {{QStringLiteral("简历"), QStringLiteral("一段经历")}});
        scene.open();
        scene.selectTable(staff);
        c.prepare(scene);
        // Taken after the obstacle is in place, so a stray file belongs to the expected state and
        // must survive the undoing as well.
        const QStringList files = scene.files();

        ui::ModalScript user(answerInputBox(QStringLiteral("员工")));
        scene.run(&TForm_Tablinum::Table_ReNameClick);

        ASSERT_EQ(scene.messages().messages().size(), 1);
        // Only the beginning is compared, since the reason that follows differs from case to case.
        EXPECT_TRUE(
            scene.messages().messages()[0].text.startsWith(QStringLiteral("数据表更名失败，已恢复原来的名称：\n")))
            << scene.messages().messages()[0].text.toStdString();
        EXPECT_EQ(scene.files(), files);
        EXPECT_EQ(scene.storedTableName(table), staff);
        EXPECT_EQ(scene.tableNodes(), QStringList{staff});
        EXPECT_EQ(Unit_Initialize::TableList, QStringList{staff});
        ASSERT_TRUE(scene.window().GridQuery->isActive());
        // Reading the memo proves that table and companion are back together under the old name.
        EXPECT_EQ(scene.window().GridQuery->fieldByName(QStringLiteral("简历")).asString(), QStringLiteral("一段经历"));
        EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("更改数据表名")), 0);
    }
}

// The parameters must work on the open grid without the table being selected again, so nothing is
// reopened between the command and the checks.
TEST(TableParameters, ActOnTheGridAtOnce)
{
    TableCommandsScene scene;
    scene.system.createTable(staff, {{QStringLiteral("工资"), 8, 10, 2}});
    scene.open();
    scene.selectTable(staff);
    // The grid has to be writable at first, or the read-only state below would prove nothing.
    ASSERT_FALSE(scene.window().Main_DBGrid->ReadOnly());

    ui::ModalScript user([](QDialog &dialog) {
        auto &parameters = dynamic_cast<TForm_TablePara &>(dialog);
        parameters.AutoCalcSum_CheckBox->setChecked(true);
        parameters.DenyWrite_CheckBox->setChecked(true);
        return int(QDialog::Accepted);
    });
    scene.run(&TForm_Tablinum::TablePara_SetupClick);

    // The dialog's name can be kept here, because this dialog is part of the linked program and
    // not of a library that is unloaded.
    EXPECT_EQ(user.shown(), QStringList{QStringLiteral("Form_TablePara")});
    EXPECT_TRUE(scene.window().Main_DBGrid->ReadOnly());
    EXPECT_EQ(scene.window().Main_DBGrid->FooterRowCount(), 1);
    EXPECT_EQ(scene.window().StatusPanels[2]->text(), QStringLiteral("文件属性：只读"));
}

} // namespace
