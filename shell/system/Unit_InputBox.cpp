// The input dialog's form and key filter; see Unit_InputBox.h.
#include "shell/system/Unit_InputBox.h"

#include "shell/FormLook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for one line of text and screens the keys typed into it. The constructor installs the
// dialog as event filter on InputBox_Edit; eventFilter then puts each single printable character
// to AcceptsCharacter and swallows the key when the answer is no. DigitsOnly is read at every key,
// so the caller may set it at any time after construction.
TForm_InputBox *Form_InputBox = nullptr;

TForm_InputBox::TForm_InputBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_InputBox"));
    FormLook::setFormFont(*this, 13);
    FormLook::keepOnlyCloseBox(*this);
    setFixedSize(332, 139);

    Title_Label = new QLabel(this);
    Title_Label->setObjectName(QStringLiteral("Title_Label"));
    InputBox_Edit = new QLineEdit(this);
    InputBox_Edit->setObjectName(QStringLiteral("InputBox_Edit"));
    InputBox_Edit->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in the edit presses this button and so accepts the dialog.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *form = new QVBoxLayout(this);
    form->addWidget(Title_Label);
    form->addWidget(InputBox_Edit);
    form->addLayout(buttons);
    FormLook::centreOnDesktop(*this);
}

bool TForm_InputBox::AcceptsCharacter(QChar character) const
{
    static const QString refused = QStringLiteral("()[]{}<>+-*/,.;:%#!~@\"");
    // This test comes before DigitsOnly, so the listed characters are refused in both modes: with
    // DigitsOnly neither a minus sign nor a decimal point can be typed.
    if (refused.contains(character))
        return false;
    // The range is compared directly, so digits of other scripts do not pass. With DigitsOnly '7'
    // is kept and 'a' is not; without it both are.
    return !DigitsOnly || (character >= QLatin1Char('0') && character <= QLatin1Char('9')) ||
           character == QLatin1Char('\b');
}

bool TForm_InputBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == InputBox_Edit && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // Keys without a printable character (arrows, backspace, shortcuts)
        // are the edit's own business.
        if (typed.size() == 1 && typed.at(0).isPrint() && !AcceptsCharacter(typed.at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
