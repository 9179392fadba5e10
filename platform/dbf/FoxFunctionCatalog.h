// The functions of the free-table SQL dialect: their FoxPro names, how many
// arguments they take, what type they give, and the SQLite function that
// computes each (registered by registerFoxFunctions, or one of SQLite's own
// aggregates). Also the SQLite names of the functions behind the dialect's
// operators. The parser checks calls against this list, the SQL writer
// prints them from it.
#pragma once

#include <QString>

namespace dbf {

// What the writer knows about a value before it runs. Columns and parameters
// are Unknown: their type is only seen at run time.
enum class FoxType { Unknown, Number, Text, Logical, Date, DateTime };

struct FoxFunction {
    const char *name;     // FoxPro name, lower case
    const char *sqlName;  // SQLite function; nullptr for iif, which becomes CASE
    unsigned arities;     // bit n set: n arguments are accepted
    FoxType result;       // Unknown: the type of the first argument (max, min, iif's second)
    bool aggregate;
};

// The function of that name (ASCII case ignored), nullptr for none.
const FoxFunction *findFoxFunction(const QString &name);

// SQLite names of the operator functions (FoxFunctions.cpp registers them).
inline constexpr const char *foxPlusFunction = "fox_plus";   // + on texts, numbers, dates
inline constexpr const char *foxMinusFunction = "fox_minus"; // - on numbers and dates
inline constexpr const char *foxLikeFunction = "fox_like";   // LIKE: value, pattern

} // namespace dbf
