// The users dialog through its methods and buttons, every box answered by
// the recorder and every input box and editor played by a script: the
// list it opens with, the refusals as the user meets them, the three input
// boxes, the rights editor on the selected row, and 确定 and 取消; then the
// command 用户管理 from a window and from the main window's item and button.
#include "tests/shell/system/RecordingSystemWindow.h"
#include "tests/shell/users/UsersScene.h"

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/users/Unit_OperatItem.h"
#include "shell/users/Unit_UserSet.h"
#include "TnGrid/TnTreeView.h"
#include "store/PasswordDigest.h"
#include "store/RightsStrings.h"
#include "store/Unit_Initialize.h"

#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Unit_Initialize::OperatorName;

const QString caption = QStringLiteral("提示信息");
const QString administrator = MainWindowFixture::administrator;

// Reads the texts from the list widget and not from the Users of the dialog, so the tests compare
// what is on the screen.
QStringList listed(const TForm_UserSet &dialog)
{
    QStringList rows;
    for (int row = 0; row < dialog.User_ListBox->count(); ++row)
        rows << dialog.User_ListBox->item(row)->text();
    return rows;
}

// Answers every input box with the text, or cancels it; records what the
// box showed.
struct InputBoxPlay {
    // The constructor takes an optional, so a plain text converts to an answer and an empty
    // optional means cancel.
    explicit InputBoxPlay(std::optional<QString> answer) : answer(std::move(answer)) {}

    // Read anew whenever a box is played, so a test may change or reset it between two boxes under
    // the same script.
    std::optional<QString> answer;
    // These hold what the latest box showed; a second box overwrites them.
    QString title, prompt, text;
    bool hidden = false;

    ui::ModalHandler play()
    {
        // The handler keeps a pointer to this object, so the object must outlive the script that
        // uses it. The tests declare the play before the ModalScript for that reason.
        return [this](QDialog &dialog) {
            // A reference cast throws when some other dialog turns up, so the wrong kind of box
            // fails the test at once.
            auto &box = dynamic_cast<TForm_InputBox &>(dialog);
            title = box.windowTitle();
            prompt = box.Title_Label->text();
            text = box.InputBox_Edit->text();
            // Password mode alone would show the mark of the current style. The style sheet has to
            // name character 42, the asterisk, as well.
            hidden = box.InputBox_Edit->echoMode() == QLineEdit::Password &&
                     box.InputBox_Edit->styleSheet().contains(QStringLiteral("lineedit-password-character: 42"));
            EXPECT_EQ(Form_InputBox, &box);
            EXPECT_FALSE(box.DigitsOnly);
            // A cancel leaves the edit as it was and returns Rejected without pressing a button of
            // the box.
            if (!answer)
                return int(QDialog::Rejected);
            box.InputBox_Edit->setText(*answer);
            return int(QDialog::Accepted);
        };
    }
};

// Members are built in the order written and destroyed in reverse, so the scene exists before the
// dialog and outlasts it, and the menu bar is ready when the dialog takes its reference. Changing
// the order would break that.
class UserSetDialog : public ::testing::Test {
protected:
    // The users are read here and not in the constructor: the dialog already exists when a test
    // adds users to the scene, so addUser has to come before open().
    void open() { dialog.FormActivate(); }

    UsersScene scene;
    QMenuBar menuBar;
    TForm_UserSet dialog{menuBar};
};

TEST_F(UserSetDialog, OpensWithEveryUserAndTheFirstSelected)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户设置"));
    EXPECT_EQ(listed(dialog), QStringList({administrator, QStringLiteral("张三")}));
    EXPECT_EQ(dialog.selectedRow(), 0);
    EXPECT_EQ(dialog.Password_Label->text(), QStringLiteral("新用户设置密码后才能登录。"));
}

TEST_F(UserSetDialog, WarnsOnceForEachSystemItLeavesOut)
{
    // With its data file moved away the system 人事 cannot be used. One warning names it, and only
    // system 7 is left in SystemNumbers.
    QFile::rename(scene.programPath(QStringLiteral("renshi/Data.mdb")), scene.programPath(QStringLiteral("away")));
    ui::MessageRecorder boxes;
    open();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().front().text.contains(QStringLiteral("“人事”")));
    EXPECT_EQ(boxes.messages().front().caption, caption);
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Warning);
    EXPECT_EQ(dialog.SystemNumbers, QStringList({QStringLiteral("7")}));
}

// An ordinary operator 张三 with 李四 selected: each button shows its
// message and opens nothing.
struct ButtonCase {
    // The click is a pointer to a member function, so one test body can run the five handlers in
    // turn.
    const char *name;
    void (TForm_UserSet::*click)();
    const char *text;
};

