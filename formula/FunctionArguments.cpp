// FunctionArguments; see FunctionArguments.h.
#include "formula/FunctionArguments.h"

#include "formula/Unit_FunctionStack.h"
#include "platform/text/NumberText.h"

namespace TransExpression {

bool FunctionArguments::takeFrom(TNewStack &values)
{
    // A full store or an empty stack leaves both sides untouched.
    if (taken == Capacity || values.Count() == 0)
        return false;
    Entry &entry = entries[size_t(taken)];
    // A value that does not come off as a number is popped as text, so one call takes one value
    // either way.
    entry.isNumber = values.PopNumber(entry.number);
    entry.textWritten = false;
    if (!entry.isNumber)
        values.Pop(entry.text);
    ++taken;
    return true;
}

const QString &FunctionArguments::value(int k) const
{
    static const QString none;
    const Entry *entry = entryOf(k);
    if (!entry)
        return none;
    // The text of a number is written only when first asked for and then kept, so purely numeric
    // use never pays for the formatting.
    if (entry->isNumber && !entry->textWritten) {
        entry->text = text::numberText(entry->number);
        entry->textWritten = true;
    }
    return entry->text;
}

void FunctionArguments::keepNumber(int k, double number)
{
    // Only a text entry is changed. The text "007" kept with the number 7 still reads as "007".
    Entry *entry = entryOf(k);
    if (!entry || entry->isNumber)
        return;
    entry->number = number;
    entry->isNumber = true;
    entry->textWritten = true; // the text it came with stays its text
}

bool FunctionArguments::isEmptyText(int k) const
{
    // A number, or an argument that was not passed, does not count as empty text.
    const Entry *entry = entryOf(k);
    return entry && !entry->isNumber && entry->text.isEmpty();
}

} // namespace TransExpression
