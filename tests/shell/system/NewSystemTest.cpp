// The new-system dialog and command: the checks that refuse a name or a
// folder (a message, nothing made), what a new system consists of, and a
// creation that fails part-way leaving nothing of itself behind.
#include "tests/shell/system/RecordingSystemWindow.h"

#include "shell/system/Form_NewSystem.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include "tests/support/SystemFixture.h"

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A program folder with an open system and a second one, "Alpha" in "./alpha".
class NewSystemScene {
public:
    // A new system's file records SystemFileVersion, so a known value is set for the checks on its
    // content and size. Alpha is a row without a folder on disk, so a refusal of "alpha" has to
    // come from the stored path.
    NewSystemScene()
    {
        system.makeCurrent();
        Unit_Initialize::SystemFileVersion = QStringLiteral("1.0.3.0");
        addSystemRow(QStringLiteral("Alpha"), QStringLiteral("./alpha"), QStringLiteral("alpha"));
    }

    QString programPath(const QString &relative) const { return QDir(system.programFolder()).filePath(relative); }

    // The dialog as the user fills it and presses 确定.
    static void submit(TForm_NewSystem &dialog, const QString &name, const QString &folderName)
    {
        dialog.FormActivate();
        dialog.System_Edit->setText(name);
        dialog.SystemPath_Edit->setText(folderName);
        // Calling the handler directly lets an exception from the creation reach the test, which
        // the failure cases below depend on.
        dialog.Ok_ButtonClick();
    }

    SystemFixture system;
};

// prepare is optional and sets up rows or files that the case needs. Cases without it leave the
// function empty, and calling an empty std::function throws, so it is tested before use.
struct RefusedCase {
    const char *label;
    QString name;
    QString folderName;
    QString message;
    std::function<void(const QString &programFolder)> prepare = {};
};

