// The one way the program shows a message box: text, caption, icon and
// buttons in, the pressed button out.
//
// Every box goes through the installed handler. The default handler shows a
// modal QMessageBox over the active window; tests install a recorder
// (MessageRecorder.h) instead, so no box ever waits for a person there.
// Main thread only.
#pragma once

#include <QFlags>
#include <QString>
#include <functional>

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };

enum class Button {
    None = 0x00, // no preference (as a default button) or no answer
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)

struct Message {
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons;
    Button defaultButton = Button::None;
};

// Shows the box and returns the button pressed. An empty button set means Ok.
// defaultButton None (or a button the box does not have) means the box's
// first button, see defaultAnswer.
Button showMessage(const QString &text, const QString &caption, Icon icon,
                   Buttons buttons, Button defaultButton = Button::None);

// The button a box treats as its default: the requested one when the box has
// it, otherwise its first button in the order Ok, Yes, No, Abort, Retry,
// Ignore, Cancel (Ok for an empty set).
Button defaultAnswer(Buttons buttons, Button requested);

// The program's conventional boxes.
void showInformation(const QString &text); // "提示信息", Ok
void showWarning(const QString &text);     // "警告信息", Ok
bool askToSave(const QString &text);       // "存盘提示", Yes/No; true for Yes
// An error box titled with the application's name, as for an error that ends
// a command.
void showError(const QString &text);

// Replaces the handler and returns the previous one; an empty handler
// restores the default one. The handler receives buttons that are never
// empty and a default button that is one of them.
using MessageHandler = std::function<Button(const Message &)>;
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::Buttons)
