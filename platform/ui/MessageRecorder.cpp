// The recording handler; see MessageRecorder.h.
#include "platform/ui/MessageRecorder.h"

#include "platform/ui/LoadedLibrary.h"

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
    // A box may come from a library that is unloaded before the test reads
    // what it said.
    Message kept = message;
    kept.text = ownedCopy(message.text);
    kept.caption = ownedCopy(message.caption);
    recorded.append(kept);
    return script.isEmpty() ? message.defaultButton : script.dequeue();
}

} // namespace ui