// mkpath also succeeds when the folder is already there, so this can add a file to an existing
// folder. The file is empty; the cases depend on its name alone.
void makeFolderWith(const QString &programFolder, const QString &folderName, const QString &fileName)
{
    QDir(programFolder).mkpath(folderName);
    QFile file(QDir(programFolder).filePath(folderName + u'/' + fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(NewSystem, RefusedNamesAndFoldersShowTheirMessageAndMakeNothing)
{
    const QString nameEmpty = QStringLiteral("系统名称不可为空！");
    const QString folderEmpty = QStringLiteral("系统目录名不可为空！");
    const QString nameUsed = QStringLiteral("系统名称不可重复，请检查！");
    const QString nameUnsafe = QStringLiteral("系统名称不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    const QString folderUnsafe = QStringLiteral("系统目录名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    const QString folderQuoting = QStringLiteral("系统目录名不可包含“;”、“=”或引号！");
    const QString folderReserved = QStringLiteral("“System”和“History”是程序自用的目录，不可作为系统目录！");
    const QString folderUsed = QStringLiteral("该目录已被其他系统使用，请换一个系统目录名！");
    const QString folderHolds = QStringLiteral("该目录中已有系统数据库或系统文件，请换一个系统目录名！");
    // The order of the checks shows in the first cases: with both fields empty the name is
    // reported, and "Alpha" with an empty folder is reported for the folder, so both fields are
    // tested for emptiness before the name is compared with the existing ones.
    const std::vector<RefusedCase> cases = {
        {"both empty", {}, {}, nameEmpty},
        {"empty name", {}, QStringLiteral("f"), nameEmpty},
        {"empty folder before a used name", QStringLiteral("Alpha"), {}, folderEmpty},
        {"used name", QStringLiteral("测试系统"), QStringLiteral("f"), nameUsed},
        {"used name in other letter case", QStringLiteral("ALPHA"), QStringLiteral("f"), nameUsed},
        {"name with a slash", QStringLiteral("a/b"), QStringLiteral("f"), nameUnsafe},
        {"name with a backslash", QStringLiteral("a\\b"), QStringLiteral("f"), nameUnsafe},
        {"name with two dots", QStringLiteral("..x"), QStringLiteral("f"), nameUnsafe},
        {"name with a control character", QStringLiteral("a\tb"), QStringLiteral("f"), nameUnsafe},
        {"folder with a slash", QStringLiteral("n"), QStringLiteral("a/b"), folderUnsafe},
        {"folder of two dots", QStringLiteral("n"), QStringLiteral(".."), folderUnsafe},
        {"folder of one dot", QStringLiteral("n"), QStringLiteral("."), folderUnsafe},
        {"folder with a control character", QStringLiteral("n"), QStringLiteral("x\x01"), folderUnsafe},
        {"folder naming a second data source", QStringLiteral("n"), QStringLiteral("x;Data Source=y"), folderQuoting},
        {"folder with an equals sign", QStringLiteral("n"), QStringLiteral("a=b"), folderQuoting},
        {"folder with a double quote", QStringLiteral("n"), QStringLiteral("a\"b"), folderQuoting},
        {"folder with a single quote", QStringLiteral("n"), QStringLiteral("it's"), folderQuoting},
        {"manager folder", QStringLiteral("n"), QStringLiteral("system"), folderReserved},
        {"history folder", QStringLiteral("n"), QStringLiteral("History"), folderReserved},
        {"another system's folder", QStringLiteral("n"), QStringLiteral("测试系统"), folderUsed},
        {"another system's folder in other letter case", QStringLiteral("n"), QStringLiteral("ALPHA"), folderUsed},
        {"a folder holding another system's folder", QStringLiteral("n"), QStringLiteral("outer"), folderUsed,
         [](const QString &programFolder) {
             // Only the row is made, not the folder. The new folder "outer" would contain
             // outer/inner, so comparing for equal paths is not enough to refuse it. The row stays
             // for the cases that follow.
             addSystemRow(QStringLiteral("Inner"), programFolder + QStringLiteral("/outer/inner"),
                          QStringLiteral("inner"));
         }},
        {"folder holding a metadata store", QStringLiteral("n"), QStringLiteral("stray"), folderHolds,
         [](const QString &programFolder) {
             // "data.MDB" differs from the store's usual name, Data.mdb, in letter case and must
             // be recognized all the same.
             makeFolderWith(programFolder, QStringLiteral("stray"), QStringLiteral("data.MDB"));
         }},
        {"folder holding a system file", QStringLiteral("n"), QStringLiteral("other"), folderHolds,
         [](const QString &programFolder) {
             // The file is not named after the new system "n"; any name with the extension is
             // enough, in capitals too.
             makeFolderWith(programFolder, QStringLiteral("other"), QStringLiteral("old.DBS"));
         }},
    };
    // Nothing of a refused attempt stays, so all cases share one program folder.
    NewSystemScene fresh;
    for (const RefusedCase &refused : cases) {
        SCOPED_TRACE(refused.label);
        if (refused.prepare)
            refused.prepare(fresh.system.programFolder());
        // Taken after prepare, so the files and rows that a case sets up count as the state to be
        // kept.
        const QStringList filesBefore = treeOf(fresh.system.programFolder());
        const QStringList rowsBefore = systemRows();

        // A new recorder for each case, so the count of one message below belongs to this case
        // alone.
        ui::MessageRecorder boxes;
        TForm_NewSystem dialog;
        fresh.submit(dialog, refused.name, refused.folderName);

        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_EQ(boxes.messages()[0].text, refused.message);
        EXPECT_EQ(boxes.messages()[0].caption, QStringLiteral("警告信息"));
        EXPECT_EQ(boxes.messages()[0].icon, ui::Icon::Error);
        EXPECT_FALSE(dialog.Created);
        EXPECT_EQ(treeOf(fresh.system.programFolder()), filesBefore);
        EXPECT_EQ(systemRows(), rowsBefore);
        // The open system must remain the current one; a refusal may not switch the globals.
        EXPECT_EQ(Unit_Initialize::CurSystemName, fresh.system.systemName());
    }
}

TEST(NewSystem, ASystemIsItsFolderSystemFileRowAndEmptyMetadataStore)
{
    NewSystemScene scene;
    ui::MessageRecorder boxes;
    TForm_NewSystem dialog;
    NewSystemScene::submit(dialog, QStringLiteral("新系统"), QStringLiteral("newsys"));

    // Success is silent: the dialog reports it through Created, not through a message.
    EXPECT_TRUE(boxes.messages().isEmpty());
    ASSERT_TRUE(dialog.Created);
    const QString folder = scene.programPath(QStringLiteral("newsys"));
    // The folder is named after the folder field and the system file after the system name, so the
    // two names must not be mixed up.
    EXPECT_EQ(treeOf(folder), QStringList({QStringLiteral("Data.mdb"), QStringLiteral("新系统.dbs")}));

    // The system file: magic, version, three zero counts.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/新系统.dbs")).size(), 2 + 4 + 7 + 12);
    QString version;
    // Each list starts with an entry, so finding it empty afterwards proves that the reading
    // cleared it.
    QStringList tables{QStringLiteral("x")}, collects{QStringLiteral("x")}, reports{QStringLiteral("x")};
    ASSERT_TRUE(TIM().ReadSystemFile(folder + QStringLiteral("/新系统.dbs"), version, tables, collects, reports));
    EXPECT_EQ(version, QStringLiteral("1.0.3.0"));
    EXPECT_TRUE(tables.isEmpty() && collects.isEmpty() && reports.isEmpty());

    // DataConnStr already leads to the new store at this point, so opening it also tests the
    // connection string.
    const db::Connection store(Unit_Initialize::DataConnStr);
    const QStringList storeTables = store.tables();
    EXPECT_EQ(storeTables.size(), 16);
    // The name goes into the text of the query because a table name cannot be a bound parameter;
    // the brackets quote it.
    for (const QString &table : storeTables)
        EXPECT_EQ(store.query(QStringLiteral("select count(*) from [%1]").arg(table)).rows[0][0].toInt(), 0) << table.toStdString();

    // The row lies in the manager database, reached through SysConnStr, and not in the new
    // system's own store.
    const db::ResultSet rows = db::Connection(Unit_Initialize::SysConnStr)
                                   .query(QStringLiteral("select SystemNumber, SystemPath, PathName, SystemPosition "
                                                         "from [System] where SystemName = ?"),
                                          {QStringLiteral("新系统")});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].toInt(), Unit_Initialize::CurSystemNumber);
    // The row keeps the path relative to the program folder, "./newsys", while CurSystemPath below
    // holds the full path.
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("./newsys"));
    EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral("newsys"));
    // The position has no fixed value, so the test checks its range, 0 to 9999.
    const int position = rows.rows[0][3].toInt();
    EXPECT_TRUE(position >= 0 && position < 10000);

    EXPECT_EQ(Unit_Initialize::CurSystemName, QStringLiteral("新系统"));
    EXPECT_EQ(Unit_Initialize::CurSystemPath, folder);
    EXPECT_EQ(Unit_Initialize::CurPathName, QStringLiteral("newsys"));
    EXPECT_EQ(Unit_Initialize::DataConnStr,
              TIM().BuildJetConnectionString(folder, QStringLiteral("Data.mdb"),
                                             ProgramSettings::defaultDatabasePassword()));
    // The system that was open before must not leave its tables in the list.
    EXPECT_TRUE(Unit_Initialize::TableList.isEmpty());
}

