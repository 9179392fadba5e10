// The recording handler; see MessageRecorder.h.
#include "platform/ui/MessageRecorder.h"

namespace ui {

MessageRecorder::MessageRecorder(std::initializer_list<Button> answers)
    : previous(setMessageHandler([this](const Message &message) { return record(message); }))
{
    for (Button answer : answers)
        script.enqueue(answer);
}

MessageRecorder::~MessageRecorder() { setMessageHandler(std::move(previous)); }

void MessageRecorder::answer(Button button) { script.enqueue(button); }

Button MessageRecorder::record(const Message &message)
{
    recorded.append(message);
    return script.isEmpty() ? message.defaultButton : script.dequeue();
}

} // namespace ui
