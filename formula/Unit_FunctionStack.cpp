// TNewStack; see Unit_FunctionStack.h.
#include "formula/Unit_FunctionStack.h"

bool TNewStack::Push(const QString &text)
{
    if (count == Capacity)
        return false;
    empty = false;
    items[static_cast<size_t>(count)] = text;
    ++count;
    return true;
}

bool TNewStack::Pop(QString &text)
{
    if (count == 0)
        return false;
    --count;
    // Moving out clears the slot, so a popped text is not kept alive.
    text = std::move(items[static_cast<size_t>(count)]);
    items[static_cast<size_t>(count)] = QString();
    empty = count == 0;
    return true;
}

bool TNewStack::Peek(int index, QString &text) const
{
    if (index < 1 || index > count)
        return false;
    text = items[static_cast<size_t>(index - 1)];
    return true;
}

void TNewStack::Clear()
{
    for (int i = 0; i < count; ++i)
        items[static_cast<size_t>(i)] = QString();
    count = 0;
    empty = true;
}
