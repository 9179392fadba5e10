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
#pragma once

#include <QString>
#include <array>

class TNewStack {
public:
    static constexpr int Capacity = 300;

    bool Push(const QString &text);
    bool Pop(QString &text);
    bool Peek(int index, QString &text) const;
    void Clear();

    int Count() const { return count; }
    bool Empty() const { return empty; }
    // The item at a 1-based index that Count() bounds; no check (for loops
    // that already know the range).
    const QString &Item(int index) const { return items[static_cast<size_t>(index - 1)]; }

private:
    std::array<QString, Capacity> items;
    int count = 0;
    bool empty = false;
};