void PrintTo(const ButtonCase &button, std::ostream *out) { *out << button.name; }

// UserSetDialog is a plain fixture, so the parameter comes in through WithParamInterface; deriving
// from TestWithParam too would bring in the Test base twice.
class UserSetDialogButtons : public UserSetDialog, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(UserSetDialogButtons, RefuseAnOrdinaryOperatorWithTheirMessage)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addUser(QStringLiteral("李四"), QStringLiteral("1"));
    OperatorName = QStringLiteral("张三");
    open();
    // Row 0 is the administrator and row 1 is 张三, so this selects 李四. With a row selected, the
    // refusal must come from the operator's standing and not from a missing selection.
    dialog.User_ListBox->setCurrentRow(2);
    ui::MessageRecorder boxes;
    // Would accept a dialog if one opened, so a wrong handler cannot leave the test waiting in a
    // modal loop. The empty shown() below proves that none did.
    ui::ModalScript nothing([](QDialog &) { return int(QDialog::Accepted); });

    (dialog.*GetParam().click)();
    ASSERT_EQ(boxes.messages().size(), 1);
    // The message begins with the operator's own name, 张三, and not with the name in the selected
    // row.
    EXPECT_EQ(boxes.messages().front().text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(boxes.messages().front().caption, caption);
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Information);
    EXPECT_TRUE(nothing.shown().isEmpty());
    EXPECT_EQ(listed(dialog), QStringList({administrator, QStringLiteral("张三"), QStringLiteral("李四")}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserSetDialogButtons,
    ::testing::Values(ButtonCase{"add", &TForm_UserSet::Add_ButtonClick, "“张三”该用户不是管理员，不能增加用户！"},
                      ButtonCase{"delete", &TForm_UserSet::Delete_ButtonClick, "“张三”该用户不是管理员，不能删除用户！"},
                      ButtonCase{"rename", &TForm_UserSet::ReName_ButtonClick,
                                 "“张三”该用户不是管理员，不能更改用户名！"},
                      ButtonCase{"password", &TForm_UserSet::Pass_ButtonClick,
                                 "“张三”该用户不是管理员，不能设置其他用户的密码！"},
                      ButtonCase{"rights", &TForm_UserSet::Oper_ButtonClick, "“张三”用户不是管理员，不能设置权限！"}),
    casenames::CaseName());

// Deleting a row clears the selection, which is the easiest way to reach the state without one.
// The operator is still the administrator here, so no refusal for lack of standing can hide the
// result.
TEST_F(UserSetDialog, ButtonsOfTheSelectedRowDoNothingWithoutOne)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    open();
    dialog.User_ListBox->setCurrentRow(1);
    dialog.Delete_ButtonClick(); // leaves no row selected
    ASSERT_EQ(dialog.selectedRow(), -1);
    ui::MessageRecorder boxes;
    ui::ModalScript nothing([](QDialog &) { return int(QDialog::Accepted); });
    // Add_ButtonClick is left out because adding a user needs no selected row.
    for (auto click : {&TForm_UserSet::Delete_ButtonClick, &TForm_UserSet::ReName_ButtonClick,
                       &TForm_UserSet::Pass_ButtonClick, &TForm_UserSet::Oper_ButtonClick})
        (dialog.*click)();
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_TRUE(nothing.shown().isEmpty());
    EXPECT_EQ(listed(dialog), QStringList({administrator}));
}

// The box must open empty, and afterwards the new name is in the list, is the selected row and is
// noted in AddedUsers.
TEST_F(UserSetDialog, AddsTheNameTypedAndSelectsIt)
{
    open();
    InputBoxPlay input{QStringLiteral("张三")};
    ui::ModalScript script(input.play());
    dialog.Add_ButtonClick();
    EXPECT_EQ(input.title, QStringLiteral("增加用户"));
    EXPECT_EQ(input.prompt, QStringLiteral("请输入用户名:"));
    EXPECT_EQ(input.text, QString());
    EXPECT_EQ(listed(dialog), QStringList({administrator, QStringLiteral("张三")}));
    EXPECT_EQ(dialog.selectedRow(), 1);
    EXPECT_EQ(dialog.AddedUsers, QStringList({QStringLiteral("张三")}));
    EXPECT_EQ(Form_InputBox, nullptr);
}

