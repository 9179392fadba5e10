// The date and time functions. Dates are read and written in the short
// date form yyyy-mm-dd; a date-time text counts as its date.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/text/DateText.h"
#include "platform/text/Gbk.h"
#include "platform/text/NumberText.h"

#include <QDateTime>
#include <algorithm>

namespace TransExpression::Internal {

namespace {

QDate dateOf(const QString &text)
{
    const QDate date = text::parseDate(text);
    return date.isValid() ? date : text::parseDateTime(text).date();
}

// The birth date of a citizen identity number: YYMMDD at byte 7 of a
// 15-digit number (born in the 1900s), YYYYMMDD at byte 7 of any other.
QString birthDayOf(const QString &identity)
{
    const QString digits = text::byteLength(identity) == 15 ? QStringLiteral("19") + text::byteCopy(identity, 7, 6)
                                                            : text::byteCopy(identity, 7, 8);
    const bool allDigits = digits.size() == 8 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                               return c >= u'0' && c <= u'9';
                           });
    return allDigits ? text::dateText(QDate::fromString(digits, QStringLiteral("yyyyMMdd"))) : QString();
}

} // namespace

bool dateFunction(const QString &name, const FunctionArguments &arguments, QString &result)
{
    const QString first = ResolvedText(arguments.value(0));
    if (name == u"date") {
        result = text::dateText(QDate::currentDate());
    } else if (name == u"time") {
        result = text::numberText(QTime::currentTime().msecsSinceStartOfDay() / 86400000.0);
    } else if (name == u"datetostr") {
        result = text::dateText(dateOf(first));
    } else if (name == u"strtodate") {
        const QDate date = text::parseDate(first);
        if (!date.isValid())
            throwNotADate(first);
        result = text::numberText(double(QDate(1899, 12, 30).daysTo(date)));
    } else if (name == u"dayof" || name == u"monthof" || name == u"yearof") {
        const QDate date = dateOf(first);
        const int part = name == u"dayof" ? date.day() : (name == u"monthof" ? date.month() : date.year());
        result = date.isValid() ? QString::number(part) : QString();
    } else if (name == u"getbirthday") {
        result = birthDayOf(first);
    } else {
        return false;
    }
    return true;
}

} // namespace TransExpression::Internal
