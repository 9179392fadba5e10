// The system menu's create, delete and rename commands run from the real
// main window's items: what the window shows afterwards and the log rows.
#include "tests/shell/OpenSystemScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "shell/system/Form_NewSystem.h"
#include "shell/system/Unit_InputBox.h"
#include "store/Unit_Initialize.h"

#include <QTreeWidget>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace Unit_Initialize;

// Opens the scene's salary system through the menu, as a user would. The ASSERT leaves only this
// function, so after a failure the calling test goes on with the failure recorded.
void openSalary(MainWindowFixture &main, const OpenSystemScene &scene)
{
    // Supplies the chosen file to the open dialog, so it has to be alive when the action is
    // triggered.
    ui::OpenFileScript files{scene.salary.systemFilePath()};
    main.window().Open->trigger();
    ASSERT_EQ(CurSystemName, QStringLiteral("工资"));
}

TEST(SystemMenu, ANewSystemReplacesTheOpenOneInCaptionTreeAndGrid)
{
    OpenSystemScene scene;
    MainWindowFixture main(scene.programFolder());
    openSalary(main, scene);
    TForm_Tablinum &window = main.window();
    // Puts rows of the open system into the grid first; otherwise the later checks for a closed
    // query and an empty grid would prove nothing.
    window.GridQuery->setConnectionString(DbfConnStr);
    window.GridQuery->setSQL(QStringLiteral("select * from `职工`"));
    window.GridQuery->open();
    window.Main_DataSource->setDataSet(window.GridQuery.get());

    ui::ModalScript play([](QDialog &dialog) {
        auto &newSystem = dynamic_cast<TForm_NewSystem &>(dialog);
        // Activation runs before the edits are filled, so nothing it sets up can overwrite the
        // typed values.
        newSystem.FormActivate();
        newSystem.System_Edit->setText(QStringLiteral("新系统"));
        newSystem.SystemPath_Edit->setText(QStringLiteral("xin"));
        newSystem.Ok_ButtonClick();
        // Passes on the result that Ok_ButtonClick left in the dialog instead of a fixed Accepted,
        // so input the dialog refuses is not reported as accepted.
        return newSystem.result();
    });
    window.CreateSystem->trigger();

    EXPECT_EQ(CurSystemName, QStringLiteral("新系统"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tablinum V1.03---[新系统]"));
    // The full tree is compared: 新系统 stands where the salary system was, no entry of the old
    // system remains, and the new one has no tables yet.
    EXPECT_EQ(treeLines(*window.Directory_TreeView), QStringList({
                                                         QStringLiteral("控制台根目录 [9]"),
                                                         QStringLiteral("  我的单位"),
                                                         QStringLiteral("  新系统 [0]"),
                                                         QStringLiteral("    表"),
                                                         QStringLiteral("    汇总表"),
                                                         QStringLiteral("    历史库 [10]"),
                                                     }));
    EXPECT_FALSE(window.GridQuery->isActive());
    // The grid keeps its one empty column when it shows nothing.
    ASSERT_EQ(window.Main_DBGrid->Columns().Count(), 1);
    EXPECT_TRUE(window.Main_DBGrid->Columns()[0].FieldName().isEmpty());
    EXPECT_TRUE(window.HasSystemRight);
    // Opening and creating each log one row, and creation is filed under the new system's name,
    // not the one it replaced.
    EXPECT_EQ(scene.logRows(), QStringList({QStringLiteral("工资|打开系统"), QStringLiteral("新系统|建立新系统")}));
}

// One script answers both dialogs, and its list of shown names proves that each command really got
// as far as its dialog before it was cancelled.
TEST(SystemMenu, CancellingTheNewSystemLogsNothingButCancellingTheDeletionLogs)
{
    OpenSystemScene scene;
    MainWindowFixture main(scene.programFolder());
    ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
    main.window().CreateSystem->trigger();
    main.window().Delete_System->trigger();

    ASSERT_EQ(cancel.shown(), QStringList({QStringLiteral("Form_NewSystem"), QStringLiteral("Form_DeleteSystem")}));
    EXPECT_TRUE(CurSystemName.isEmpty());
    // No system is open, so the row carries a single space as the system name instead of an empty
    // text.
    EXPECT_EQ(scene.logRows(), QStringList{QStringLiteral(" |删除系统")});
}

TEST(SystemMenu, RenamingShowsTheNewNameAndLogsTheOldOne)
{
    OpenSystemScene scene;
    MainWindowFixture main(scene.programFolder());
    openSalary(main, scene);
    ui::ModalScript type([](QDialog &dialog) {
        dynamic_cast<TForm_InputBox &>(dialog).InputBox_Edit->setText(QStringLiteral("薪资"));
        return int(QDialog::Accepted);
    });
    // The action named Save is the one that runs the rename.
    main.window().Save->trigger();

    EXPECT_EQ(main.window().windowTitle(), QStringLiteral("Tablinum V1.03---[薪资]"));
    // Child 1 of the root is the open system; child 0 is 我的单位.
    EXPECT_EQ(main.window().Directory_TreeView->topLevelItem(0)->child(1)->text(0), QStringLiteral("薪资"));
    EXPECT_TRUE(QFile::exists(QDir(scene.salary.folder()).filePath(QStringLiteral("薪资.dbs"))));
    // Only the last row is looked at, because opening the salary system has already logged one. It
    // carries the old name, 工资.
    EXPECT_EQ(scene.logRows().back(), QStringLiteral("工资|系统更名为"));
}

} // namespace