TEST_F(UserSetDialog, RefusesANameTheListHoldsAndIgnoresACancel)
{
    open();
    ui::MessageRecorder boxes;
    // The administrator's name is already in the list, so accepting the box with it must give the
    // message about duplicates.
    InputBoxPlay input{administrator};
    {
        // The block takes this script away before another one is set up for the cancelled box.
        ui::ModalScript script(input.play());
        dialog.Add_ButtonClick();
    }
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().text, QStringLiteral("用户名不能重复！"));
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Information);
    // The same play now cancels. The count of messages stays at one afterwards, so a cancel passes
    // without a word.
    input.answer.reset();
    ui::ModalScript script(input.play());
    dialog.Add_ButtonClick();
    EXPECT_EQ(listed(dialog), QStringList({administrator}));
    EXPECT_EQ(boxes.messages().size(), 1);
}

TEST_F(UserSetDialog, RenamesTheSelectedRowButNotToABlankName)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    open();
    dialog.User_ListBox->setCurrentRow(1);
    // Three spaces are not an empty string, so this also checks that a name made of blanks counts
    // as blank.
    InputBoxPlay input{QStringLiteral("   ")};
    ui::ModalScript script(input.play());
    dialog.ReName_ButtonClick();
    EXPECT_EQ(input.title, QStringLiteral("更改用户名"));
    EXPECT_EQ(input.prompt, QStringLiteral("请输入用户名:"));
    // Unlike the box for a new user, this one opens with the present name filled in.
    EXPECT_EQ(input.text, QStringLiteral("张三"));
    EXPECT_EQ(listed(dialog), QStringList({administrator, QStringLiteral("张三")}));
    EXPECT_TRUE(dialog.NameChanges.empty());

    // The script is still in force and its handler reads the answer through the play, so the
    // second box is given 张四.
    input.answer = QStringLiteral("张四");
    dialog.ReName_ButtonClick();
    EXPECT_EQ(listed(dialog), QStringList({administrator, QStringLiteral("张四")}));
    EXPECT_EQ(dialog.Users.at(1).UserName, QStringLiteral("张四"));
}

TEST_F(UserSetDialog, TakesAPasswordEchoedAsStarsAsItsDigest)
{
    open();
    InputBoxPlay input{QStringLiteral("abc")};
    ui::ModalScript script(input.play());
    dialog.Pass_ButtonClick();
    EXPECT_EQ(input.title, QStringLiteral("更改用户密码"));
    EXPECT_EQ(input.prompt, QStringLiteral("请输入用户密码:"));
    EXPECT_EQ(input.text, QString());
    EXPECT_TRUE(input.hidden);
    // The dialog keeps the digest and not the typed text, in the row of the administrator, which
    // is selected on opening.
    EXPECT_EQ(dialog.UserPasswords.at(0), passwordDigest(QStringLiteral("abc")));
}

TEST_F(UserSetDialog, OpensTheRightsEditorOnTheSelectedRow)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    scene.addUser(QStringLiteral("李四"), QStringLiteral("1"));
    open();
    dialog.User_ListBox->setCurrentRow(2);
    ui::ModalScript script([](QDialog &shown) {
        auto &editor = dynamic_cast<TForm_OperatItem &>(shown);
        EXPECT_EQ(Form_OperatItem, &editor);
        editor.FormActivate();
        // setChecked does not emit clicked(), so the handler of the box is called by hand on the
        // next line, as a click of the user would do.
        editor.SystemUser_CheckBox->setChecked(true);
        editor.SystemUser_CheckBoxClick();
        editor.BitBtn1Click();
        return editor.result();
    });
    dialog.Oper_ButtonClick();
    EXPECT_EQ(script.shown(), QStringList({QStringLiteral("Form_OperatItem")}));
    // Only the type at index 2 turned from "1" to "0", the value the administrator's row also has.
    // The next two lines check the same for the systems: 李四 gained the right and 张三 did not.
    EXPECT_EQ(dialog.UserTypes, QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_TRUE(dialog.Users.at(2).Systems.at(1).HasRight);
    EXPECT_FALSE(dialog.Users.at(1).Systems.at(1).HasRight);
    EXPECT_EQ(Form_OperatItem, nullptr);
}

