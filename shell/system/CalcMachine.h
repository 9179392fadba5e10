// The desk calculator's state machine: one display text, the pending
// operation with a repeatable "=", seven one-argument functions, a memory,
// the digit-grouping view and a copy buffer of its own.
//
// Promises:
// - Display is the calculator's whole visible state: a whole number reads
//   with a trailing point ("0.", "12."), a fraction as written ("12.5");
//   the window may put any text there (the user types into it).
// - A key that has to read Display or Memory as a number and cannot raises
//   db::Error with the platform's conversion message, and then every member
//   holds what it held before the key.
// - Nothing here touches a screen, the clipboard or the program's data.
#pragma once

#include <QString>
#include <utility>
#include <vector>

enum class CalcKey {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point, Sign,
    Add, Subtract, Multiply, Divide, Equals,
    Sqrt, Sqr, Percent, Reciprocal, Ln, Sin, Cos,
    Backspace, ClearEntry, Clear,
    MemoryClear, MemoryRecall, MemoryStore, MemoryAdd,
};

class CalcMachine {
public:
    // The caption of every key, in the order the keypad lays them out by rows.
    static const std::vector<std::pair<QString, CalcKey>> &keyCaptions();

    void press(CalcKey key);
    // The edit menu and the view menu.
    void copy() { CopyBuffer = Display; }
    void paste() { Display = CopyBuffer; }
    // Only while a number is being entered: shows the value as "#,##0.00".
    void groupDigits();

    QString Display = QStringLiteral("0.");
    bool MemoryMarked = false; // the indicator shows "M"

    bool NewNumber = false;
    bool FractionMode = false;
    bool DigitEntered = false;
    bool SignToggle = false;
    int PendingOp = 0;  // 0 none, 1 "+", 2 "-", 3 "*", 4 "/"
    int ChainState = 0; // 1 right after "=", 2 after an operator that followed "=", 0 otherwise
    double FirstOperand = 0;
    double LastOperand = 0;
    QString Memory;
    QString CopyBuffer;

    friend bool operator==(const CalcMachine &, const CalcMachine &) = default;

private:
    void apply(CalcKey key);
    void digit(int d);
    void operatorKey(int op);
    void equals();
    void function(CalcKey key);
    void backspace();
};
