// The calculator's keys; see CalcMachine.h.
#include "shell/system/CalcMachine.h"

#include "platform/db/Error.h"
#include "platform/text/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Runs the calculator on its own display text: press() saves the whole machine, apply() hands the
// key to its handler, and an exception puts the saved state back. Digits edit Display in place, an
// operator parses it into FirstOperand, and equals() combines the two operands. NewNumber tells
// the next digit to replace the display, while DigitEntered and ChainState tell a fresh
// calculation from a repeated or continued one. Computing keys read through valueOf and write
// through resultText, so unreadable text surfaces as db::Error.
double valueOf(const QString &text)
{
    if (const std::optional<double> value = text::parseNumber(text))
        return *value;
    throw db::Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// A whole number keeps the point the display always shows.
QString resultText(double value)
{
    // The point is added first and taken back if the number had one: 12 becomes "12.", while 12.5
    // becomes "12.5." and loses the second point.
    QString text = text::numberText(value) + u'.';
    if (text.count(u'.') > 1)
        text.chop(1);
    return text;
}

bool holdsDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

const std::vector<std::pair<QString, CalcKey>> &CalcMachine::keyCaptions()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The blank lines mark the keypad rows: three keys, then four rows of seven.
    static const std::vector<std::pair<QString, CalcKey>> captions = {
        {QStringLiteral("Backspace"), CalcKey::Backspace}, {QStringLiteral("CE"), CalcKey::ClearEntry},
        {QStringLiteral("C"), CalcKey::Clear},

        {QStringLiteral("MC"), CalcKey::MemoryClear}, {QStringLiteral("7"), CalcKey::Digit7},
        {QStringLiteral("8"), CalcKey::Digit8}, {QStringLiteral("9"), CalcKey::Digit9},
        {QStringLiteral("/"), CalcKey::Divide}, {QStringLiteral("Sqrt"), CalcKey::Sqrt},
        {QStringLiteral("Ln"), CalcKey::Ln},

        {QStringLiteral("MR"), CalcKey::MemoryRecall}, {QStringLiteral("4"), CalcKey::Digit4},
        {QStringLiteral("5"), CalcKey::Digit5}, {QStringLiteral("6"), CalcKey::Digit6},
        {QStringLiteral("*"), CalcKey::Multiply}, {QStringLiteral("Sqr"), CalcKey::Sqr},
        {QStringLiteral("Sin"), CalcKey::Sin},

        {QStringLiteral("MS"), CalcKey::MemoryStore}, {QStringLiteral("1"), CalcKey::Digit1},
        {QStringLiteral("2"), CalcKey::Digit2}, {QStringLiteral("3"), CalcKey::Digit3},
        {QStringLiteral("-"), CalcKey::Subtract}, {QStringLiteral("1/x"), CalcKey::Reciprocal},
        {QStringLiteral("Cos"), CalcKey::Cos},

        {QStringLiteral("M+"), CalcKey::MemoryAdd}, {QStringLiteral("0"), CalcKey::Digit0},
        {QStringLiteral("."), CalcKey::Point}, {QStringLiteral("+/-"), CalcKey::Sign},
        {QStringLiteral("+"), CalcKey::Add}, {QStringLiteral("="), CalcKey::Equals},
        {QStringLiteral("%"), CalcKey::Percent},
    };
    return captions;
}

void CalcMachine::press(CalcKey key)
{
    // Copying the whole object covers every member, including ones added later, so no handler has
    // to order its assignments around a possible throw.
    const CalcMachine before = *this;
    try {
        apply(key);
    } catch (...) {
        *this = before;
        throw;
    }
}

void CalcMachine::apply(CalcKey key)
{
    switch (key) {
    case CalcKey::Digit0: case CalcKey::Digit1: case CalcKey::Digit2: case CalcKey::Digit3:
    case CalcKey::Digit4: case CalcKey::Digit5: case CalcKey::Digit6: case CalcKey::Digit7:
    case CalcKey::Digit8: case CalcKey::Digit9:
        // Relies on Digit0 to Digit9 standing next to each other in CalcKey: Digit7 minus Digit0
        // is 7.
        digit(static_cast<int>(key) - static_cast<int>(CalcKey::Digit0));
        break;
    case CalcKey::Point:
        FractionMode = true;
        break;
    case CalcKey::Sign:
        if (!SignToggle)
            Display.prepend(u'-');
        else if (const qsizetype minus = Display.indexOf(u'-'); minus >= 0)
            Display.remove(minus, 1);
        SignToggle = !SignToggle;
        break;
    case CalcKey::Add: operatorKey(1); break;
    case CalcKey::Subtract: operatorKey(2); break;
    case CalcKey::Multiply: operatorKey(3); break;
    case CalcKey::Divide: operatorKey(4); break;
    case CalcKey::Equals: equals(); break;
    case CalcKey::Sqrt: case CalcKey::Sqr: case CalcKey::Percent: case CalcKey::Reciprocal:
    case CalcKey::Ln: case CalcKey::Sin: case CalcKey::Cos:
        function(key);
        break;
    case CalcKey::Backspace: backspace(); break;
    case CalcKey::ClearEntry:
    case CalcKey::Clear:
        Display = QStringLiteral("0.");
        break;
    case CalcKey::MemoryClear:
        Memory = QStringLiteral(".");
        MemoryMarked = false;
        break;
    case CalcKey::MemoryRecall:
        Display = Memory;
        // The recalled text counts as finished, so the next digit replaces it instead of being
        // appended.
        NewNumber = true;
        break;
    case CalcKey::MemoryStore:
        Memory = Display;
        MemoryMarked = true;
        NewNumber = true;
        break;
    case CalcKey::MemoryAdd:
        Display = resultText(valueOf(Memory) + valueOf(Display));
        NewNumber = true;
        break;
    }
}

