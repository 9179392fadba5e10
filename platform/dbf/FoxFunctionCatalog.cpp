// The dialect's function list. Every sqlName that starts with "fox_" must be
// registered by registerFoxFunctions with each of the listed argument counts.
#include "platform/dbf/FoxFunctionCatalog.h"

#include "platform/text/AsciiCase.h"

namespace dbf {

namespace {

// One bit per accepted count, so several counts combine with "|": args(2) | args(3) is 4 | 8 = 12.
// No arguments at all is bit 0, the value 1, so an arities of 0 would accept no call.
constexpr unsigned args(int n) { return 1u << n; }

// Names must be lower case and unique, since findFoxFunction lowers only the name it looks for and
// takes the first match. The aggregate flag belongs to the name, not to a count: max and min carry
// it for two arguments too, where SQLite's functions of that name work on a single row.
const FoxFunction functions[] = {
    {"count", "count", args(1), FoxType::Number, true}, // count(*) has the star as its argument
    {"sum", "sum", args(1), FoxType::Number, true},
    {"avg", "avg", args(1), FoxType::Number, true},
    {"max", "max", args(1) | args(2), FoxType::Unknown, true},
    {"min", "min", args(1) | args(2), FoxType::Unknown, true},
    {"substr", "fox_substr", args(2) | args(3), FoxType::Text, false},
    {"len", "fox_len", args(1), FoxType::Number, false},
    {"alltrim", "fox_alltrim", args(1), FoxType::Text, false},
    {"ltrim", "fox_ltrim", args(1), FoxType::Text, false},
    {"rtrim", "fox_rtrim", args(1), FoxType::Text, false},
    {"trim", "fox_rtrim", args(1), FoxType::Text, false},
    {"upper", "fox_upper", args(1), FoxType::Text, false},
    {"lower", "fox_lower", args(1), FoxType::Text, false},
    {"str", "fox_str", args(1) | args(2) | args(3), FoxType::Text, false},
    {"val", "fox_val", args(1), FoxType::Number, false},
    {"mod", "fox_mod", args(2), FoxType::Number, false},
    {"round", "fox_round", args(1) | args(2), FoxType::Number, false},
    {"ctod", "fox_ctod", args(1), FoxType::Date, false},
    {"ctot", "fox_ctot", args(1), FoxType::DateTime, false},
    {"dtoc", "fox_dtoc", args(1) | args(2), FoxType::Text, false},
    {"ttoc", "fox_ttoc", args(1) | args(2), FoxType::Text, false},
    {"date", "fox_date", args(0) | args(3), FoxType::Date, false},
    {"iif", nullptr, args(3), FoxType::Unknown, false},
};

} // namespace

const FoxFunction *findFoxFunction(const QString &name)
{
    // Lowered once before the loop, so "AllTrim" finds "alltrim".
    const QString lower = text::asciiLower(name);
    for (const FoxFunction &function : functions) {
        // Points into the static table, so the result stays valid for the whole run and nobody
        // frees it.
        if (lower == QLatin1String(function.name))
            return &function;
    }
    return nullptr;
}

} // namespace dbf
