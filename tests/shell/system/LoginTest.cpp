// The login loop of the main window and the two small dialogs it relies
// on: the login check and the input box's key filter.
#include "tests/shell/MainWindowFixture.h"

#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/system/Unit_Login.h"
#include "store/PasswordDigest.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString wrong = QStringLiteral("密码错误！");
const QString finalWarning = QStringLiteral("您已经失败3次，程序将终止");

QStringList texts(const QList<ui::Message> &messages)
{
    QStringList result;
    for (const ui::Message &message : messages)
        result << message.text;
    return result;
}

// The attempts are pairs of user name and password, played in order. The messages are the expected
// texts in the order shown, so their number is checked as well.
struct LoginCase {
    const char *name;
    QList<std::pair<QString, QString>> attempts; // a missing attempt cancels
    bool admitted;
    QStringList messages;
};

// GoogleTest finds this overload through the namespace of LoginCase and uses it to describe a
// failing case.
void PrintTo(const LoginCase &c, std::ostream *out) { *out << c.name << (c.admitted ? " -> admitted" : " -> refused"); }

class LoginLoopTest : public ::testing::TestWithParam<LoginCase> {};

} // namespace

TEST_P(LoginLoopTest, EndsAsTheUserAnswered)
{
    const LoginCase &c = GetParam();
    MainWindowFixture main({}, false);
    const QString admin = MainWindowFixture::administrator;
    EXPECT_EQ(main.logIn(c.attempts), c.admitted);
    EXPECT_EQ(texts(main.messages().messages()), c.messages);
    // Wrong passwords and the final notice are both warnings; the Error icon belongs to a login
    // that cannot run, as tested further down.
    for (const ui::Message &message : main.messages().messages())
        EXPECT_EQ(message.icon, ui::Icon::Warning);
    // A refused or cancelled login leaves no operator behind, not even the name that was tried.
    EXPECT_EQ(Unit_Initialize::OperatorName, c.admitted ? admin : QString());
}

// In ThreeWrong an empty password counts as the third failure. That failure shows the final
// warning in place of the usual text, and the fourth attempt, though right, is never admitted.
// UnknownName gets the same text as a wrong password, so the message does not tell which of the
// two was wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginLoopTest,
    ::testing::Values(
        LoginCase{"Right", {{QStringLiteral("管理员"), QStringLiteral("6402")}}, true, {}},
        LoginCase{"WrongThenRight",
                  {{QStringLiteral("管理员"), QStringLiteral("1")}, {QStringLiteral("管理员"), QStringLiteral("6402")}},
                  true,
                  {wrong}},
        LoginCase{"ThreeWrong",
                  {{QStringLiteral("管理员"), QStringLiteral("1")},
                   {QStringLiteral("管理员"), QStringLiteral("2")},
                   {QStringLiteral("管理员"), QString()},
                   {QStringLiteral("管理员"), QStringLiteral("6402")}},
                  false,
                  {wrong, wrong, finalWarning}},
        LoginCase{"WrongThenCancel", {{QStringLiteral("管理员"), QStringLiteral("1")}}, false, {wrong}},
        LoginCase{"UnknownName", {{QStringLiteral("张三"), QStringLiteral("6402")}}, false, {wrong}},
        LoginCase{"Cancel", {}, false, {}}),
    casenames::CaseName());

TEST(LoginLoop, NeverOpensTheMenusWhenTheLoginCannotRun)
{
    // An empty folder holds no manager database, so even the correct name and password cannot be
    // checked.
    QTemporaryDir emptyProgramFolder;
    MainWindowFixture main(emptyProgramFolder.path(), false);
    EXPECT_FALSE(main.logIn({{MainWindowFixture::administrator, MainWindowFixture::defaultPassword}}));
    // One error and no second try: the loop ends at once and does not count this as a wrong
    // password.
    ASSERT_EQ(main.messages().messages().size(), 1);
    EXPECT_EQ(main.messages().messages().first().icon, ui::Icon::Error);
}

