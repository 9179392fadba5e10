// TNewStack: the bounded stack of texts that the formula language parses and
// evaluates on. A compiled formula is three of them (tokens, postfix order,
// and the operator stack that later serves as the value stack).
//
// Promises:
// - At most Capacity items, numbered 1 to Count from the bottom; a push onto
//   a full stack is refused (false) and stores nothing.
// - Pop and Peek report false and leave their output untouched when there is
//   no such item.
// - Once Clear has run, Empty() is true exactly when Count() is 0. A stack
//   that was never cleared reports Empty() false, so every user clears a new
//   stack before the first push.
// - An item pushed as a number reads as text::numberText of it wherever it
//   is read as text; that text is written only when it is first read, so
//   intermediate results of a calculation that are never read as text cost
//   no text at all.
// - What a user keeps with the stack (Keep) is dropped by every change of
//   the items, so it never describes items the stack no longer holds.
#pragma once

#include <QString>
#include <array>
#include <memory>

class TNewStack {
public:
    static constexpr int Capacity = 300;

    bool Push(const QString &text);
    bool PushNumber(double value);
    bool Pop(QString &text);
    // Pops the top item when it was pushed as a number; false, and nothing
    // popped, for any other.
    bool PopNumber(double &value);
    bool Peek(int index, QString &text) const;
    void Clear();

    int Count() const { return count; }
    bool Empty() const { return empty; }
    // The item at a 1-based index that Count() bounds; no check (for loops
    // that already know the range).
    const QString &Item(int index) const
    {
        const auto slot = static_cast<size_t>(index - 1);
        return textPending[slot] ? writeText(slot) : items[slot];
    }
    // Whether the item at a 1-based index that Count() bounds was pushed as
    // a number (so it is no operator, reference or literal).
    bool HoldsNumber(int index) const { return numberAt[static_cast<size_t>(index - 1)]; }
    // Whether the item at a 1-based index that Count() bounds was pushed as
    // the text of exactly this one character (a separator such as ","); read
    // without writing the text of a number.
    bool Holds(int index, QChar symbol) const
    {
        const QString &item = items[size_t(index - 1)];
        return !HoldsNumber(index) && item.size() == 1 && item.front() == symbol;
    }

    // Something its maker derives from the items and keeps with them, such
    // as the evaluator's reading of a postfix sequence.
    class Derived {
    public:
        virtual ~Derived() = default;
    };
    const Derived *Kept() const { return kept.get(); }
    void Keep(std::shared_ptr<const Derived> derived) const { kept = std::move(derived); }

private:
    // Makes the slot above the top the top, for an item of that kind;
    // false when the stack is full.
    bool newTop(bool number)
    {
        if (count == Capacity)
            return false;
        empty = false;
        dropKept();
        numberAt[static_cast<size_t>(count)] = textPending[static_cast<size_t>(count)] = number;
        ++count;
        return true;
    }
    const QString &writeText(size_t slot) const;
    void dropKept()
    {
        if (kept)
            kept.reset();
    }

    // The flags of the items below Count() are meaningful; Push and
    // PushNumber set both of their item.
    mutable std::array<QString, Capacity> items;
    std::array<double, Capacity> numbers{};
    std::array<bool, Capacity> numberAt{};
    mutable std::array<bool, Capacity> textPending{};
    int count = 0;
    bool empty = false;
    mutable std::shared_ptr<const Derived> kept;
};
