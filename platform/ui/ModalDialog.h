// The one way the program runs its own dialogs modally.
//
// execModal() goes through the installed handler. The default one runs the
// dialog's exec(); tests install a ModalScript instead, whose function plays
// the user's part (checks a box, picks an entry) and gives the result, so no
// dialog ever waits for a person there. Main thread only.
#pragma once

#include <QStringList>
#include <functional>

class QDialog;

namespace ui {

// QDialog::Accepted or QDialog::Rejected.
int execModal(QDialog &dialog);

// Replaces the handler and returns the previous one; an empty handler
// restores the default one.
using ModalHandler = std::function<int(QDialog &dialog)>;
ModalHandler setModalHandler(ModalHandler handler);

// While a script lives, every modal dialog is handed to its function and
// its object name is recorded. Scripts nest.
class ModalScript {
public:
    explicit ModalScript(ModalHandler play);
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    const QStringList &shown() const { return names; }

private:
    ModalHandler play;
    QStringList names;
    ModalHandler previous;
};

} // namespace ui
