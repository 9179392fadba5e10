// The password dialog's form and its two steps; see Unit_SetPassW.h.
#include "shell/users/Unit_SetPassW.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "store/PasswordDigest.h"
#include "store/Unit_Initialize.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_SetPassw *Form_SetPassw = nullptr;

namespace Unit_SetPassW {

// Carries the digest from Ok_ButtonClick, which reads it, to VerifyPasswords, which compares with
// it. It keeps its value after the dialog closes, until the next press of 确定 overwrites it.
QString StoredDigest;

} // namespace Unit_SetPassW

namespace {

QLineEdit *passwordEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    // The echo character as the login's password box shows it: "#".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
    return edit;
}

// Shows the reason and then puts the focus on the edit to correct. The texts are left as typed,
// and closing the dialog or not stays with the caller.
void refuse(const QString &text, QLineEdit &focus)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
    focus.setFocus();
}

} // namespace

TForm_SetPassw::TForm_SetPassw(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_SetPassw"));
    setWindowTitle(QStringLiteral("密码设置"));
    FormLook::setFormFont(*this, 13);
    FormLook::keepOnlyCloseBox(*this);
    setFixedSize(366, 167);

    Old_Edit = passwordEdit("Old_Edit", this);
    New_Edit = passwordEdit("New_Edit", this);
    Affirm_Edit = passwordEdit("Affirm_Edit", this);
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("取消"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    // Only these three edits are watched, and eventFilter relies on that: whatever is neither
    // Old_Edit nor New_Edit is treated as Affirm_Edit. A further widget with this filter would
    // need its own branch there.
    for (QLineEdit *edit : {Old_Edit, New_Edit, Affirm_Edit})
        edit->installEventFilter(this);
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("旧密码："), this), 0, 0);
    fields->addWidget(Old_Edit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("新密码："), this), 1, 0);
    fields->addWidget(New_Edit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("确认新密码："), this), 2, 0);
    fields->addWidget(Affirm_Edit, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    auto *form = new QVBoxLayout(this);
    form->addLayout(fields);
    form->addLayout(buttons);
    FormLook::centreOnDesktop(*this);
}

bool TForm_SetPassw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The cast is valid only because the test above has let nothing but KeyPress events through.
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // tested.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Taken here, so that Enter never reaches the dialog's default button
    // before the user got to it.
    if (watched == Old_Edit)
        New_Edit->setFocus();
    else if (watched == New_Edit)
        Affirm_Edit->setFocus();
    else
        Ok_Button->setFocus();
    // Returning true ends the handling of the key, so the edit itself does not see it either. From
    // Affirm_Edit the focus only moves to 确定; it takes another key press or a click to submit.
    return true;
}

// Compares with StoredDigest, so Ok_ButtonClick must fill that first; called alone, this would use
// the value of an earlier press. The old password is tested first, so when both checks would fail
// only the first message appears.
bool TForm_SetPassw::VerifyPasswords()
{
    if (passwordDigest(Old_Edit->text()) != Unit_SetPassW::StoredDigest) {
        refuse(QStringLiteral("原密码不正确！"), *Old_Edit);
        return false;
    }
    // The two new texts are compared as typed, exactly and with case; the digest is made only when
    // the password is stored.
    if (New_Edit->text() != Affirm_Edit->text()) {
        refuse(QStringLiteral("确认新密码不正确！"), *Affirm_Edit);
        return false;
    }
    return true;
}

// The digest is read at each press rather than when the dialog opens, so a password changed
// elsewhere in the meantime is taken into account.
void TForm_SetPassw::Ok_ButtonClick()
{
    const db::Connection store(Unit_Initialize::SysConnStr);
    const db::ResultSet stored = store.query(QStringLiteral("select User_Pass from SysUser where User_Name = ?"),
                                             {Unit_Initialize::OperatorName});
    // Without a row the digest is reset to a null string, so that one left from an earlier press
    // cannot be matched.
    Unit_SetPassW::StoredDigest = stored.rows.empty() ? QString() : stored.rows.front().at(0).toString();
    if (!VerifyPasswords())
        return;
    // Reached only when both checks have passed. accept() follows the update, so the dialog does
    // not close as accepted if storing ends in an exception.
    store.execute(QStringLiteral("update SysUser set User_Pass = ? where User_Name = ?"),
                  {passwordDigest(New_Edit->text()), Unit_Initialize::OperatorName});
    accept();
}
