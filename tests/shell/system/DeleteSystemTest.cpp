// The delete-system dialog and command: the list, the question, refusing
// the open system, and a deletion that removes exactly the selected
// system's row and folder.
#include "tests/shell/system/RecordingSystemWindow.h"

#include "shell/system/Form_DeleteSystem.h"

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include "tests/support/SystemFixture.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The open system 测试系统 and two more, Beta and Gamma, each in its own
// folder below the program folder with a file in it.
class DeleteSystemScene {
public:
    // makeCurrent comes first, so the rows added after it join 测试系统 as the first system. For Beta
    // the row stores the path "./beta" and the disk gets beta/table.dbf below the program folder.
    DeleteSystemScene()
    {
        system.makeCurrent();
        for (const QString &name : {QStringLiteral("Beta"), QStringLiteral("Gamma")})
            addSystem(name, QStringLiteral("./") + name.toLower(), name.toLower());
    }

    QString programPath(const QString &relative) const { return QDir(system.programFolder()).filePath(relative); }

    // The stored path goes into the row and the path name decides the folder made on disk, so the
    // two must name the same place for a deletion to find the folder. The table file stays empty;
    // its presence is enough to show up in a folder listing.
    void addSystem(const QString &name, const QString &storedPath, const QString &pathName) const
    {
        QDir().mkpath(programPath(pathName));
        QFile file(programPath(pathName + QStringLiteral("/table.dbf")));
        file.open(QIODevice::WriteOnly);
        addSystemRow(name, storedPath, pathName);
    }

    // Matches the whole name in column 0 and takes the first hit. A name that is not listed gives
    // nullptr, so callers ask for names they know to be there.
    QTreeWidgetItem *rowNamed(const TForm_DeleteSystem &dialog, const QString &name) const
    {
        const QList<QTreeWidgetItem *> rows = dialog.System_ListView->findItems(name, Qt::MatchExactly, 0);
        return rows.isEmpty() ? nullptr : rows.first();
    }

    SystemFixture system;
};

// Reads column 0 from top to bottom, so a comparison with this list checks the order of the rows
// as well as their names.
QStringList namesListed(const TForm_DeleteSystem &dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.System_ListView->topLevelItemCount(); ++i)
        names << dialog.System_ListView->topLevelItem(i)->text(0);
    return names;
}

TEST(DeleteSystem, ListsEverySystemWithItsFullFolderAndSelectsTheFirst)
{
    DeleteSystemScene scene;
    TForm_DeleteSystem dialog;
    // The dialog is not shown in this test, so the activation step is called by hand before the
    // list is read.
    dialog.FormActivate();

    EXPECT_EQ(namesListed(dialog), QStringList({QStringLiteral("测试系统"), QStringLiteral("Beta"),
                                                QStringLiteral("Gamma")}));
    // The row stores "./beta", but the second column must show the full path, <program
    // folder>/beta.
    EXPECT_EQ(dialog.System_ListView->topLevelItem(1)->text(1), scene.programPath(QStringLiteral("beta")));
    // The label follows the selected row, so the open system's folder here means that the first
    // row is selected.
    EXPECT_EQ(dialog.System_Label->text(), scene.system.folder());
}

TEST(DeleteSystem, RemovesOnlyTheSelectedSystemsRowAndFolder)
{
    DeleteSystemScene scene;
    // The one scripted answer confirms the question; the recorder also keeps the question's text,
    // caption and buttons for the checks below.
    ui::MessageRecorder boxes{ui::Button::Yes};
    TForm_DeleteSystem dialog;
    dialog.show();
    dialog.FormActivate();
    // Arrow keys, not the mouse, move from the first row to Beta.
    QTest::keyClick(dialog.System_ListView, Qt::Key_Down);
    // The deletion acts on the current row, so the test stops here if the key did not reach Beta;
    // otherwise it would go on to delete a different system.
    ASSERT_EQ(dialog.System_Label->text(), scene.programPath(QStringLiteral("beta")));
    // Both snapshots are taken before the deletion, one for a closed neighbour and one for the
    // open system, and must be unchanged afterwards.
    const QStringList rest = treeOf(scene.programPath(QStringLiteral("gamma")));
    const QStringList own = treeOf(scene.system.folder());

    dialog.Button1Click();

    // One message means that the question was asked once and that a successful deletion adds no
    // notice of its own.
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("“Beta”系统删除后将无法恢复，确实要删除该系统吗？"));
    EXPECT_EQ(boxes.messages()[0].caption, QStringLiteral("警告信息"));
    EXPECT_EQ(boxes.messages()[0].buttons, ui::Button::Yes | ui::Button::No);
    // beta still held table.dbf, so the folder has to go together with its contents.
    EXPECT_FALSE(QFileInfo::exists(scene.programPath(QStringLiteral("beta"))));
    EXPECT_EQ(treeOf(scene.programPath(QStringLiteral("gamma"))), rest);
    EXPECT_EQ(treeOf(scene.system.folder()), own);
    // A row reads as name|stored path|path name. Beta's is gone and the other two keep their order
    // and values.
    EXPECT_EQ(systemRows(), QStringList({QStringLiteral("测试系统|./测试系统|测试系统"),
                                         QStringLiteral("Gamma|./gamma|gamma")}));
    // FormActivate is not called again, so the dialog itself has to take the deleted row out of
    // its list.
    EXPECT_EQ(namesListed(dialog), QStringList({QStringLiteral("测试系统"), QStringLiteral("Gamma")}));
}

