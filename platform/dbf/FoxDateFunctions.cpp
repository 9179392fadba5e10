// The dialect's date functions (FoxFunctions.h). A date argument may also be
// a date-time (its date counts) and the reverse (midnight); the empty text is
// the empty date and gives the empty text.
#include "platform/dbf/FoxMoment.h"
#include "platform/dbf/FoxSqliteFunction.h"

namespace dbf {

namespace {

// The moment of a date or date-time argument; false (and an error set) when
// the argument is neither. An empty text gives an empty moment.
bool momentArgument(sqlite3_context *context, sqlite3_value *value, std::optional<FoxMoment> *moment)
{
    // An empty text is a success with an empty moment, so callers must test the moment as well as
    // the returned bool before they use the date.
    const QString text = argumentText(value);
    if (text.isEmpty()) {
        moment->reset();
        return true;
    }
    *moment = isNumber(value) ? std::nullopt : readTypedMoment(text);
    if (!*moment)
        resultTypeMismatch(context);
    return moment->has_value();
}

// Looks at the count first, since the one-argument form has no arguments[1]. A missing format and
// a text that is no number both give 0, which selects the default form.
int formatArgument(int count, sqlite3_value **arguments)
{
    return count > 1 ? sqlite3_value_int(arguments[1]) : 0;
}

void ctodFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    std::optional<FoxMoment> moment = readTypedMoment(argumentText(arguments[0]));
    // A text that cannot be read gives null here and in ctotFunction, whereas dtocFunction and
    // ttocFunction raise a type mismatch through momentArgument.
    if (!moment)
        return sqlite3_result_null(context);
    // Drops a time that was typed along, leaving a moment without time like the ones dateFunction
    // builds.
    moment->time.reset();
    resultText(context, storedText(*moment));
}

void ctotFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (nullResult(context, count, arguments))
        return;
    std::optional<FoxMoment> moment = readTypedMoment(argumentText(arguments[0]));
    if (!moment)
        return sqlite3_result_null(context);
    // A typed time stays; a bare date becomes midnight, so the result always carries a time.
    moment->time = moment->time.value_or(QTime(0, 0));
    resultText(context, storedText(*moment));
}

void dtocFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    std::optional<FoxMoment> moment;
    // The null check must come first, so that a null argument gives null and not a type error.
    // Either call has already set the result when it stops the function.
    if (nullResult(context, count, arguments) || !momentArgument(context, arguments[0], &moment))
        return;
    if (!moment)
        return resultText(context, QString());
    // Only format 1 is compact: 31 January 2024 gives "20240131", and any other number
    // "2024-01-31".
    resultText(context, moment->date.toString(formatArgument(count, arguments) == 1 ? u"yyyyMMdd" : u"yyyy-MM-dd"));
}

void ttocFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    std::optional<FoxMoment> moment;
    if (nullResult(context, count, arguments) || !momentArgument(context, arguments[0], &moment))
        return;
    if (!moment)
        return resultText(context, QString());
    const QTime time = moment->time.value_or(QTime(0, 0));
    // For 2024-01-31 09:05:07, format 1 gives "20240131090507", 2 gives "09:05:07" and 3 gives
    // "2024-01-31T09:05:07"; other numbers take the stored form.
    switch (formatArgument(count, arguments)) {
    case 1: return resultText(context, moment->date.toString(u"yyyyMMdd") + time.toString(u"hhmmss"));
    case 2: return resultText(context, time.toString(u"hh:mm:ss"));
    case 3: return resultText(context, moment->date.toString(u"yyyy-MM-dd") + u'T' + time.toString(u"hh:mm:ss"));
    default: return resultText(context, storedText(FoxMoment{moment->date, time}));
    }
}

void dateFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    if (count == 0)
        return resultText(context, storedText(FoxMoment{QDate::currentDate(), std::nullopt}));
    if (nullResult(context, count, arguments))
        return;
    // The arguments are year, month and day. A day the calendar lacks gives null: 2023, 2, 29 is
    // not valid, 2024, 2, 29 is.
    const QDate date(sqlite3_value_int(arguments[0]), sqlite3_value_int(arguments[1]), sqlite3_value_int(arguments[2]));
    if (!date.isValid())
        return sqlite3_result_null(context);
    resultText(context, storedText(FoxMoment{date, std::nullopt}));
}

} // namespace

void registerFoxDateFunctions(sqlite3 *connection)
{
    // SQLite tells functions apart by name and argument count, so a function with an optional
    // argument is registered once per count.
    registerFoxScalar(connection, "fox_ctod", 1, ctodFunction);
    registerFoxScalar(connection, "fox_ctot", 1, ctotFunction);
    registerFoxScalar(connection, "fox_dtoc", 1, dtocFunction);
    registerFoxScalar(connection, "fox_dtoc", 2, dtocFunction);
    registerFoxScalar(connection, "fox_ttoc", 1, ttocFunction);
    registerFoxScalar(connection, "fox_ttoc", 2, ttocFunction);
    // Not deterministic, because today's date changes between calls; SQLite must not treat the
    // result as a constant of its arguments. The three-argument form depends on its arguments
    // alone.
    registerFoxScalar(connection, "fox_date", 0, dateFunction, false);
    registerFoxScalar(connection, "fox_date", 3, dateFunction);
}

} // namespace dbf
