// The dialect's arithmetic (FoxFunctions.h): + and - over values whose type
// is only known at run time, and mod, round, val, str.
#include "platform/dbf/FoxFunctionCatalog.h"
#include "platform/dbf/FoxMoment.h"
#include "platform/dbf/FoxSqliteFunction.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>

namespace dbf {

namespace {

bool isText(sqlite3_value *value) { return sqlite3_value_type(value) == SQLITE_TEXT; }

// Adds for sign 1 and subtracts for sign -1. Two integers stay exact as long as the result fits 64
// bits; otherwise the sum is made in floating point.
void resultSum(sqlite3_context *context, sqlite3_value *left, sqlite3_value *right, int sign)
{
    if (sqlite3_value_type(left) == SQLITE_INTEGER && sqlite3_value_type(right) == SQLITE_INTEGER) {
        sqlite3_int64 result = 0;
        const sqlite3_int64 a = sqlite3_value_int64(left);
        const sqlite3_int64 b = sqlite3_value_int64(right);
        // The builtins return true on overflow, so result is used just when it is exact.
        // 9223372036854775807 + 1 falls through to the double below, about 9.22e18.
        if (!(sign > 0 ? __builtin_add_overflow(a, b, &result) : __builtin_sub_overflow(a, b, &result)))
            return sqlite3_result_int64(context, result);
    }
    sqlite3_result_double(context, sqlite3_value_double(left) + sign * sqlite3_value_double(right));
}

// A date moved by days, a date-time by seconds.
void resultShifted(sqlite3_context *context, FoxMoment moment, double amount)
{
    // The fraction is cut towards zero: 1.9 moves a date by 1 day and -1.9 by -1 day.
    const qint64 whole = qint64(std::trunc(amount));
    if (moment.time) {
        // UTC has no clock changes, so a day is 86400 seconds here. 23:59:30 plus 45 becomes
        // 00:00:15 of the next day, which is why the date is taken back along with the time.
        const QDateTime shifted = QDateTime(moment.date, *moment.time, Qt::UTC).addSecs(whole);
        moment.date = shifted.date();
        moment.time = shifted.time();
    } else {
        moment.date = moment.date.addDays(whole);
    }
    if (!moment.date.isValid())
        return sqlite3_result_null(context);
    resultText(context, storedText(moment));
}

void plusFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    sqlite3_value *left = arguments[0];
    sqlite3_value *right = arguments[1];
    if (isNumber(left) && isNumber(right))
        return resultSum(context, left, right, 1);
    // Two texts are joined before a date is looked for, so two date texts join as well. A date
    // moves just when the other side is a number.
    if (isText(left) && isText(right))
        return resultText(context, argumentText(left) + argumentText(right));
    // The sum works in either order: 3 + "2024-01-30" and "2024-01-30" + 3 both give "2024-02-02".
    sqlite3_value *textSide = isText(left) ? left : right;
    sqlite3_value *numberSide = isText(left) ? right : left;
    const std::optional<FoxMoment> moment = readStoredMoment(argumentText(textSide));
    if (!moment || !isNumber(numberSide))
        return resultTypeMismatch(context);
    resultShifted(context, *moment, sqlite3_value_double(numberSide));
}

void minusFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    sqlite3_value *left = arguments[0];
    sqlite3_value *right = arguments[1];
    if (isNumber(left) && isNumber(right))
        return resultSum(context, left, right, -1);
    // The left side must be a date or date-time from here on. A number minus a date, or one
    // ordinary text minus another, is a type mismatch.
    const std::optional<FoxMoment> moment = isText(left) ? readStoredMoment(argumentText(left)) : std::nullopt;
    if (!moment)
        return resultTypeMismatch(context);
    if (isNumber(right))
        return resultShifted(context, *moment, -sqlite3_value_double(right));
    const std::optional<FoxMoment> other = isText(right) ? readStoredMoment(argumentText(right)) : std::nullopt;
    // A date and a date-time do not mix, because the difference would be neither plain days nor
    // plain seconds.
    if (!other || moment->time.has_value() != other->time.has_value())
        return resultTypeMismatch(context);
    // Counts from the right side to the left, so a later left side gives a positive result:
    // "2024-03-01" - "2024-02-28" is 2.
    if (!moment->time)
        return sqlite3_result_int64(context, other->date.daysTo(moment->date));
    const QDateTime from(other->date, *other->time, Qt::UTC);
    sqlite3_result_int64(context, from.secsTo(QDateTime(moment->date, *moment->time, Qt::UTC)));
}

void modFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    if (!isNumber(arguments[0]) || !isNumber(arguments[1]))
        return resultTypeMismatch(context);
    if (sqlite3_value_type(arguments[0]) == SQLITE_INTEGER && sqlite3_value_type(arguments[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(arguments[0]);
        const sqlite3_int64 b = sqlite3_value_int64(arguments[1]);
        if (b == 0)
            return sqlite3_result_null(context);
        // The remainder for -1 is 0 anyway, and the smallest 64-bit integer % -1 overflows, so it
        // is never computed.
        sqlite3_int64 remainder = b == -1 ? 0 : a % b;
        // C++ gives the remainder the sign of a, so b is added when the signs differ: -7 mod 3
        // goes from -1 to 2, and 7 mod -3 from 1 to -2.
        if (remainder != 0 && (remainder < 0) != (b < 0))
            remainder += b;
        return sqlite3_result_int64(context, remainder);
    }
    const double b = sqlite3_value_double(arguments[1]);
    if (b == 0)
        return sqlite3_result_null(context);
    double remainder = std::fmod(sqlite3_value_double(arguments[0]), b);
    if (remainder != 0 && (remainder < 0) != (b < 0))
        remainder += b;
    sqlite3_result_double(context, remainder);
}

// Half away from zero; the nudge of a few units in the last place makes
// 2.675 (stored a hair below) round up, as its decimal text says.
double roundHalfAway(double value, int decimals)
{
    // Negative decimals round to the left of the point: for -2 the scale is 0.01, so 1250 becomes
    // 12.5, then 13, then 1300.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // 1.005 * 100 comes out just under 100.5 and would round to 100; the nudge lifts it over the
    // half, giving 1.01. It grows with the value and points away from zero, so negative values
    // round the same way.
    return std::round(scaled + std::copysign(std::abs(scaled) * 4 * DBL_EPSILON, scaled)) / scale;
}

void roundFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    if (!isNumber(arguments[0]) || (count > 1 && !isNumber(arguments[1])))
        return resultTypeMismatch(context);
    const int decimals = count > 1 ? sqlite3_value_int(arguments[1]) : 0;
    // An integer has no decimals to drop, so it is returned as it is and large ones lose no digits
    // in a double. Negative decimals still need the rounding below.
    if (sqlite3_value_type(arguments[0]) == SQLITE_INTEGER && decimals >= 0)
        return sqlite3_result_value(context, arguments[0]);
    sqlite3_result_double(context, roundHalfAway(sqlite3_value_double(arguments[0]), decimals));
}

void valFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    if (isNumber(arguments[0]))
        return sqlite3_result_value(context, arguments[0]);
    // The pattern takes the longest number at the start and ignores the rest: "12abc" gives 12,
    // ".5x" gives 0.5, and "12e" gives 12 because an exponent needs digits.
    static const QRegularExpression leadingNumber(
        QStringLiteral(R"(^ *([+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?))"));
    const QRegularExpressionMatch match = leadingNumber.match(argumentText(arguments[0]));
    sqlite3_result_double(context, match.hasMatch() ? match.captured(1).toDouble() : 0.0);
}

void strFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    if (!isNumber(arguments[0]))
        return resultTypeMismatch(context);
    const double value = sqlite3_value_double(arguments[0]);
    const int length = count > 1 ? sqlite3_value_int(arguments[1]) : 10;
    int decimals = count > 2 ? std::max(0, sqlite3_value_int(arguments[2])) : 0;
    // Rounding -0.4 to no decimals gives negative zero. Adding 0.0 makes it plain zero, so the
    // text is "0" and not "-0".
    QString written = QString::number(roundHalfAway(value, decimals) + 0.0, 'f', decimals);
    // Each try rounds the value itself again, not the text before it. 2.449 in length 3 with 2
    // decimals is first "2.45", which is too long, then "2.4"; rounding 2.45 once more would have
    // given "2.5".
    while (written.size() > length && decimals > 0) {
        --decimals;
        written = QString::number(roundHalfAway(value, decimals) + 0.0, 'f', decimals);
    }
    // No decimals are left to give up here, so 12345 in length 3 becomes "***". A zero or negative
    // length gives an empty text.
    if (written.size() > length)
        written = QString(std::max(0, length), u'*');
    resultText(context, written.rightJustified(std::max(0, length)));
}

} // namespace

void registerFoxNumberFunctions(sqlite3 *connection)
{
    registerFoxScalar(connection, foxPlusFunction, 2, plusFunction);
    registerFoxScalar(connection, foxMinusFunction, 2, minusFunction);
    registerFoxScalar(connection, "fox_mod", 2, modFunction);
    // SQLite picks a function by name and argument count, so each allowed count is registered by
    // itself. The shared handler then tells from count which defaults to fill in.
    registerFoxScalar(connection, "fox_round", 1, roundFunction);
    registerFoxScalar(connection, "fox_round", 2, roundFunction);
    registerFoxScalar(connection, "fox_val", 1, valFunction);
    registerFoxScalar(connection, "fox_str", 1, strFunction);
    registerFoxScalar(connection, "fox_str", 2, strFunction);
    registerFoxScalar(connection, "fox_str", 3, strFunction);
}

} // namespace dbf
