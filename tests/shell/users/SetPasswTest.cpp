// The password dialog: its refusals, the digest it stores for the
// operator, the keys that move through it and its "#" echo; and the
// command of the system menu that runs it and always logs.
#include "shell/users/Unit_SetPassW.h"

#include "tests/shell/MainWindowFixture.h"
#include "tests/support/CaseNames.h"

#include "platform/db/Connection.h"
#include "platform/ui/ModalDialog.h"
#include "store/PasswordDigest.h"
#include "store/Unit_Initialize.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Queries the store afresh on each call, so it reports what was written and not what the dialog
// holds in memory. A name without a row gives an empty string, which the caller cannot tell from a
// row whose column is empty.
QString storedDigest(const QString &userName)
{
    const db::ResultSet rows =
        db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select User_Pass from SysUser where User_Name = ?"), {userName});
    return rows.rows.empty() ? QString() : rows.rows.front().at(0).toString();
}

// Joins the three columns of a row with "|" so that a failing comparison is readable. The query
// has no order by clause, so a test that expects several rows may not depend on their order; the
// one below expects identical rows.
QStringList passwordLogRows()
{
    QStringList rows;
    for (const auto &row : db::Connection(Unit_Initialize::SysConnStr)
                               .query(QStringLiteral("select Operator, SystemName, OperatModule from SysLog "
                                                     "where OperatModule = ?"),
                                      {QStringLiteral("用户修改密码")})
                               .rows)
        rows << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    return rows;
}

// Owns a dialog that is shown and active, which the focus checks need: QApplication::focusWidget()
// gives nothing while the application has no active window. The tests declare it after
// MainWindowFixture, so the dialog is destroyed before the fixture.
class PasswordDialog {
public:
    PasswordDialog() : dialog(std::make_unique<TForm_SetPassw>())
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // The ASSERT macros contain a return with a value and cannot be used in a constructor. An
        // exception ends the test as a failure instead.
        if (!QTest::qWaitForWindowActive(dialog.get()))
            throw std::runtime_error("the dialog never became active");
    }
    // setText sends no key events, so filling the boxes does not move the focus as typing Enter
    // would.
    void fill(const QString &old, const QString &fresh, const QString &affirm)
    {
        dialog->Old_Edit->setText(old);
        dialog->New_Edit->setText(fresh);
        dialog->Affirm_Edit->setText(affirm);
    }
    std::unique_ptr<TForm_SetPassw> dialog;
};

// One attempt at changing the password. The text in stored is hashed and compared with the store
// in both outcomes, so a refused case names the old password there.
struct VerifyCase {
    const char *name;
    const char *old, *fresh, *affirm;
    const char *message; // empty: accepted
    const char *focus;   // where the refusal puts the focus
    const char *stored;  // the password whose digest is stored afterwards
};

void PrintTo(const VerifyCase &c, std::ostream *out) { *out << c.name; }

class SetPasswVerify : public ::testing::TestWithParam<VerifyCase> {};

} // namespace

