// Runs the program's command handlers so that no exception reaches Qt's event
// loop: an error that ends a command is shown in an error box with its text
// (showError), and db::Abort, which a command throws after it has told the
// user why it stops, ends the command quietly.
//
// Connect signals to guarded(handler) rather than to the handler itself:
//   connect(button, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
#pragma once

#include <functional>
#include <utility>

namespace ui {

void runCommand(const std::function<void()> &command) noexcept;

// Wraps a handler so that each call runs through runCommand. The wrapper
// accepts exactly the arguments the handler accepts, so Qt passes it only the
// signal arguments the handler takes.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...arguments)
               -> decltype(void(handler(std::forward<decltype(arguments)>(arguments)...))) {
        runCommand([&] { handler(std::forward<decltype(arguments)>(arguments)...); });
    };
}

} // namespace ui