TEST(NewSystem, AnExistingFolderIsReusedAndKeepsItsFiles)
{
    NewSystemScene scene;
    // notes.txt is neither a metadata store nor a system file, so this folder is accepted where
    // "stray" and "other" above are refused.
    makeFolderWith(scene.system.programFolder(), QStringLiteral("kept"), QStringLiteral("notes.txt"));
    TForm_NewSystem dialog;
    NewSystemScene::submit(dialog, QStringLiteral("Kept"), QStringLiteral("kept"));

    ASSERT_TRUE(dialog.Created);
    // The creation adds its two files beside notes.txt and removes nothing.
    EXPECT_EQ(treeOf(scene.programPath(QStringLiteral("kept"))),
              QStringList({QStringLiteral("Data.mdb"), QStringLiteral("Kept.dbs"), QStringLiteral("notes.txt")}));
}

struct FailingCase {
    const char *label;
    QString name;
    QString folderName;
    // The folder is there before, holding a file and the store's journal name.
    bool folderExists;
};

TEST(NewSystem, AFailurePartWayRemovesWhatTheAttemptMade)
{
    // The character 0x957f takes 3 bytes in UTF-8, so 100 of them make 300 bytes, above the 255
    // that common Linux file systems allow for a name. The folder is made first and the system
    // file fails after it.
    const std::vector<FailingCase> cases = {
        // The system file's name is too long for the file system: the new
        // folder goes again.
        {"system file cannot be written", QString(100, QChar(0x957f)), QStringLiteral("longname"), false},
        // The store cannot keep its journal: the row and the files go, the
        // folder that was there stays as it was.
        {"metadata store cannot be made", QStringLiteral("Journal"), QStringLiteral("journal"), true},
    };
    for (const FailingCase &failing : cases) {
        SCOPED_TRACE(failing.label);
        // A new scene for each case, so whatever one failure might leave behind cannot affect the
        // next.
        NewSystemScene fresh;
        const QString folder = fresh.programPath(failing.folderName);
        if (failing.folderExists) {
            // A folder stands where the journal file would have to go, so that file cannot be
            // created. mkpath makes the system's folder on the way.
            QDir().mkpath(folder + QStringLiteral("/Data.mdb-journal"));
            // A file that was there beforehand shows that the clean-up removes what the attempt
            // made and not the whole folder.
            makeFolderWith(fresh.system.programFolder(), failing.folderName, QStringLiteral("notes.txt"));
        }
        const QStringList filesBefore = treeOf(fresh.system.programFolder());
        const QStringList rowsBefore = systemRows();

        TForm_NewSystem dialog;
        try {
            fresh.submit(dialog, failing.name, failing.folderName);
            // Records the failure without leaving the test, so the checks below still tell what
            // the creation left behind.
            ADD_FAILURE() << "the creation did not fail";
        } catch (const db::Error &error) {
            // Compares the beginning only, because the rest of the message depends on the cause.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("建立新系统失败"))) << error.what();
        }
        EXPECT_FALSE(dialog.Created);
        // For "longname" this means no folder at all; for "journal" it means the folder with the
        // same two entries as before.
        EXPECT_EQ(treeOf(fresh.system.programFolder()), filesBefore);
        EXPECT_EQ(systemRows(), rowsBefore);
        EXPECT_EQ(Unit_Initialize::CurSystemName, fresh.system.systemName());
        // The connection must lead to the earlier system again, or later queries would go to a
        // store that no longer exists.
        EXPECT_EQ(Unit_Initialize::DataConnStr, fresh.system.connectionString());
    }
}