TEST(LoginCheck, TakesTheRightsOfTheUserAndDigestsTheEmptyPasswordToo)
{
    MainWindowFixture main({}, false);
    // Stores the digest of an empty string, not an empty field, so the check has to digest what
    // was typed even when nothing was.
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("Insert Into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                "Values (?, ?, ?, ?)"),
                 {QStringLiteral("出纳"), QStringLiteral("1"), passwordDigest(QString()), QStringLiteral("0101")});
    TForm_Login login;
    ASSERT_EQ(login.UserName_ComboBox->count(), 2);
    EXPECT_EQ(login.UserName_ComboBox->currentText(), MainWindowFixture::administrator);

    // Filled before the user is changed, so that the clearing can be observed; the empty password
    // is then the right one for 出纳.
    login.Password_Edit->setText(QStringLiteral("secret"));
    login.UserName_ComboBox->setCurrentIndex(1);
    EXPECT_TRUE(login.Password_Edit->text().isEmpty()) << "changing the user clears the password";
    // Starts with old text to show that a successful check empties the message instead of leaving
    // it alone.
    QString message = QStringLiteral("stale");
    EXPECT_TRUE(login.CheckLogin(message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(Unit_Initialize::OperatorName, QStringLiteral("出纳"));
    EXPECT_EQ(Unit_Initialize::OperatorRights, QStringLiteral("0101"));

    login.UserName_ComboBox->setCurrentIndex(0);
    EXPECT_FALSE(login.CheckLogin(message)) << "the administrator's password is not empty";
    EXPECT_EQ(message, wrong);

    // A typed name that picks no entry is no name, even with a right password.
    login.UserName_ComboBox->setEditText(QStringLiteral("管理"));
    // Set after the name, since a change of user can clear this field.
    login.Password_Edit->setText(MainWindowFixture::defaultPassword);
    EXPECT_FALSE(login.CheckLogin(message));
}

TEST(LoginDialog, NeverShowsThePasswordItself)
{
    MainWindowFixture main({}, false);
    TForm_Login login;
    EXPECT_EQ(login.Password_Edit->echoMode(), QLineEdit::Password);
    // Looks through the labels too, so a hint giving the default password would also fail the
    // test.
    for (const QLabel *label : login.findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(MainWindowFixture::defaultPassword));
}

struct KeyCase {
    bool digitsOnly;
    const char *typed;
    const char *kept;
};

// Builds a text such as "digits 12a". The mode is part of it, so the same input can appear in both
// modes under different names.
static std::string keyKey(const KeyCase &c) { return std::string(c.digitsOnly ? "digits " : "text ") + c.typed; }

static void PrintTo(const KeyCase &c, std::ostream *out) { *out << keyKey(c) << " -> \"" << c.kept << '"'; }

class InputBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(InputBoxKeys, DropsRefusedCharacters)
{
    TForm_InputBox box;
    box.DigitsOnly = GetParam().digitsOnly;
    // The text is typed key by key, so the filter judges each character alone: "12a" in digits
    // mode leaves "12".
    QTest::keyClicks(box.InputBox_Edit, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(box.InputBox_Edit->text(), QString::fromUtf8(GetParam().kept));
}

// Text mode drops the listed punctuation but keeps the apostrophe, underscore and blank. Digits
// mode drops the blank as well, so "4 5-6" becomes "456".
INSTANTIATE_TEST_SUITE_P(Cases, InputBoxKeys,
                         ::testing::Values(KeyCase{true, "12a", "12"}, KeyCase{false, "a.b", "ab"},
                                           KeyCase{false, "()[]{}<>+-*/,.;:%#!~@\"", ""},
                                           KeyCase{false, "x'y_z 1", "x'y_z 1"}, KeyCase{true, "4 5-6", "456"}),
                         casenames::NumberedName{keyKey});

// Asks the filter directly, without key events. The suite name can be shared with the
// parameterized tests, which run as Cases/InputBoxKeys.
TEST(InputBoxKeys, LetsChineseCharactersThrough)
{
    TForm_InputBox box;
    EXPECT_TRUE(box.AcceptsCharacter(QChar(0x5de5))); // 工
    box.DigitsOnly = true;
    EXPECT_FALSE(box.AcceptsCharacter(QChar(0x5de5)));
    // Backspace arrives as a character too; if digits mode refused it, the user could not correct
    // a number.
    EXPECT_TRUE(box.AcceptsCharacter(QLatin1Char('\b')));
}
