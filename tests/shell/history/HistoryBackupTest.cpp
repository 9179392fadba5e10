// Backing up a system into its history: what a copy holds and leaves out,
// a copy built whole or not at all (a file that cannot be copied names
// itself and leaves the copies as they were), the overwrite of today's
// copy, and the dialog's refusals, question and messages.
#include "tests/shell/history/HistoryScene.h"
#include "tests/shell/history/RecordingHistoryWindow.h"
#include "tests/support/CaseNames.h"
#include "tests/support/FileSizeLimit.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/history/HistoryCopies.h"
#include "shell/history/Unit_DataBackupToHistory.h"

#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Two ways lead into a backup here. The plain tests run scene.backUp or HistoryBackup::BuildCopy
// on a scene of their own and compare file digests of the system folder with those of the copy.
// The BackupDialog tests click Ok_Button on a new dialog and read the outcome from the recorded
// messages, the recorded window calls and the accepted flag. The dialog takes its system from the
// globals of Unit_Initialize and the System table, so a test that alters these does so before the
// click.
const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
// A path with a hidden file or folder in it.
const QRegularExpression hidden(QStringLiteral("(^|/)\\."));

// 1 << 20 is 1,048,576 bytes. Files grown to twice that, 2,097,152 bytes, can still be read but
// not written again while the limit holds.
constexpr rlim_t limit = 1 << 20;

// ReadWrite keeps the existing content, and resize extends the file behind it. Call this before a
// FileSizeLimit is in force, since the growth itself passes the limit.
void growBeyondLimit(const QString &path)
{
    QFile file(path);
    // Throwing ends the test here; a file left small would be copied without trouble and the
    // failure under test would never arise.
    if (!file.open(QIODevice::ReadWrite) || !file.resize(2 * limit))
        throw std::runtime_error("cannot grow the file");
}

TEST(HistoryBackup, CopiesEveryFileOfTheSystemButHiddenOnesFoldersAndLinks)
{
    HistoryScene scene;
    const QString folder = scene.system.folder();
    HistoryScene::writeFile(QDir(folder).filePath(QStringLiteral("dept.CDX")), "index");
    HistoryScene::writeFile(QDir(folder).filePath(QStringLiteral(".职工.dbf.new")), "scratch");
    QDir(folder).mkdir(QStringLiteral("附件"));
    HistoryScene::writeFile(QDir(folder).filePath(QStringLiteral("附件/说明.txt")), "below");
    // An assertion, because without the link the test would say nothing about links.
    ASSERT_TRUE(QFile::link(scene.reportFile(), QDir(folder).filePath(QStringLiteral("link.rcf"))));

    scene.backUp(QStringLiteral("2024-01-01"));

    // The source folder is the yardstick. A digest line begins with the file name and a space, so
    // the prefix with its trailing space drops the link and no longer name.
    QStringList expected = fileDigests(folder);
    expected.removeIf([](const QString &line) { return line.startsWith(QLatin1String("link.rcf ")); });
    EXPECT_EQ(fileDigests(scene.copyFolder(QStringLiteral("2024-01-01"))), expected);
    // Equal lists could both lack the memo file; this makes sure the comparison covered it.
    EXPECT_EQ(expected.filter(QStringLiteral("职工.fpt")).size(), 1) << "the memo file belongs to the copy";
    const QStringList entries = HistoryScene::entriesBelow(scene.historyFolder());
    // The listing spans the whole history folder, so a scratch folder left beside the copy would
    // show up as well as a hidden file inside it.
    EXPECT_EQ(entries.filter(hidden), QStringList());
    EXPECT_EQ(entries.filter(QStringLiteral("附件")), QStringList());
    // A copy put together in a folder with owner-only rights, as QTemporaryDir makes them, would
    // differ here unless its rights were adjusted.
    EXPECT_EQ(QFileInfo(scene.copyFolder(QStringLiteral("2024-01-01"))).permissions(),
              QFileInfo(scene.historyFolder()).permissions());
}

