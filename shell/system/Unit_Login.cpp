// The login dialog's form and its check; see Unit_Login.h.
#include "shell/system/Unit_Login.h"

#include "shell/FormLook.h"
#include "store/PasswordDigest.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

// Lets the user choose a name and type a password, then checks the pair against the SysUser table.
// The constructor fills the list from that table, and the buttons merely close the dialog; the
// caller runs CheckLogin afterwards, while the dialog object and its entries still exist. Both
// steps share the query ADOLogin, which each of them closes when it has finished reading. A
// successful check writes the operator's name and rights into the working state.
TForm_Login *Form_Login = nullptr;

TForm_Login::TForm_Login(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Login"));
    setWindowTitle(QStringLiteral("用户登录"));
    FormLook::setFormFont(*this, 13);
    FormLook::keepOnlyCloseBox(*this);
    setFixedSize(344, 193);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(48, 48));

    UserName_ComboBox = new QComboBox(this);
    UserName_ComboBox->setObjectName(QStringLiteral("UserName_ComboBox"));
    UserName_ComboBox->setEditable(true);
    // Enter in the editable box would otherwise add the typed name to the list, and CheckLogin
    // would then take it for an entry.
    UserName_ComboBox->setInsertPolicy(QComboBox::NoInsert);
    UserName_ComboBox->setStyleSheet(QStringLiteral("color: blue;"));

    Password_Edit = new QLineEdit(this);
    Password_Edit->setObjectName(QStringLiteral("Password_Edit"));
    Password_Edit->setEchoMode(QLineEdit::Password);
    // The style property takes a character code; 35 shows each typed character as #.
    Password_Edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
    // Tab does not stop at this box. The setFocus calls below still reach it, since the policy
    // governs only focus given by keyboard or mouse.
    Password_Edit->setFocusPolicy(Qt::ClickFocus);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // A password typed for one user is not kept when another is picked.
    connect(UserName_ComboBox, &QComboBox::currentIndexChanged, Password_Edit, &QLineEdit::clear);

    auto *fields = new QGridLayout;
    fields->addWidget(FormLook::boldLabel(QStringLiteral("用户名："), this), 0, 0);
    fields->addWidget(UserName_ComboBox, 0, 1);
    fields->addWidget(FormLook::boldLabel(QStringLiteral("密码："), this), 1, 0);
    fields->addWidget(Password_Edit, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *form = new QGridLayout(this);
    form->addWidget(picture, 0, 0, Qt::AlignTop);
    form->addLayout(fields, 0, 1);
    form->addLayout(buttons, 1, 0, 1, 2);

    ADOLogin.setConnectionString(Unit_Initialize::SysConnStr);
    ADOLogin.setSQL(QStringLiteral("Select * from SysUser"));
    ADOLogin.open();
    for (ADOLogin.first(); !ADOLogin.eof(); ADOLogin.next())
        UserName_ComboBox->addItem(ADOLogin.fieldByName(QStringLiteral("User_Name")).asString());
    ADOLogin.close();
    // With no users the index is -1, which CheckLogin treats as no name.
    UserName_ComboBox->setCurrentIndex(UserName_ComboBox->count() > 0 ? 0 : -1);
    FormLook::centreOnDesktop(*this);
}

// The focus is set at each showing, so a dialog shown again after a failed check is ready for the
// password at once; the name is already selected.
void TForm_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Password_Edit->setFocus();
}

bool TForm_Login::CheckLogin(QString &message)
{
    const int index = UserName_ComboBox->currentIndex();
    // The text must still equal the selected entry. If "Anna" is selected and the text is cut to
    // "Ann" while the index stays, the name becomes an empty string rather than either of the two.
    const QString userName = index >= 0 && UserName_ComboBox->currentText() == UserName_ComboBox->itemText(index)
                                 ? UserName_ComboBox->itemText(index)
                                 : QString();
    ADOLogin.close();
    ADOLogin.setConnectionString(Unit_Initialize::SysConnStr);
    ADOLogin.setSQL(QStringLiteral("Select * from SysUser Where User_Name = ? and User_Pass = ?"));
    // The values are bound by position, so the name must come first and the digest second, as in
    // the SQL above.
    ADOLogin.parameters() = {userName, passwordDigest(Password_Edit->text())};
    ADOLogin.open();
    const bool found = !ADOLogin.isEmpty();
    if (found) {
        message.clear();
        // The name is taken from the row found, not from the box. A failed check does not come
        // here and leaves the previous operator and rights in place.
        Unit_Initialize::OperatorName = ADOLogin.fieldByName(QStringLiteral("User_Name")).asString();
        Unit_Initialize::OperatorRights = ADOLogin.fieldByName(QStringLiteral("OperatItem")).asString();
    } else {
        message = QStringLiteral("密码错误！");
        Password_Edit->setFocus();
    }
    ADOLogin.close();
    return found;
}
