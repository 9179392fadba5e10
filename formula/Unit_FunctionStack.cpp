// TNewStack; see Unit_FunctionStack.h.
#include "formula/Unit_FunctionStack.h"

#include "platform/text/NumberText.h"

// Keeps the items of a fixed-capacity stack whose numbers become text only when read. Both pushes
// go through newTop, which raises count first, so the new item's slot is count - 1. The pops drop
// the kept derivation, lower count and empty the slot they leave, so slots above the top hold no
// text.
bool TNewStack::Push(const QString &text)
{
    if (!newTop(false))
        return false;
    items[static_cast<size_t>(count - 1)] = text;
    return true;
}

bool TNewStack::PushNumber(double value)
{
    if (!newTop(true))
        return false;
    numbers[static_cast<size_t>(count - 1)] = value;
    return true;
}

const QString &TNewStack::writeText(size_t slot) const
{
    items[slot] = text::numberText(numbers[slot]);
    textPending[slot] = false;
    return items[slot];
}

bool TNewStack::Pop(QString &text)
{
    if (count == 0)
        return false;
    Item(count); // writes a pending text
    dropKept();
    --count;
    // Moving out clears the slot, so a popped text is not kept alive.
    text = std::move(items[static_cast<size_t>(count)]);
    items[static_cast<size_t>(count)] = QString();
    empty = count == 0;
    return true;
}

bool TNewStack::PopNumber(double &value)
{
    // The zero test comes first because HoldsNumber(0) would index below the array.
    if (count == 0 || !HoldsNumber(count))
        return false;
    dropKept();
    --count;
    const auto slot = static_cast<size_t>(count);
    value = numbers[slot];
    if (!textPending[slot])
        items[slot] = QString(); // the number's text, written when it was read
    textPending[slot] = false;
    empty = count == 0;
    return true;
}

bool TNewStack::Peek(int index, QString &text) const
{
    if (index < 1 || index > count)
        return false;
    text = Item(index);
    return true;
}

void TNewStack::Clear()
{
    // Slots from count upwards need no clearing: the pops emptied their texts, and newTop sets
    // both flags again.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        items[i] = QString();
        numberAt[i] = textPending[i] = false;
    }
    dropKept();
    count = 0;
    empty = true;
}