// One failing file and the state of the history before the attempt; name also labels the test in
// the output.
struct UncopiableCase {
    const char *name;
    QString file;        // the file below the system folder that cannot be copied
    bool copyOfTheDay;   // a copy of that name exists already
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const UncopiableCase &c, std::ostream *out) { *out << c.name; }

class UncopiableFile : public ::testing::TestWithParam<UncopiableCase> {};

TEST_P(UncopiableFile, StopsTheBackupNamesItAndLeavesTheCopiesAsTheyWere)
{
    HistoryScene scene;
    const QString copy = QStringLiteral("2024-01-01");
    // Runs before the listing below, so whatever it creates counts as there before and not as a
    // leftover of the failed backup.
    HistoryBackup::MakeBackupFolder(scene.historyFolder(), copy);
    if (GetParam().copyOfTheDay)
        scene.backUp(copy);
    const QStringList before = HistoryScene::entriesBelow(scene.historyFolder());
    const QStringList copied = GetParam().copyOfTheDay ? fileDigests(scene.copyFolder(copy)) : QStringList();
    const QString big = QDir(scene.system.folder()).filePath(GetParam().file);
    // The file grows after the first copy was taken, so an existing copy holds the small file and
    // its digests can be told from a half-done overwrite.
    growBeyondLimit(big);

    QString message;
    {
        // The limit holds for this block alone; the checks and their output below run without it.
        const FileSizeLimit limited(limit);
        try {
            HistoryBackup::BuildCopy(scene.system.folder(), scene.historyFolder(), copy);
        } catch (const db::Error &error) {
            // If BuildCopy returns normally, message stays empty and the startsWith check below
            // fails.
            message = error.message();
        }
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("系统数据备份失败："))) << message.toStdString();
    EXPECT_TRUE(message.contains(big)) << message.toStdString();
    // This compares names; the digests below also catch an old copy whose files kept their names
    // but changed content.
    EXPECT_EQ(HistoryScene::entriesBelow(scene.historyFolder()), before) << "nothing half-made stays";
    if (GetParam().copyOfTheDay) {
        EXPECT_EQ(fileDigests(scene.copyFolder(copy)), copied);
    }
}

// The first case must leave no copy behind, the second must leave the old one unchanged. In the
// second the failing file is the memo that accompanies a table, not a file picked by itself.
INSTANTIATE_TEST_SUITE_P(
    Files, UncopiableFile,
    ::testing::Values(UncopiableCase{"a report of a first copy", QStringLiteral("月报.rcf"), false},
                      UncopiableCase{"the memo of a table over an existing copy", QStringLiteral("职工.fpt"), true}),
    casenames::CaseName());

TEST(HistoryBackup, AnOverwriteReplacesTheWholeCopy)
{
    HistoryScene scene;
    const QString copy = QStringLiteral("2024-01-01");
    scene.backUp(copy);
    // A backup that merely wrote over the old copy would leave this report in it, and the digests
    // below would differ.
    QFile::remove(scene.reportFile());
    scene.system.dbfConnection().execute(QStringLiteral("delete from `dept`"));

    scene.backUp(copy);

    EXPECT_EQ(fileDigests(scene.copyFolder(copy)), fileDigests(scene.system.folder()));
    EXPECT_EQ(HistoryScene::rows(scene.copyFolder(copy), HistoryScene::dept), QStringList());
    EXPECT_EQ(HistoryScene::entriesBelow(scene.historyFolder()).filter(hidden), QStringList());
}

// The dialog over a recording window.
class BackupDialog : public ::testing::Test {
protected:
    // Each click gets a new dialog that is never executed modally, so its result stays Rejected
    // unless the button's handler accepts it. The result is read before the dialog is destroyed.
    void click()
    {
        TForm_DataBackupHistory dialog(nullptr, window);
        dialog.Ok_Button->click();
        accepted = dialog.result() == QDialog::Accepted;
    }
    QStringList texts() const { return HistoryScene::texts(boxes); }

