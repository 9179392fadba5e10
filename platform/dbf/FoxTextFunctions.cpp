// The dialect's text functions and LIKE (FoxFunctions.h). Lengths and
// positions count GBK bytes through platform/text, so a Chinese character
// counts 2 and is never cut in half.
#include "platform/dbf/FoxFunctionCatalog.h"
#include "platform/dbf/FoxLike.h"
#include "platform/dbf/FoxSqliteFunction.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <climits>

namespace dbf {

namespace {

// Backs the dialect's text functions with SQLite callbacks. Each callback gives null when an
// argument is null; otherwise it reads the arguments as text, passes them to a helper and returns
// what the helper gives. registerFoxTextFunctions binds the callbacks to their SQL names, so it
// must run on a connection before a statement there uses them. The callbacks share no state
// between calls.
int clampedInt(sqlite3_value *value)
{
    // Clamping comes before the cast because a plain narrowing would wrap: 3000000000 becomes
    // 2147483647 here, not a negative number.
    return int(std::clamp<sqlite3_int64>(sqlite3_value_int64(value), INT_MIN, INT_MAX));
}

void substrFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    // The two-argument form has no arguments[2] to read, so the count decides first; INT_MAX then
    // stands for "up to the end of the text".
    const int length = count == 3 ? clampedInt(arguments[2]) : INT_MAX;
    resultText(context, text::byteCopy(argumentText(arguments[0]), clampedInt(arguments[1]), length));
}

void lenFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (!nullResult(context, count, arguments))
        sqlite3_result_int(context, text::byteLength(argumentText(arguments[0])));
}

// Strips the plain space only, so tabs and full-width blanks stay. Both loops stop where begin
// meets end: for three spaces the first moves begin to 3, the second has nothing left to do, and
// the result is empty.
QString trimmed(const QString &value, bool leading, bool trailing)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (leading && begin < end && value.at(begin) == u' ')
        ++begin;
    while (trailing && end > begin && value.at(end - 1) == u' ')
        --end;
    return value.mid(begin, end - begin);
}

// The sides are template arguments because SQLite takes a bare function pointer; each pair of
// flags yields its own function of that type.
template <bool Leading, bool Trailing>
void trimFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (!nullResult(context, count, arguments))
        resultText(context, trimmed(argumentText(arguments[0]), Leading, Trailing));
}

template <QString (*Fold)(const QString &)>
void caseFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (!nullResult(context, count, arguments))
        resultText(context, Fold(argumentText(arguments[0])));
}

void likeFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (!nullResult(context, count, arguments))
        sqlite3_result_int(context, foxLikeMatches(argumentText(arguments[0]), argumentText(arguments[1])) ? 1 : 0);
}

} // namespace

void registerFoxTextFunctions(sqlite3 *connection)
{
    // SQLite tells functions of one name apart by argument count, so both forms need an entry
    // though they share a callback.
    registerFoxScalar(connection, "fox_substr", 2, substrFunction);
    registerFoxScalar(connection, "fox_substr", 3, substrFunction);
    registerFoxScalar(connection, "fox_len", 1, lenFunction);
    registerFoxScalar(connection, "fox_alltrim", 1, trimFunction<true, true>);
    registerFoxScalar(connection, "fox_ltrim", 1, trimFunction<true, false>);
    registerFoxScalar(connection, "fox_rtrim", 1, trimFunction<false, true>);
    registerFoxScalar(connection, "fox_upper", 1, caseFunction<text::asciiUpper>);
    registerFoxScalar(connection, "fox_lower", 1, caseFunction<text::asciiLower>);
    registerFoxScalar(connection, foxLikeFunction, 2, likeFunction);
}

} // namespace dbf
