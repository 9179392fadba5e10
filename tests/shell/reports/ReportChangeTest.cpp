// Renaming and deleting a report from its menu item: the rights (a report
// without its row is the administrator's alone), the input box and the
// confirmation, and file, row, rights strings, system file, menus and log
// kept in step.
#include "tests/shell/reports/ReportScene.h"

#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_InputBox.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Answers the input box with the text, or cancels it when there is none.
ui::ModalHandler typing(const QString &text)
{
    // The text is captured by value, since the handler runs long after the argument of typing()
    // may be gone. A dialog other than the input box makes the reference cast throw.
    return [text](QDialog &dialog) {
        auto &box = dynamic_cast<TForm_InputBox &>(dialog);
        box.InputBox_Edit->setText(text);
        return int(text.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    };
}

} // namespace

// Tries a name that is taken, then a free one, on the same report. The second attempt only finds
// 月报 in the menu if the first changed nothing.
TEST(ReportRename, RenamesFileRowListAndMenusOrRefuses)
{
    ReportScene scene;
    scene.addReport(QStringLiteral("月报"), 5);
    scene.addReport(QStringLiteral("年报"), 6);
    TForm_Tablinum &window = scene.window();
    {
        // Each script lives in its own block, so the first is gone before the next one is
        // installed.
        ui::ModalScript box(typing(QStringLiteral("年报")));
        ASSERT_TRUE(scene.click(window.Report_Rename, QStringLiteral("月报")));
    }
    EXPECT_EQ(scene.messageTexts(), QStringList{QStringLiteral("该报表名已经存在，请检查！")});
    {
        ui::ModalScript box(typing(QStringLiteral("工资月报")));
        ASSERT_TRUE(scene.click(window.Report_Rename, QStringLiteral("月报")));
    }
    EXPECT_FALSE(QFile::exists(scene.reportFile(QStringLiteral("月报"))));
    EXPECT_TRUE(QFile::exists(scene.reportFile(QStringLiteral("工资月报"))));
    ASSERT_TRUE(scene.row(QStringLiteral("工资月报")));
    // The row keeps position 5 under its new name. Rights go by position, so a rename must not
    // move it.
    EXPECT_EQ(scene.row(QStringLiteral("工资月报"))->position, 5);
    // The new name stands where the old one stood, before 年报 at position 6, both here and in the
    // menu.
    EXPECT_EQ(scene.systemFileReports(), QStringList({"工资月报", "年报"}));
    EXPECT_EQ(scene.listed(window.Report_Print), QStringList({"工资月报", "年报"}));
    EXPECT_EQ(TableScene::logged(QStringLiteral("报表重命名")), 0);
}

TEST(ReportRename, IsRefusedToAClerkWithoutTheRightOrWithoutTheRow)
{
    ReportScene scene;
    scene.addReport(QStringLiteral("月报"), 5);
    scene.addReport(QStringLiteral("孤儿"), 6);
    // Removes only the database row; the menu item must stay, as it is clicked below.
    scene.system.connection().execute(QStringLiteral("delete from ReportName where ReportName = ?"),
                                      {QStringLiteral("孤儿")});
    // The right covers position 6 alone. 月报 at 5 is refused for lack of it, and 孤儿, though added
    // at 6, is refused because its row is gone.
    scene.becomeClerk({6});
    TForm_Tablinum &window = scene.window();
    ui::ModalScript box(typing(QStringLiteral("新名")));
    ASSERT_TRUE(scene.click(window.Report_Rename, QStringLiteral("月报")));
    ASSERT_TRUE(scene.click(window.Report_Rename, QStringLiteral("孤儿")));
    EXPECT_EQ(scene.messageTexts(), QStringList(2, QStringLiteral("您无权重命名此报表！")));
    // The input box never opened, so the right is tested before a name is asked for.
    EXPECT_TRUE(box.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(scene.reportFile(QStringLiteral("月报"))));
}

