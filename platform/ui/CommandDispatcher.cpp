// The command dispatcher; see CommandDispatcher.h.
#include "platform/ui/CommandDispatcher.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"

#include <QString>
#include <exception>

namespace ui {

void runCommand(const std::function<void()> &command) noexcept
{
    try {
        command();
    } catch (const db::Abort &) {
        // The command has told the user why it stopped.
    } catch (const db::Error &error) {
        showError(error.message());
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("未知错误"));
    }
}

} // namespace ui
