// Renaming the open system: the checks of the new name, the files and the
// row that take it, the working state that takes it at once, and a failing
// step whose earlier steps are undone.
#include "tests/shell/system/RecordingSystemWindow.h"

#include "shell/system/Unit_InputBox.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include "tests/support/SystemFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The open system "Sales" with three history copies: the first two hold its
// system file, the third does not; and a second system "Alpha".
class RenameScene {
public:
    RenameScene() : system(QStringLiteral("Sales"))
    {
        system.makeCurrent();
        Unit_Initialize::OperatorName = QStringLiteral("管理员");
        // This row gives the refused-names test its duplicate: typing "alpha" must collide with
        // "Alpha" although the letter case differs.
        addSystemRow(QStringLiteral("Alpha"), QStringLiteral("./alpha"), QStringLiteral("alpha"));
        for (const QString &day : days) {
            QDir().mkpath(copy(day));
            // The last day gets an unrelated file instead, so a rename also meets a copy that
            // holds nothing to rename.
            if (day != days.last())
                writeFile(copy(day) + QStringLiteral("/Sales.dbs"), QByteArrayLiteral("copy"));
            else
                writeFile(copy(day) + QStringLiteral("/notes.txt"), {});
        }
    }

    // The path has "Sales" fixed in it and is used after a rename too: the history folder keeps
    // the old name, and only the files inside the copies take the new one.
    QString copy(const QString &day) const
    {
        return system.programFolder() + QStringLiteral("/History/Sales/") + day;
    }

    // Returns void because ASSERT_TRUE needs that. A failed open ends only this helper, and the
    // calling code goes on with the failure recorded. An existing file is truncated.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the command with the user typing `typed` (nothing: 取消).
    void rename(const std::optional<QString> &typed)
    {
        // The script has to exist before SaveClick, because the command waits for its modal dialog
        // and only the script can answer it.
        ui::ModalScript type([&](QDialog &shown) {
            // A cast to a reference throws std::bad_cast when some other dialog appears, so a
            // wrong dialog cannot pass unnoticed.
            auto &box = dynamic_cast<TForm_InputBox &>(shown);
            // Taken before anything is typed, so the third part is the name the dialog itself
            // proposes.
            prompt = box.windowTitle() + u'|' + box.Title_Label->text() + u'|' + box.InputBox_Edit->text();
            // No value means the user cancels; an empty string is different, as it is typed and
            // accepted, and so reaches the check for empty names.
            if (!typed)
                return int(QDialog::Rejected);
            box.InputBox_Edit->setText(*typed);
            return int(QDialog::Accepted);
        });
        SystemCommands::SaveClick(window);
    }

    // Tests rely on the positions: the copies of days[0] and days[1] hold the system file, days[2]
    // does not, and the failing-step test plants its conflict in days[1] so that days[0] comes
    // before it.
    const QStringList days{QStringLiteral("2024-01-01"), QStringLiteral("2024-01-02"), QStringLiteral("2024-01-03")};
    SystemFixture system;
    RecordingSystemWindow window;
    QString prompt;
};

