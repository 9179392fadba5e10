// The observer of write steps; see WriteSteps.h.
#include "platform/dbf/WriteSteps.h"

#include <utility>

namespace dbf {
namespace {

WriteStepObserver &observer()
{
    static WriteStepObserver current;
    return current;
}

} // namespace

void observeWriteSteps(WriteStepObserver next) { observer() = std::move(next); }

void passWriteStep(WriteStep step)
{
    if (const WriteStepObserver &current = observer())
        current(step);
}

} // namespace dbf