// The command around the dialog: the new system becomes the open one with
// the menus its user's rights give; a cancelled dialog leaves no log row.
TEST(NewSystem, TheCommandOpensTheNewSystemAndLogsOnlyWhenOneWasMade)
{
    NewSystemScene scene;
    Unit_Initialize::OperatorName = QStringLiteral("管理员");
    Unit_Initialize::OperatorRights = QStringLiteral("101");
    // Stands for a table left open in the earlier system; opening the new one has to clear both
    // the name and the number.
    Unit_Initialize::CurTableName = QStringLiteral("旧表");
    Unit_Initialize::CurTableNumber = 5;
    RecordingSystemWindow window;
    {
        // The block ends this script before the next one is set up, so the second command is
        // answered by fill alone.
        ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
        SystemCommands::CreateSystemClick(window);
    }
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(window.logRows.empty());

    // Fills in and submits the real dialog, then returns the result that the dialog set for
    // itself, so the command sees what a user's click would give it.
    ui::ModalScript fill([&](QDialog &shown) {
        NewSystemScene::submit(dynamic_cast<TForm_NewSystem &>(shown), QStringLiteral("账务"), QStringLiteral("books"));
        return shown.result();
    });
    SystemCommands::CreateSystemClick(window);

    EXPECT_EQ(fill.shown(), QStringList{QStringLiteral("Form_NewSystem")});
    // The order counts: the shown table is closed first, and the rights are loaded before the tree
    // is built and the menus are set. "101" is the value of OperatorRights from above.
    EXPECT_EQ(window.calls, QStringList({QStringLiteral("CloseShownTable"), QStringLiteral("caption 账务"),
                                         QStringLiteral("LoadUserRights"), QStringLiteral("BuildDirectoryTree"),
                                         QStringLiteral("rights 101")}));
    // One row after two commands, so the cancelled one left none. It carries the new system's
    // name, not that of the system open before.
    ASSERT_EQ(window.logRows.size(), 1u);
    EXPECT_EQ(window.logRows[0], std::pair(QStringLiteral("账务"), QStringLiteral("建立新系统")));
    // The connection for the tables must move to the new folder along with the one for the
    // metadata store.
    EXPECT_EQ(Unit_Initialize::DbfConnStr, TIM().BuildVfpConnectionString(scene.programPath(QStringLiteral("books"))));
    EXPECT_TRUE(Unit_Initialize::CurTableName.isEmpty());
    EXPECT_EQ(Unit_Initialize::CurTableNumber, 0);
    // The global pointer is empty again once the command is done, so nothing can reach the closed
    // dialog through it.
    EXPECT_EQ(Form_NewSystem, nullptr);
}

} // namespace
