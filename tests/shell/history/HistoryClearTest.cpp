// Clearing history copies: the two lists and their buttons, the refusal
// and the question, copies deleted newest row first with their nodes, the
// grid let go of a copy before its folder goes, and a folder that cannot be
// wholly removed keeping its row and its node.
#include "tests/shell/history/HistoryScene.h"
#include "tests/shell/history/RecordingHistoryWindow.h"

#include "platform/ui/MessageRecorder.h"
#include "shell/history/HistoryCopies.h"
#include "shell/history/Unit_HistoryClear.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The fixture makes two copies and a folder that does not count as one, then fills the dialog by
// calling FormActivate. Tests move rows from BackDate_ListBox to Delete_ListBox, queue an answer
// where a question will come, and click Button3 to delete. The outcome is read from the disk, the
// two lists, the recorded messages and the window calls, whose order shows when a node or the grid
// was dealt with.
const QString first = QStringLiteral("2024-01-01");
const QString second = QStringLiteral("2024-01-02");

// Tells, when the grid lets go, whether the shown copy's folder is still there.
class WatchingWindow : public RecordingHistoryWindow {
public:
    QString watchedFolder;
    // The base class records the call first, and the suffix is then added to that entry. A release
    // after the folder is gone would read plain "release" and fail the comparison.
    void ReleaseShownTable() override
    {
        RecordingHistoryWindow::ReleaseShownTable();
        calls.last() += QFileInfo::exists(watchedFolder) ? QStringLiteral(" (folder there)") : QString();
    }
};

class ClearDialog : public ::testing::Test {
protected:
    // The copies must exist before FormActivate, which reads them into the list. The dialog is
    // never shown, so the activation is called by hand.
    ClearDialog()
    {
        scene.backUp(first);
        scene.backUp(second);
        QDir().mkpath(scene.copyFolder(QStringLiteral("2024-01-03"))); // no Data.mdb: no copy
        dialog.FormActivate();
    }

    QStringList texts() const { return HistoryScene::texts(boxes); }
    void chooseAll() { dialog.Button1->click(); }

    HistoryScene scene;
    WatchingWindow window;
    ui::MessageRecorder boxes;
    // Declared last because it takes a reference to window, which has to be built before it and
    // outlive it.
    TForm_HistoryClear dialog{nullptr, window};
};

TEST_F(ClearDialog, ShowsTheSystemAndItsCopies)
{
    EXPECT_EQ(dialog.SystemName_Label->text(), QStringLiteral("工资"));
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.BackDate_ListBox), (QStringList{first, second}));
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.Delete_ListBox), QStringList());
}

TEST_F(ClearDialog, TheButtonsMoveTheSelectedRowOrAllRows)
{
    dialog.Button5->click(); // nothing selected
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.Delete_ListBox), QStringList());
    dialog.BackDate_ListBox->setCurrentRow(1);
    dialog.Button5->click();
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.Delete_ListBox), QStringList{second});
    dialog.Button1->click();
    // The row moved first stays on top, as moved rows go to the end: second came alone, then first
    // followed with the rest.
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.Delete_ListBox), (QStringList{second, first}));
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.BackDate_ListBox), QStringList());
    dialog.Delete_ListBox->setCurrentRow(0);
    dialog.Button6->click();
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.BackDate_ListBox), QStringList{second});
    dialog.Button2->click();
    // Rows moved back are appended too and not sorted by date, so second now stands before first.
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.BackDate_ListBox), (QStringList{second, first}));
}

TEST_F(ClearDialog, RefusesWhenNoCopyIsChosen)
{
    dialog.Button3->click();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().text, QStringLiteral("没有选择欲删除文件的日期！"));
    EXPECT_EQ(boxes.messages().front().caption, QStringLiteral("警告信息"));
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Error);
}

TEST_F(ClearDialog, NoKeepsEveryCopy)
{
    chooseAll();
    boxes.answer(ui::Button::No);
    dialog.Button3->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("系统备份目录删除后将无法恢复，确实要删除该目录吗？")});
    EXPECT_EQ(boxes.messages().front().buttons, ui::Button::Yes | ui::Button::No);
    // After No the disk is unchanged and the window was asked for nothing, neither a release nor a
    // node's removal.
    EXPECT_EQ(HistoryCopies(scene.historyFolder()), (QStringList{first, second}));
    EXPECT_EQ(window.calls, QStringList());
}

// The delete list holds first and second in that order and is worked from the bottom, so removing
// a row does not shift those still to come.
TEST_F(ClearDialog, YesDeletesTheChosenCopiesLastRowFirstWithTheirNodes)
{
    chooseAll();
    boxes.answer(ui::Button::Yes);
    dialog.Button3->click();
    EXPECT_EQ(texts().last(), QStringLiteral("系统备份目录已经成功删除！"));
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("remove node ") + second, QStringLiteral("remove node ") + first}));
    EXPECT_FALSE(QFileInfo::exists(scene.copyFolder(first)));
    EXPECT_FALSE(QFileInfo::exists(scene.copyFolder(second)));
    EXPECT_TRUE(QFileInfo::exists(scene.copyFolder(QStringLiteral("2024-01-03")))) << "not chosen";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ClearDialog, TheGridLetsGoOfTheShownCopyBeforeItsFolderGoes)
{
    // Tells the window that its grid shows the first copy. The second copy is deleted before it
    // and needs no release.
    window.shownCopy = first;
    window.watchedFolder = scene.copyFolder(first);
    chooseAll();
    boxes.answer(ui::Button::Yes);
    dialog.Button3->click();
    // The release comes directly before the removal of the copy it concerns, while the folder
    // still exists, and its node goes last.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("remove node ") + second, QStringLiteral("release (folder there)"),
                                         QStringLiteral("remove node ") + first}));
}

// One failing folder must not stop the others: second goes completely, while first keeps its row
// for another try. The bytes are written through open because they are not valid UTF-8 and a
// QString could not carry them; unlink takes the file away again at the end.
TEST_F(ClearDialog, AFolderThatCannotBeWhollyRemovedKeepsItsRowAndNodeAndIsNamed)
{
    // A name in another encoding (GBK bytes), as a copy from elsewhere may
    // bring: the folder's listing cannot name the file, so it stays.
    const QByteArray stranger = QFile::encodeName(scene.copyFolder(first)) + "/\xb9\xa4\xd7\xca.txt";
    ::close(::open(stranger.constData(), O_CREAT | O_WRONLY, 0644));
    chooseAll();
    boxes.answer(ui::Button::Yes);
    dialog.Button3->click();

    EXPECT_EQ(texts().last(), QStringLiteral("下列备份目录未能完全删除：\n") + scene.copyFolder(first));
    // The closing message is either the success or the list of leftovers, never both.
    EXPECT_EQ(texts().filter(QStringLiteral("成功")), QStringList());
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("remove node ") + second});
    EXPECT_EQ(HistoryScene::rowsOf(*dialog.Delete_ListBox), QStringList{first});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ::unlink(stranger.constData());
}

} // namespace
