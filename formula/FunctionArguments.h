// FunctionArguments: the arguments of one function call of the formula
// language, in written order, as the value stack held them.
//
// An argument that was pushed as a number keeps its number, so numeric
// functions read it without a detour through text; its text (the stack's
// text of that number) is written only when a function reads the argument
// as text. The number a check has read from an argument is kept with it as
// well, so the function does not read it again. It holds at most Capacity
// arguments: no function takes more.
#pragma once

#include <QString>
#include <array>
#include <optional>

class TNewStack;

namespace TransExpression {

class FunctionArguments {
public:
    static constexpr int Capacity = 6;

    void clear() { taken = 0; }
    // Takes the stack's top item off as the argument written before those
    // taken so far; false when the stack is empty or the arguments are full.
    bool takeFrom(TNewStack &values);
    int size() const { return taken; }
    // Argument k (0-based) as text; empty beyond the last.
    const QString &value(int k) const;
    // Argument k's number when it was pushed as one or read and kept.
    std::optional<double> number(int k) const
    {
        const Entry *entry = entryOf(k);
        return entry && entry->isNumber ? std::optional<double>(entry->number) : std::nullopt;
    }
    // Keeps the number read from argument k; its text stays as it is.
    void keepNumber(int k, double number);
    // Whether argument k is the empty text (a number never is).
    bool isEmptyText(int k) const;

private:
    struct Entry {
        mutable QString text;
        double number = 0;
        bool isNumber = false;
        mutable bool textWritten = false;
    };
    // Taken last first: argument k lies in entry taken - 1 - k.
    Entry *entryOf(int k) { return k >= 0 && k < taken ? &entries[size_t(taken - 1 - k)] : nullptr; }
    const Entry *entryOf(int k) const { return k >= 0 && k < taken ? &entries[size_t(taken - 1 - k)] : nullptr; }

    std::array<Entry, Capacity> entries;
    int taken = 0;
};

} // namespace TransExpression