// Only the name changes: the stored path "./Sales" and the path name "Sales" stay in the row,
// because the system's folder is not moved.
TEST(RenameSystem, TheSystemFileRowHistoryFilesAndWorkingStateTakeTheNewName)
{
    RenameScene scene;
    scene.rename(QStringLiteral("销售"));

    EXPECT_EQ(scene.prompt, QStringLiteral("更改系统名|请输入系统名:|Sales"));
    // The filter keeps entries containing ".dbs". Equality with a list of one also shows that
    // Sales.dbs is gone, not merely copied.
    EXPECT_EQ(treeOf(scene.system.folder()).filter(QStringLiteral(".dbs")), QStringList{QStringLiteral("销售.dbs")});
    EXPECT_EQ(systemRows().first(), QStringLiteral("销售|./Sales|Sales"));
    EXPECT_EQ(treeOf(scene.copy(scene.days[0])), QStringList{QStringLiteral("销售.dbs")});
    EXPECT_EQ(treeOf(scene.copy(scene.days[1])), QStringList{QStringLiteral("销售.dbs")});
    EXPECT_EQ(treeOf(scene.copy(scene.days[2])), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(Unit_Initialize::CurSystemName, QStringLiteral("销售"));
    // The whole list is compared, so an extra call, such as a rebuild of the directory tree, would
    // fail here as well.
    EXPECT_EQ(scene.window.calls,
              QStringList({QStringLiteral("caption 销售"), QStringLiteral("node Sales -> 销售")}));
    ASSERT_EQ(scene.window.logRows.size(), 1u);
    // The log row is filed under the old name, although the working state already has the new one.
    EXPECT_EQ(scene.window.logRows[0], std::pair(QStringLiteral("Sales"), QStringLiteral("系统更名为")));
}

// "SALES" equals the system's own name when case is ignored, so the duplicate check must not count
// the system's own row, and the command must not take the name as unchanged. On a file system that
// ignores case, both file names also mean the same file. The comparison of the listed names is
// case-sensitive, so it sees whether the new spelling was stored.
TEST(RenameSystem, AChangeOfLetterCaseIsARename)
{
    RenameScene scene;
    scene.rename(QStringLiteral("SALES"));

    EXPECT_EQ(treeOf(scene.system.folder()).filter(QStringLiteral(".dbs")), QStringList{QStringLiteral("SALES.dbs")});
    EXPECT_EQ(Unit_Initialize::CurSystemName, QStringLiteral("SALES"));
}

// Two kinds of outcome share this test: cancelling or keeping the name shows no box yet still
// writes a log row, while a refused name shows one box and writes none.
TEST(RenameSystem, RefusedNamesCancelAndTheSameNameChangeNothing)
{
    struct Case {
        const char *label;
        std::optional<QString> typed;
        QString message; // empty: no box
        bool logged;
    };
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, {}, true},
        {"the same name", QStringLiteral("Sales"), {}, true},
        {"empty", QString(), QStringLiteral("系统名称不可为空！"), false},
        {"a path", QStringLiteral("../Sales"),
         QStringLiteral("系统名称不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！"), false},
        {"another system's name in other letter case", QStringLiteral("alpha"),
         QStringLiteral("系统名称不可重复，请检查！"), false},
    };
    RenameScene scene;
    // One snapshot serves all cases, since none of them may change anything; a change left by one
    // case would show up in the next ones too.
    const QStringList filesBefore = treeOf(scene.system.programFolder());
    const QStringList rowsBefore = systemRows();
    for (const Case &unchanged : cases) {
        SCOPED_TRACE(unchanged.label);
        // Log rows are cleared for each case because some cases add one. `calls` is not cleared,
        // as it has to stay empty through the whole loop.
        scene.window.logRows.clear();
        ui::MessageRecorder boxes;

        scene.rename(unchanged.typed);

        // A fatal check, because the text of message 0 is read next and must exist.
        ASSERT_EQ(boxes.messages().size(), unchanged.message.isEmpty() ? 0 : 1);
        if (!unchanged.message.isEmpty()) {
            EXPECT_EQ(boxes.messages()[0].text, unchanged.message);
        }
        EXPECT_EQ(treeOf(scene.system.programFolder()), filesBefore);
        EXPECT_EQ(systemRows(), rowsBefore);
        EXPECT_EQ(Unit_Initialize::CurSystemName, QStringLiteral("Sales"));
        EXPECT_TRUE(scene.window.calls.isEmpty());
        EXPECT_EQ(scene.window.logRows.size(), unchanged.logged ? 1u : 0u);
    }
}

// Each case breaks the rename at a different depth, and afterwards the files, the rows, the
// working state, the window and the log must all be as they were before the command ran.
TEST(RenameSystem, AFailingStepUndoesTheStepsBeforeIt)
{
    struct Case {
        const char *label;
        std::function<void(RenameScene &)> prepare;
    };
    const std::vector<Case> cases = {
        // The system file is renamed, then the row is not found.
        {"the System row is missing", [](RenameScene &) { Unit_Initialize::CurSystemNumber = 1; }},
        // File and row renamed, the first copy too, then the second copy
        // refuses: a file of the new name is there and is never replaced.
        {"a history copy holds a file of the new name",
         [](RenameScene &scene) {
             // The content "own" differs from the "copy" in Sales.dbs beside it, so the check of
             // the kept file can tell the two apart.
             RenameScene::writeFile(scene.copy(scene.days[1]) + QStringLiteral("/销售.dbs"), QByteArrayLiteral("own"));
         }},
    };
    for (const Case &failing : cases) {
        SCOPED_TRACE(failing.label);
        // A new scene for each case, because `prepare` alters the working state or the files and
        // the next case must not inherit that.
        RenameScene scene;
        failing.prepare(scene);
        // Taken after `prepare`, so that what it planted counts as part of the state to be
        // restored: in the second case 销售.dbs must still be listed in days[1].
        const QStringList filesBefore = treeOf(scene.system.programFolder());
        const QStringList rowsBefore = systemRows();

        try {
            scene.rename(QStringLiteral("销售"));
            // Reached only if nothing was thrown. It is not fatal, so the checks below still run
            // and show what the rename changed.
            ADD_FAILURE() << "the rename did not fail";
        } catch (const db::Error &error) {
            // Only the start is compared, which leaves room for the cause of the failure after it.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("系统更名失败，已恢复原来的名称"))) << error.what();
            // 未能撤销 would report a step that could not be undone; here every step has to be
            // reversible.
            EXPECT_FALSE(error.message().contains(QStringLiteral("未能撤销"))) << error.what();
        }
        EXPECT_EQ(treeOf(scene.system.programFolder()), filesBefore);
        EXPECT_EQ(systemRows(), rowsBefore);
        // treeOf compares names only. Reading the bytes shows that Sales.dbs in the conflicting
        // copy still has its own content and was not swapped with the planted file.
        QFile kept(scene.copy(scene.days[1]) + QStringLiteral("/Sales.dbs"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArrayLiteral("copy"));
        EXPECT_EQ(Unit_Initialize::CurSystemName, QStringLiteral("Sales"));
        EXPECT_TRUE(scene.window.calls.isEmpty());
        EXPECT_TRUE(scene.window.logRows.empty());
    }
}

} // namespace