TEST_F(UserSetDialog, AStoreErrorAtTheEditorsOkIsShownAndLeavesTheRowAsItWas)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    open();
    dialog.User_ListBox->setCurrentRow(1);
    ui::MessageRecorder boxes;
    ui::ModalScript script([&](QDialog &shown) {
        auto &editor = dynamic_cast<TForm_OperatItem &>(shown);
        editor.FormActivate();
        // Checks a menu node first, so that there is a change which the failed OK must not carry
        // over into UserRights.
        editor.Menu_TreeView->SetChecked(editor.Menu_TreeView->topLevelItem(0), true);
        const QString store = scene.programPath(QStringLiteral("renshi/Data.mdb"));
        // Renamed after the editor has loaded its data, so the error falls at its OK button and
        // not while it opens.
        EXPECT_TRUE(QFile::rename(store, store + QStringLiteral(".away")));
        editor.BitBtn1->click();
        return editor.result();
    });
    dialog.Oper_ButtonClick();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Error);
    // The row still has its 255 zeros although a menu node was checked in the editor.
    EXPECT_EQ(dialog.UserRights.at(1), RightsStrings::NoMenuRights());
}

TEST_F(UserSetDialog, OkWritesAndClosesAndAfterAnErrorStaysOpenForAnotherTry)
{
    open();
    dialog.AddUser(QString(256, u'长')); // longer than User_Name holds
    // AddUser changes the data of the dialog but not the list widget, so the row is added by hand
    // to keep the two in step.
    dialog.User_ListBox->addItem(dialog.Users.back().UserName);
    const QStringList before = scene.users();
    ui::MessageRecorder boxes;
    dialog.Ok_Button->click();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().icon, ui::Icon::Error);
    // Rejected is also the initial result of a QDialog, so this says that OK did not accept the
    // dialog. The comparison below shows that the failed attempt left the stored users unchanged.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(scene.users(), before);

    // The pending user at index 1 gets a name that fits, and the same dialog can then be
    // confirmed. This shows that the added user was not lost in the failed attempt.
    dialog.RenameUser(1, QStringLiteral("张三"));
    dialog.Ok_Button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(scene.users().size(), 2);
    // The new user is stored with type 1, an empty password and no menu rights.
    EXPECT_EQ(scene.users().back(), QStringLiteral("张三|1||255x0"));
}

TEST_F(UserSetDialog, CancelWritesNothing)
{
    scene.addUser(QStringLiteral("张三"), QStringLiteral("1"));
    open();
    const QStringList before = scene.users();
    // One addition, one deletion and one new password are pending when the dialog is cancelled.
    // The unchanged rows prove that they lived in the dialog alone.
    dialog.AddUser(QStringLiteral("新人"));
    dialog.DeleteUser(1);
    dialog.SetPassword(0, QStringLiteral("x"));
    dialog.Cancel_Button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(scene.users(), before);
}

// ---- The command ----

// Plays the users dialog: opens it and presses one of its buttons.
ui::ModalHandler pressing(QPushButton *TForm_UserSet::*button)
{
    // The button is a pointer to a data member, so the handler can be made before a dialog exists
    // and is applied to the one that is shown.
    return [button](QDialog &shown) {
        auto &users = dynamic_cast<TForm_UserSet &>(shown);
        EXPECT_EQ(Form_UserSet, &users);
        users.FormActivate();
        (users.*button)->click();
        return users.result();
    };
}

TEST(UserSetCommand, LogsUserManagementWhateverTheDialogEndsWith)
{
    UsersScene scene;
    RecordingSystemWindow window;
    // Runs the command once with OK and once with cancel. The script belongs to the loop body, so
    // each round has its own list of shown dialogs.
    for (QPushButton *TForm_UserSet::*button : {&TForm_UserSet::Ok_Button, &TForm_UserSet::Cancel_Button}) {
        ui::ModalScript script(pressing(button));
        SystemCommands::User_SetupClick(window);
        EXPECT_EQ(script.shown(), QStringList({QStringLiteral("Form_UserSet")}));
    }
    const std::pair<QString, QString> row{QStringLiteral("工资"), QStringLiteral("用户管理")};
    // Two equal rows, one for each way of closing, show that the log does not depend on the
    // result.
    EXPECT_EQ(window.logRows, (std::vector<std::pair<QString, QString>>{row, row}));
    EXPECT_EQ(Form_UserSet, nullptr);
}

TEST(UserSetCommand, RunsFromTheMainWindowsItemAndToolButton)
{
    MainWindowFixture main;
    // A single script covers both ways in, so its list must hold the dialog twice at the end.
    ui::ModalScript script(pressing(&TForm_UserSet::Cancel_Button));
    main.window().User_Setup->trigger();
    // click() does nothing on a disabled button, so this assertion names the cause before the
    // count below could fail.
    ASSERT_TRUE(main.window().User_ToolButton->isEnabled());
    main.window().User_ToolButton->click();
    EXPECT_EQ(script.shown(), QStringList({QStringLiteral("Form_UserSet"), QStringLiteral("Form_UserSet")}));
}

} // namespace
