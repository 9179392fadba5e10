// The test seam of the message-box service: while a recorder lives, every box
// is recorded instead of shown and answered from the recorder's script.
//
// Answers are taken from the script in order; once it is used up each box is
// answered with its default button (defaultAnswer in MessageBox.h), so a test
// never hangs on a box it did not foresee. The previous handler is restored
// when the recorder dies, so recorders nest.
#pragma once

#include "platform/ui/MessageBox.h"

#include <QList>
#include <QQueue>
#include <initializer_list>

namespace ui {

class MessageRecorder {
public:
    explicit MessageRecorder(std::initializer_list<Button> script = {});
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    // Appends an answer to the script.
    void answer(Button button);

    // The boxes shown so far, oldest first, as the handler received them.
    const QList<Message> &messages() const { return recorded; }

private:
    Button record(const Message &message);

    QQueue<Button> script;
    QList<Message> recorded;
    MessageHandler previous;
};

} // namespace ui