    // Declared first, so it is built before the window and the recorder and destroyed after them.
    HistoryScene scene;
    RecordingHistoryWindow window;
    ui::MessageRecorder boxes;
    bool accepted = false;
};

TEST_F(BackupDialog, WithoutAnOpenSystemNothingHappensAndTheDialogStays)
{
    // Zero stands for no open system; the dialog must then return before it creates a folder or
    // asks the window for anything.
    Unit_Initialize::CurSystemNumber = 0;
    click();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(window.calls, QStringList());
    EXPECT_FALSE(QFileInfo::exists(QDir(scene.system.programFolder()).filePath(QStringLiteral("History"))));
}

TEST_F(BackupDialog, MakesTheMissingHistoryFolderAndTodaysCopyAfterSavingTheShownTable)
{
    click();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("系统数据备份完毕！")});
    EXPECT_EQ(boxes.messages().front().caption, QStringLiteral("提示信息"));
    // The order matters: the shown table is saved first, and the tree's history node is refreshed
    // once the copy exists.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("save"), QStringLiteral("history node")}));
    EXPECT_EQ(HistoryCopies(scene.historyFolder()), QStringList{today});
    EXPECT_EQ(fileDigests(scene.copyFolder(today)), fileDigests(scene.system.folder()));
}

TEST_F(BackupDialog, ASaveThatCannotWriteStopsTheBackup)
{
    // Makes the recording window report a failed save. The dialog must stop without a message of
    // its own and without a copy.
    window.saves = false;
    click();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(HistoryCopies(scene.historyFolder()), QStringList());
}

TEST_F(BackupDialog, ASecondBackupOfTheDayReplacesTheCopyOnlyWhenTheUserAgrees)
{
    // Both answers start from the same state, because the copy is made at the top of the loop and
    // removed at its end.
    for (const ui::Button answer : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(answer == ui::Button::Yes ? "Yes" : "No");
        scene.backUp(today);
        // Makes the system differ from its copy; otherwise a kept copy and a replaced one would
        // have equal digests.
        HistoryScene::writeFile(scene.reportFile(), "changed since");
        const QStringList copied = fileDigests(scene.copyFolder(today));
        boxes.answer(answer);
        window.calls.clear();
        // The recorder keeps its messages over both rounds. No shows one box, so the Yes round
        // starts at 1 and looks at what follows.
        const qsizetype shownBefore = boxes.messages().size();
        click();

        const QList<ui::Message> shown = boxes.messages().mid(shownBefore);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.front().text, QStringLiteral("“工资”系统已经备份到历史库中，确实要覆盖该系统吗？"));
        EXPECT_EQ(shown.front().caption, QStringLiteral("警告信息"));
        EXPECT_EQ(shown.front().buttons, ui::Button::Yes | ui::Button::No);
        EXPECT_EQ(shown.size(), answer == ui::Button::Yes ? 2 : 1) << "completion only after a copy";
        // Even after No the node is refreshed and the dialog closes as accepted; just the copying
        // is skipped.
        EXPECT_EQ(window.calls.last(), QStringLiteral("history node"));
        EXPECT_TRUE(accepted);
        EXPECT_EQ(fileDigests(scene.copyFolder(today)),
                  answer == ui::Button::Yes ? fileDigests(scene.system.folder()) : copied);
        QDir(scene.copyFolder(today)).removeRecursively();
    }
}

TEST_F(BackupDialog, AHistoryNameThatIsNoPlainFolderNameIsRefused)
{
    // The name is read from the System table. Joined to the history folder, this one would lead
    // out of it, so the refusal has to come before the folder is made and before the save.
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("update [System] set [PathName] = ?"), {QStringLiteral("../工资")});
    click();
    EXPECT_FALSE(accepted);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().front().contains(QStringLiteral("“../工资”"))) << texts().front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(scene.system.programFolder()).filePath(QStringLiteral("History"))));
    EXPECT_EQ(window.calls, QStringList());
}

} // namespace