void CalcMachine::digit(int d)
{
    // Typing 1, 2 from "0." gives "1." and then "12."; with FractionMode on, a 5 then gives
    // "12.5".
    const QString typed = QString::number(d);
    if (NewNumber) {
        Display = typed + u'.';
        NewNumber = false;
        FractionMode = false;
    } else if (FractionMode) {
        Display += typed;
    } else if (Display == QStringLiteral("0.")) {
        Display = typed + u'.';
    } else {
        // Whole digits go in before the trailing point, which is cut off and put back.
        Display = Display.left(Display.size() - 1) + typed + u'.';
    }
    // Tells equals() that Display holds a newly typed right operand, not the last result.
    DigitEntered = true;
    // A digit right after "=" starts a fresh calculation.
    if (ChainState == 1) {
        PendingOp = 0;
        ChainState = 0;
    }
}

void CalcMachine::operatorKey(int op)
{
    FirstOperand = valueOf(Display);
    PendingOp = op;
    NewNumber = true;
    // Moving on from 1 keeps the next digit from dropping the new operation: 2 + 3 = shows 5, then
    // * 4 = gives 5 * 4 = 20.
    if (ChainState == 1)
        ChainState = 2;
}

void CalcMachine::equals()
{
    // With no operation pending the key leaves the display and all state as they are.
    if (PendingOp < 1 || PendingOp > 4)
        return;
    double left = 0;
    // 2 + 3 = takes 3 from the display and 2 from FirstOperand and shows 5. A second "=" finds
    // DigitEntered false, so it takes 5 from the display, adds the kept 3 and shows 8.
    if (DigitEntered) {
        LastOperand = valueOf(Display);
        left = FirstOperand;
    } else {
        // A repeated "=" applies the last right operand to the shown result.
        left = valueOf(Display);
    }
    const double right = LastOperand;
    double result = 0;
    switch (PendingOp) {
    case 1: result = left + right; break;
    case 2: result = left - right; break;
    // Division by zero shows 0, so no infinity reaches the display text.
    case 3: result = left * right; break;
    case 4: result = right == 0 ? 0 : left / right; break;
    }
    Display = resultText(result);
    ChainState = 1;
    NewNumber = true;
    DigitEntered = false;
}

void CalcMachine::function(CalcKey key)
{
    const double x = valueOf(Display);
    double result = 0;
    // Arguments outside a function's domain give 0: the root of a negative, the reciprocal of 0,
    // the logarithm of 0 or less. Sin and Cos take radians.
    switch (key) {
    case CalcKey::Sqrt: result = x < 0 ? 0 : std::sqrt(x); break;
    case CalcKey::Sqr: result = x * x; break;
    case CalcKey::Percent: result = x * 100; break;
    case CalcKey::Reciprocal: result = x == 0 ? 0 : 1 / x; break;
    case CalcKey::Ln: result = x > 0 ? std::log(x) : 0; break;
    case CalcKey::Sin: result = std::sin(x); break;
    case CalcKey::Cos: result = std::cos(x); break;
    default: break;
    }
    Display = resultText(result);
    // A function drops the pending operation.
    NewNumber = true;
    // A following "=" then returns at once: 2 + 9 Sqrt = keeps showing 3.
    PendingOp = 0;
    ChainState = 0;
}

void CalcMachine::backspace()
{
    // Two characters are normally one digit and its point, so "7." goes back to "0.".
    if (Display.size() == 2) {
        Display = QStringLiteral("0.");
        FractionMode = false;
        return;
    }
    // "123." loses the 3 and gets its point back as "12.", while "12.5" just loses the 5. The
    // lower bound matters for a display of "." alone, where left() would take -1 as the whole
    // string.
    if (Display.endsWith(u'.'))
        Display = Display.left(std::max<qsizetype>(0, Display.size() - 2)) + u'.';
    else
        Display.chop(1);
    // Never leave a sign or a point without a number ("-5." would become "-.").
    if (!holdsDigit(Display)) {
        Display = QStringLiteral("0.");
        FractionMode = false;
    }
}

void CalcMachine::groupDigits()
{
    if (NewNumber)
        return;
    // 1234.5 becomes "1,234.50". Display is assigned only after the parse succeeds, so unreadable
    // text stays as it was even though this call does not go through press().
    Display = QLocale(QLocale::English, QLocale::UnitedStates).toString(valueOf(Display), 'f', 2);
    NewNumber = true;
}