TEST_P(SetPasswVerify, StoresTheNewDigestOnlyWhenBothChecksPass)
{
    const VerifyCase &c = GetParam();
    MainWindowFixture main;
    // Counts what the recorder already holds, so that mid(before) below leaves just the messages
    // of this click.
    const qsizetype before = main.messages().messages().size();
    PasswordDialog play;
    play.fill(QString::fromUtf8(c.old), QString::fromUtf8(c.fresh), QString::fromUtf8(c.affirm));
    play.dialog->Ok_ButtonClick();

    const QList<ui::Message> shown = main.messages().messages().mid(before);
    // The first character decides: an empty literal starts with its terminator, which is zero, and
    // so takes the accepting branch.
    if (*c.message) {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(shown[0].icon, ui::Icon::Information);
        // Asks the dialog for its own focus child, so the check looks at where the refusal put the
        // cursor within this dialog.
        EXPECT_EQ(play.dialog->focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_TRUE(play.dialog->isVisible());
    } else {
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(play.dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(storedDigest(MainWindowFixture::administrator), passwordDigest(QString::fromUtf8(c.stored)));
    // This holds after a successful change too: the global keeps the digest that was read for the
    // check and is not replaced by the new one.
    EXPECT_EQ(Unit_SetPassW::StoredDigest, passwordDigest(MainWindowFixture::defaultPassword));
    EXPECT_EQ(Unit_Initialize::OperatorName, MainWindowFixture::administrator);
}

// With both the old password and the confirmation wrong there is one message, about the old
// password, so that check comes first. "abC" against "abc" shows that the confirmation is
// case-sensitive. An empty new password is accepted, and the digest of the empty string is then
// stored.
INSTANTIATE_TEST_SUITE_P(Cases, SetPasswVerify,
                         ::testing::Values(VerifyCase{"wrong old password", "6403", "新1", "新1", "原密码不正确！",
                                                      "Old_Edit", "6402"},
                                           VerifyCase{"wrong old password and confirmation", "", "a", "b",
                                                      "原密码不正确！", "Old_Edit", "6402"},
                                           VerifyCase{"confirmation differs", "6402", "abc", "abC",
                                                      "确认新密码不正确！", "Affirm_Edit", "6402"},
                                           VerifyCase{"new password", "6402", "新密码1", "新密码1", "", "", "新密码1"},
                                           VerifyCase{"empty new password", "6402", "", "", "", "", ""}),
                         casenames::CaseName{});

// The missing row leaves StoredDigest empty, and the old password typed here is empty as well. The
// attempt must still be refused: an empty box may not count as a match for an absent digest.
TEST(SetPassw, AnOperatorWithoutARowIsRefusedWhateverHeTypes)
{
    MainWindowFixture main;
    Unit_Initialize::OperatorName = QStringLiteral("改名了");
    PasswordDialog play;
    play.fill({}, QStringLiteral("x"), QStringLiteral("x"));
    play.dialog->Ok_ButtonClick();
    ASSERT_FALSE(main.messages().messages().isEmpty());
    EXPECT_EQ(main.messages().messages().last().text, QStringLiteral("原密码不正确！"));
    EXPECT_TRUE(Unit_SetPassW::StoredDigest.isEmpty());
    EXPECT_EQ(storedDigest(MainWindowFixture::administrator), passwordDigest(MainWindowFixture::defaultPassword));
    // Nothing was inserted under the unknown name either; the line before shows that the
    // administrator's row kept its digest.
    EXPECT_TRUE(storedDigest(QStringLiteral("改名了")).isEmpty());
}

TEST(SetPassw, AStoreThatCannotBeReadAtOkIsShownAndTheDialogStaysOpen)
{
    MainWindowFixture main;
    PasswordDialog play;
    play.fill(MainWindowFixture::defaultPassword, QStringLiteral("x"), QStringLiteral("x"));
    const QString store = QDir(main.programFolder()).filePath(QStringLiteral("System/System.mdb"));
    // The store is moved away after the dialog has opened, so the error arises at the click and
    // not while the dialog is being built.
    ASSERT_TRUE(QFile::rename(store, store + QStringLiteral(".away")));
    // Pressing the real button takes the path through its signal, unlike the tests that call
    // Ok_ButtonClick directly.
    play.dialog->Ok_Button->click();
    ASSERT_EQ(main.messages().messages().size(), 1);
    EXPECT_EQ(main.messages().messages().front().icon, ui::Icon::Error);
    EXPECT_TRUE(play.dialog->isVisible());
}

TEST(SetPassw, EnterMovesFromOldToNewToAffirmToOkAndEchoesHashes)
{
    MainWindowFixture main;
    PasswordDialog play;
    TForm_SetPassw &dialog = *play.dialog;
    dialog.Old_Edit->setFocus();
    // Four typed characters must show as four "#" marks, while the text itself stays "6402" for
    // the check at the end.
    QTest::keyClicks(dialog.Old_Edit, QStringLiteral("6402"));
    EXPECT_EQ(dialog.Old_Edit->displayText(), QStringLiteral("####"));
    QTest::keyClick(dialog.Old_Edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.New_Edit);
    QTest::keyClicks(dialog.New_Edit, QStringLiteral("xy"));
    // Key_Enter is the key of the numeric pad and Key_Return the main one. Both are used on the
    // way, so a handler that knows one of them fails here.
    QTest::keyClick(dialog.New_Edit, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Affirm_Edit);
    QTest::keyClicks(dialog.Affirm_Edit, QStringLiteral("xy"));
    QTest::keyClick(dialog.Affirm_Edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Ok_Button);
    // The third key moves the focus to the button without pressing it, so the store still has the
    // old digest at this point.
    EXPECT_EQ(storedDigest(MainWindowFixture::administrator), passwordDigest(MainWindowFixture::defaultPassword));
    EXPECT_TRUE(dialog.isVisible()); // none of the three keys pressed 确定

    // Now that the button has the focus, Return does press it, and the digest of "xy" replaces the
    // old one.
    QTest::keyClick(dialog.Ok_Button, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedDigest(MainWindowFixture::administrator), passwordDigest(QStringLiteral("xy")));
}

TEST(SetPassw, TheMenuCommandLogsWhateverTheResult)
{
    MainWindowFixture main;
    // Builds a handler that plays the dialog with the given old password. The inner lambda copies
    // the pointer, which stays valid because the callers pass string literals.
    const auto answer = [](const char *old) {
        return [old](QDialog &shown) {
            auto &dialog = dynamic_cast<TForm_SetPassw &>(shown);
            dialog.Old_Edit->setText(QString::fromUtf8(old));
            dialog.New_Edit->setText(QStringLiteral("新"));
            dialog.Affirm_Edit->setText(QStringLiteral("新"));
            dialog.Ok_ButtonClick();
            // While the dialog runs, the global pointer must refer to this very instance; the end
            // of the test checks that it is null again.
            EXPECT_EQ(Form_SetPassw, &dialog);
            // Anything but Accepted is passed on as Rejected, so the command sees a refused
            // attempt as a dialog that was closed without success.
            return dialog.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    };
    {
        // The block ends this script before the next one is set up, so the second command is
        // answered with the right password.
        ui::ModalScript wrong(answer("错"));
        main.window().User_SetPassword->trigger();
        EXPECT_EQ(wrong.shown(), QStringList{QStringLiteral("Form_SetPassw")});
    }
    EXPECT_EQ(storedDigest(MainWindowFixture::administrator), passwordDigest(MainWindowFixture::defaultPassword));
    {
        ui::ModalScript right(answer("6402"));
        main.window().User_SetPassword->trigger();
    }
    EXPECT_EQ(storedDigest(MainWindowFixture::administrator), passwordDigest(QStringLiteral("新")));
    EXPECT_EQ(Form_SetPassw, nullptr);
    // Two runs give two equal rows, the refused one included. The system name between the marks is
    // a single space in both.
    EXPECT_EQ(passwordLogRows(), QStringList({"管理员| |用户修改密码", "管理员| |用户修改密码"}));
}
