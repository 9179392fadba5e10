// Taking back the steps of a failed command; see UndoSteps.h.
#include "shell/UndoSteps.h"

#include "platform/db/Error.h"

#include <ranges>

namespace {

QString reasonOf(const std::exception &cause)
{
    if (const auto *error = dynamic_cast<const db::Error *>(&cause))
        return error->message();
    return QString::fromLocal8Bit(cause.what());
}

} // namespace

void UndoSteps::rollBack(const QString &summary, const std::exception &cause)
{
    bool complete = true;
    for (const std::function<void()> &undo : std::views::reverse(steps)) {
        // Every step gets its chance even when an earlier one fails.
        try {
            undo();
        } catch (const std::exception &) {
            complete = false;
        }
    }
    steps.clear();
    QString message = summary + reasonOf(cause);
    if (!complete)
        message += QStringLiteral("\n部分已做的修改未能撤销，请检查系统目录和系统列表。");
    throw db::Error(message);
}
