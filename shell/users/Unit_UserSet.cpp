// The users dialog's form and buttons; see Unit_UserSet.h.
#include "shell/users/Unit_UserSet.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/FormLook.h"
#include "shell/system/Unit_InputBox.h"
#include "shell/users/Unit_OperatItem.h"
#include "shell/users/UserSetRefusals.h"
#include "store/ProgramSettings.h"
#include "store/Unit_Initialize.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <optional>

// Puts a list and buttons over the pending user state and turns button presses into edits of that
// state. FormActivate loads the state and fills the list from it. The handlers that act on a user
// take the selected row, ask RefusalOf through allowed(), collect input in a modal box where they
// need it, and then change the state. A list row number is used directly as an index into the
// state's lists, so the two must gain and lose rows in step. The pending edits are stored when
// Ok_ButtonClick calls Write.
TForm_UserSet *Form_UserSet = nullptr;

namespace {

const QString caption = QStringLiteral("提示信息");

// True when the button may act; otherwise its message was shown.
bool allowed(UserButton button, const UserSetState &state, int row)
{
    const UserSetRefusal refusal = RefusalOf(button, state, row);
    if (refusal.refused())
        ui::showMessage(refusal.text, caption, refusal.icon, ui::Button::Ok);
    return !refusal.refused();
}

// The text typed into the input box, none when it was cancelled.
std::optional<QString> askText(QWidget *owner, const QString &title, const QString &prompt, const QString &text,
                               bool hidden = false)
{
    TForm_InputBox box(owner);
    box.DigitsOnly = false;
    box.setWindowTitle(title);
    box.Title_Label->setText(prompt);
    box.InputBox_Edit->setText(text);
    if (hidden) {
        box.InputBox_Edit->setEchoMode(QLineEdit::Password);
        // 42 is the character code of “*”, which replaces the style's own password character.
        box.InputBox_Edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    // The global points at a box in this stack frame. The guard is declared after the box, so it
    // clears the pointer before the box is destroyed, after a cancel or an exception as well.
    Form_InputBox = &box;
    const auto forget = qScopeGuard([] { Form_InputBox = nullptr; });
    if (ui::execModal(box) != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty box gives an empty string, not nullopt, so callers can tell it from a
    // cancel.
    return box.InputBox_Edit->text();
}

} // namespace

// The menu bar is kept by reference for the rights editor, so it must outlive the dialog.
TForm_UserSet::TForm_UserSet(const QMenuBar &menuBar, QWidget *parent) : OpeningDialog(parent), menuBar(menuBar)
{
    setObjectName(QStringLiteral("Form_UserSet"));
    setWindowTitle(QStringLiteral("用户设置"));
    FormLook::setFormFont(*this, 13);
    FormLook::keepOnlyCloseBox(*this);
    setFixedSize(349, 408);

    UserList_Label = FormLook::boldLabel(QStringLiteral("用户列表"), this);
    User_ListBox = new QListWidget(this);
    User_ListBox->setObjectName(QStringLiteral("User_ListBox"));
    User_ListBox->setStyleSheet(QStringLiteral("QListWidget { background-color: #FFFBF0; }"));
    QFont listFont = User_ListBox->font();
    listFont.setPixelSize(15);
    User_ListBox->setFont(listFont);
    // The administrator's delivered password is in the README, never on screen.
    Password_Label = FormLook::boldLabel(QStringLiteral("新用户设置密码后才能登录。"), this);

    // The handlers share one signature, so a member pointer is enough to say which one a button
    // runs.
    const auto button = [this](const char *name, const QString &text, void (TForm_UserSet::*click)()) {
        auto *pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QLatin1String(name));
        connect(pushButton, &QPushButton::clicked, this, ui::guarded([this, click] { (this->*click)(); }));
        return pushButton;
    };
    Add_Button = button("Add_Button", QStringLiteral("增加用户"), &TForm_UserSet::Add_ButtonClick);
    Delete_Button = button("Delete_Button", QStringLiteral("删除用户"), &TForm_UserSet::Delete_ButtonClick);
    Oper_Button = button("Oper_Button", QStringLiteral("权限设置"), &TForm_UserSet::Oper_ButtonClick);
    Pass_Button = button("Pass_Button", QStringLiteral("密码设置"), &TForm_UserSet::Pass_ButtonClick);
    ReName_Button = button("ReName_Button", QStringLiteral("重命名"), &TForm_UserSet::ReName_ButtonClick);
    Ok_Button = button("Ok_Button", QStringLiteral("确定"), &TForm_UserSet::Ok_ButtonClick);
    Cancel_Button = new QPushButton(QStringLiteral("取消"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    // Cancelling needs no undo: the pending state is simply not written, and the next FormActivate
    // replaces it.
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *each : {Add_Button, Delete_Button, Oper_Button, Pass_Button, ReName_Button})
        buttons->addWidget(each);
    buttons->addStretch();
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    auto *form = new QGridLayout(this);
    form->addWidget(UserList_Label, 0, 0);
    form->addWidget(User_ListBox, 1, 0);
    form->addLayout(buttons, 1, 1);
    form->addWidget(Password_Label, 2, 0, 1, 2);
    FormLook::centreOnDesktop(*this);
}

void TForm_UserSet::FormActivate()
{
    User_ListBox->clear();
    const QStringList leftOut =
        Load(Unit_Initialize::SysConnStr, ProgramSettings(Unit_Initialize::AppPath).databasePassword());
    for (const Unit_DM::TUser &user : Users)
        User_ListBox->addItem(user.UserName);
    if (User_ListBox->count() > 0)
        User_ListBox->setCurrentRow(0);
    // The warnings come after the list is filled, so a system that fails to open does not keep the
    // users from being listed.
    for (const QString &system : leftOut)
        ui::showMessage(QStringLiteral("系统“%1”的数据库无法打开，这里不列出它，它的用户权限保持不变。").arg(system),
                        caption, ui::Icon::Warning, ui::Button::Ok);
}

int TForm_UserSet::selectedRow() const
{
    const QListWidgetItem *current = User_ListBox->currentItem();
    // An item can be current without being selected, for instance after clearSelection, and must
    // not count as a choice then.
    return current && current->isSelected() ? User_ListBox->row(current) : -1;
}

void TForm_UserSet::Add_ButtonClick()
{
    // -1 is acceptable here because RefusalOf does not look up the row's name for Add.
    if (!allowed(UserButton::Add, *this, -1))
        return;
    const auto name = askText(this, QStringLiteral("增加用户"), QStringLiteral("请输入用户名:"), QString());
    if (!name)
        return;
    // AddUser rejects a taken name too, but without a message, so the test is made here first. A
    // blank name is left to AddUser, which returns false and adds no row.
    if (rowOf(*name) >= 0) {
        ui::showMessage(QStringLiteral("用户名不能重复！"), caption, ui::Icon::Information, ui::Button::Ok);
        return;
    }
    if (AddUser(*name)) {
        // AddUser appends its row at the end, so the item has to go there too.
        User_ListBox->addItem(*name);
        User_ListBox->setCurrentRow(User_ListBox->count() - 1);
    }
}

void TForm_UserSet::Delete_ButtonClick()
{
    const int row = selectedRow();
    // The row test has to come first: RefusalOf reads the row's name with at(), which throws for
    // -1.
    if (row < 0 || !allowed(UserButton::Delete, *this, row))
        return;
    DeleteUser(row);
    // takeItem hands the item over to the caller, which has to delete it.
    delete User_ListBox->takeItem(row);
    // Removing an item can make a neighbour current. With nothing selected, a second press returns
    // early instead of deleting the next user.
    User_ListBox->setCurrentRow(-1);
    User_ListBox->clearSelection();
}

void TForm_UserSet::ReName_ButtonClick()
{
    const int row = selectedRow();
    if (row < 0 || !allowed(UserButton::Rename, *this, row))
        return;
    const auto name = askText(this, QStringLiteral("更改用户名"), QStringLiteral("请输入用户名:"), nameOf(row));
    // Accepting the old name unchanged does nothing: RenameUser finds it already borne by this row
    // and returns false.
    if (name && RenameUser(row, *name))
        User_ListBox->item(row)->setText(*name);
}

void TForm_UserSet::Pass_ButtonClick()
{
    const int row = selectedRow();
    if (row < 0 || !allowed(UserButton::Password, *this, row))
        return;
    const auto password =
        askText(this, QStringLiteral("更改用户密码"), QStringLiteral("请输入用户密码:"), QString(), true);
    if (password)
        SetPassword(row, *password);
}

void TForm_UserSet::Oper_ButtonClick()
{
    const int row = selectedRow();
    if (row < 0 || !allowed(UserButton::Rights, *this, row))
        return;
    TForm_OperatItem editor({UserTypes[row], UserRights[row], Users[size_t(row)]}, SystemNumbers, SystemConnStrs,
                            menuBar, this);
    Form_OperatItem = &editor;
    const auto forget = qScopeGuard([] { Form_OperatItem = nullptr; });
    ui::execModal(editor);
}

void TForm_UserSet::Ok_ButtonClick()
{
    // An error raised by Write skips accept(), which is what keeps the dialog open.
    Write(Unit_Initialize::SysConnStr);
    accept();
}