// Goes through three attempts on one report: without the right, with the right but answered No,
// and answered Yes. Only the last may touch file, row, rights, menu or log.
TEST(ReportDelete, IsRefusedToAClerkAndDoneForTheAdministratorWithItsRightsCleared)
{
    ReportScene scene;
    scene.addReport(QStringLiteral("月报"), 5);
    scene.addReport(QStringLiteral("年报"), 6);
    // A stored rights string has one character per position, counted from 1: "0000110" grants 5
    // and 6.
    scene.system.insert(QStringLiteral("Operat"),
                        {QStringLiteral("User_id"), QStringLiteral("SystemNumber"), QStringLiteral("OperatReport")},
                        {qint64(77), qint64(SystemFixture::systemNumber), QStringLiteral("0000110")});
    TForm_Tablinum &window = scene.window();
    scene.becomeClerk({6});
    ASSERT_TRUE(scene.click(window.Report_Delete, QStringLiteral("月报")));
    EXPECT_EQ(scene.messageTexts(), QStringList{QStringLiteral("您无权删除此报表！")});

    // The right to position 5 is enough to get as far as the confirmation.
    scene.becomeClerk({5});
    scene.messages().answer(ui::Button::No);
    ASSERT_TRUE(scene.click(window.Report_Delete, QStringLiteral("月报")));
    EXPECT_TRUE(QFile::exists(scene.reportFile(QStringLiteral("月报"))));
    EXPECT_EQ(TableScene::logged(QStringLiteral("删除报表")), 0);

    scene.messages().answer(ui::Button::Yes);
    ASSERT_TRUE(scene.click(window.Report_Delete, QStringLiteral("月报")));
    // mid(1) skips the earlier refusal. What follows is one question for each of the two attempts,
    // then the success message.
    EXPECT_EQ(scene.messageTexts().mid(1),
              QStringList({"“月报”报表删除后将无法恢复，确实要删除该表吗？", "“月报”报表删除后将无法恢复，确实要删除该表吗？",
                           "报表删除成功！"}));
    EXPECT_FALSE(QFile::exists(scene.reportFile(QStringLiteral("月报"))));
    EXPECT_FALSE(scene.row(QStringLiteral("月报")));
    // Only the fifth character is cleared, "0000110" to "0000010". The string is not shortened, so
    // the right to 年报 stays at 6.
    EXPECT_EQ(scene.system.connection().query(QStringLiteral("select OperatReport from Operat where User_id = 77"))
                  .rows.at(0).at(0).toString(),
              QStringLiteral("0000010"));
    EXPECT_EQ(scene.systemFileReports(), QStringList{QStringLiteral("年报")});
    EXPECT_EQ(scene.listed(window.Report_Delete), QStringList{QStringLiteral("年报")});
    EXPECT_EQ(TableScene::logged(QStringLiteral("删除报表")), 1);
}

TEST(ReportDelete, AFileThatCannotGoIsReportedInsteadOfSuccess)
{
    ReportScene scene;
    scene.addReport(QStringLiteral("月报"), 5);
    // A folder in the file's place cannot be removed as a file.
    QFile::remove(scene.reportFile(QStringLiteral("月报")));
    // mkdir fails if the name is still taken, so this also proves that the report's file was
    // removed.
    ASSERT_TRUE(QDir(scene.systemFolder()).mkdir(QStringLiteral("月报.rcf")));
    scene.messages().answer(ui::Button::Yes);
    ASSERT_TRUE(scene.click(scene.window().Report_Delete, QStringLiteral("月报")));
    // Entry 0 is the confirmation, so the failure comes second; value() yields an empty string if
    // it is absent.
    EXPECT_EQ(scene.messageTexts().value(1), QStringLiteral("报表文件“月报.rcf”无法删除，请检查！"));
    // The row is deleted even though the file could not be.
    EXPECT_FALSE(scene.row(QStringLiteral("月报")));
}
