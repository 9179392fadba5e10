// The message-box service and its default handler, the only code of the
// program that touches QMessageBox.
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include <array>
#include <utility>

namespace ui {
namespace {

// The order in which a box's buttons are offered as its default.
constexpr std::array buttonOrder{Button::Ok,    Button::Yes,    Button::No,    Button::Abort,
                                 Button::Retry, Button::Ignore, Button::Cancel};

// Links the program's buttons with Qt's in one table that showQMessageBox() reads both ways: to
// offer the buttons of a message and to turn the pressed one back. A button without a pair would
// not be offered.
struct ButtonPair {
    Button button;
    QMessageBox::StandardButton standard;
};
constexpr std::array buttonPairs{
    ButtonPair{Button::Ok, QMessageBox::Ok},         ButtonPair{Button::Cancel, QMessageBox::Cancel},
    ButtonPair{Button::Yes, QMessageBox::Yes},       ButtonPair{Button::No, QMessageBox::No},
    ButtonPair{Button::Abort, QMessageBox::Abort},   ButtonPair{Button::Retry, QMessageBox::Retry},
    ButtonPair{Button::Ignore, QMessageBox::Ignore},
};

QMessageBox::Icon standardIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// NoButton is the result for a button without a pair, such as Button::None.
QMessageBox::StandardButton standardButton(Button button)
{
    for (const auto &pair : buttonPairs) {
        if (pair.button == button)
            return pair.standard;
    }
    return QMessageBox::NoButton;
}

Button showQMessageBox(const Message &message)
{
    QMessageBox::StandardButtons buttons;
    for (const auto &pair : buttonPairs) {
        if (message.buttons.testFlag(pair.button))
            buttons |= pair.standard;
    }
    QMessageBox box(standardIcon(message.icon), message.caption, message.text, buttons,
                    QApplication::activeWindow());
    // Must follow the construction with its buttons, since Qt looks the default up among those the
    // box already has.
    box.setDefaultButton(standardButton(message.defaultButton));
    const int pressed = box.exec();
    for (const auto &pair : buttonPairs) {
        if (pair.standard == pressed)
            return pair.button;
    }
    // Closed without a button (no escape button among them): the default.
    return message.defaultButton;
}

// Hands out a reference so that setMessageHandler() can replace the handler in place.
MessageHandler &installedHandler()
{
    static MessageHandler handler = showQMessageBox;
    return handler;
}

} // namespace

// A request counts only when it is offered: for Yes | No, asking for No gives No, but asking for
// Cancel falls to buttonOrder, where Yes comes before No.
Button defaultAnswer(Buttons buttons, Button requested)
{
    if (!buttons)
        return Button::Ok;
    if (requested != Button::None && buttons.testFlag(requested))
        return requested;
    for (const Button button : buttonOrder) {
        if (buttons.testFlag(button))
            return button;
    }
    return Button::Ok;
}

Button showMessage(const QString &text, const QString &caption, Icon icon, Buttons buttons,
                   Button defaultButton)
{
    // Done before the message is built, so a handler gets a set that is not empty and a default
    // chosen from it.
    if (!buttons)
        buttons = Button::Ok;
    const Message message{text, caption, icon, buttons, defaultAnswer(buttons, defaultButton)};
    return installedHandler()(message);
}

void showInformation(const QString &text)
{
    showMessage(text, QStringLiteral("提示信息"), Icon::Information, Button::Ok);
}

void showWarning(const QString &text)
{
    showMessage(text, QStringLiteral("警告信息"), Icon::Warning, Button::Ok);
}

// Any answer other than Yes gives false.
bool askToSave(const QString &text)
{
    return showMessage(text, QStringLiteral("存盘提示"), Icon::Question, Button::Yes | Button::No)
        == Button::Yes;
}

// runCommand() calls this from its catch blocks and is noexcept, so an exception thrown by the
// handler here would end the program.
void showError(const QString &text)
{
    showMessage(text, QCoreApplication::applicationName(), Icon::Error, Button::Ok);
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    // An empty handler is replaced before the exchange, so showMessage() can call the installed
    // one unchecked; the returned one lets a caller restore it.
    if (!handler)
        handler = showQMessageBox;
    return std::exchange(installedHandler(), std::move(handler));
}

} // namespace ui