TEST(DeleteSystem, TheOpenSystemAndANoAnswerDeleteNothing)
{
    DeleteSystemScene scene;
    // These snapshots cover the whole program folder and the complete set of rows, so a change to
    // any of the three systems would show.
    const QStringList filesBefore = treeOf(scene.system.programFolder());
    const QStringList rowsBefore = systemRows();
    // The answers are used in order: Ok closes the refusal for the open system, No declines the
    // question for Beta.
    ui::MessageRecorder boxes{ui::Button::Ok, ui::Button::No};
    TForm_DeleteSystem dialog;
    dialog.FormActivate();

    dialog.System_ListView->setCurrentItem(scene.rowNamed(dialog, scene.system.systemName()));
    dialog.Button1Click();
    dialog.System_ListView->setCurrentItem(scene.rowNamed(dialog, QStringLiteral("Beta")));
    dialog.Button1Click();

    // Two clicks give two messages, so the open system is refused straight away, without the
    // confirming question before or after it.
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("数据库正在使用，无法删除！"));
    EXPECT_EQ(boxes.messages()[0].icon, ui::Icon::Question);
    EXPECT_EQ(boxes.messages()[1].buttons, ui::Button::Yes | ui::Button::No);
    EXPECT_EQ(treeOf(scene.system.programFolder()), filesBefore);
    EXPECT_EQ(systemRows(), rowsBefore);
    EXPECT_EQ(namesListed(dialog).size(), 3);
}

// A folder that is not the system's own stays on disk; the row goes.
TEST(DeleteSystem, AFolderThatIsNotTheSystemsOwnIsKept)
{
    // The path is a function because it depends on where the scene's program folder lies, which is
    // known once the scene exists.
    struct Case {
        const char *label;
        std::function<QString(const DeleteSystemScene &)> storedPath;
    };
    // Each path leads to something that must survive. The last one, "gamma", lacks the leading
    // "./" that the scene's own rows have, although a folder of that name exists.
    const std::vector<Case> cases = {
        {"the program folder", [](const DeleteSystemScene &scene) { return scene.system.programFolder(); }},
        {"another system's folder",
         [](const DeleteSystemScene &scene) { return scene.programPath(QStringLiteral("beta")); }},
        {"a folder holding the manager database", [](const DeleteSystemScene &) { return QStringLiteral("./System"); }},
        {"a relative path", [](const DeleteSystemScene &) { return QStringLiteral("gamma"); }},
    };
    DeleteSystemScene scene;
    // One snapshot serves the four cases, since none of them may change a file.
    const QStringList filesBefore = treeOf(scene.system.programFolder());
    for (const Case &kept : cases) {
        SCOPED_TRACE(kept.label);
        // Adds a row without making a folder, so the snapshot taken before the loop stays valid.
        addSystemRow(QStringLiteral("Odd"), kept.storedPath(scene), QStringLiteral("odd"));
        ui::MessageRecorder boxes{ui::Button::Yes};
        TForm_DeleteSystem dialog;
        dialog.FormActivate();
        dialog.System_ListView->setCurrentItem(scene.rowNamed(dialog, QStringLiteral("Odd")));

        dialog.Button1Click();

        EXPECT_EQ(treeOf(scene.system.programFolder()), filesBefore);
        // The scene has three systems, Odd makes four, and its deletion brings the count back to
        // three, ready for the next case.
        EXPECT_EQ(systemRows().size(), 3);
        EXPECT_FALSE(namesListed(dialog).contains(QStringLiteral("Odd")));
    }
}

TEST(DeleteSystem, TheCommandLogsWhateverTheDialogDid)
{
    DeleteSystemScene scene;
    Unit_Initialize::OperatorName = QStringLiteral("管理员");
    RecordingSystemWindow window;
    // Closes each dialog as soon as it opens. The script has to outlive both commands, and shown()
    // then lists one entry for each of them.
    ui::ModalScript close([](QDialog &) { return int(QDialog::Rejected); });

    SystemCommands::Delete_SystemClick(window);
    // With no system open the log row still needs a system name; the second row below shows a
    // single blank in its place.
    Unit_Initialize::CurSystemName.clear();
    SystemCommands::Delete_SystemClick(window);

    EXPECT_EQ(close.shown(), QStringList({QStringLiteral("Form_DeleteSystem"), QStringLiteral("Form_DeleteSystem")}));
    ASSERT_EQ(window.logRows.size(), 2u);
    EXPECT_EQ(window.logRows[0], std::pair(scene.system.systemName(), QStringLiteral("删除系统")));
    EXPECT_EQ(window.logRows[1], std::pair(QStringLiteral(" "), QStringLiteral("删除系统")));
    // Apart from the log rows, the command asks nothing of the window when the dialog is
    // cancelled.
    EXPECT_TRUE(window.calls.isEmpty());
}

} // namespace
