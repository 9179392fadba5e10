// The format catalogue and the number formats of report cells.
#include "report/RCFormat.h"

#include "platform/db/Error.h"
#include "platform/text/CapitalAmount.h"
#include "platform/text/NumberPattern.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace report {

namespace {

// Lists the display formats by category and writes value texts by them. formattedValue takes off a
// closing ";;", sorts the pattern into plain or bracketed number formats, and passes the parsed
// number to text::formatNumber. Capital amounts and percentages have branches of their own, and
// any other format returns the text unchanged.
const QString blankWhenZero = QStringLiteral(";;");

QStringList currencyForms(const QString &sign)
{
    return {sign + QStringLiteral("#,###.##"), QStringLiteral("(") + sign + QStringLiteral("#,###.##)"),
            QStringLiteral("#,###.##") + sign, QStringLiteral("(#,###.##") + sign + QStringLiteral(")")};
}

// The number formats a value is written by, without their ";;".
bool isPlain(const QString &format)
{
    // Built once, with both currency signs, so a format is recognised whichever sign the catalogue
    // was last built with.
    static const QStringList plain = [] {
        QStringList forms = {QStringLiteral("#"), QStringLiteral("#.##"), QStringLiteral("#,###"),
                             QStringLiteral("#,###.##")};
        for (const QString &sign : {QStringLiteral("￥"), QStringLiteral("$")})
            forms << sign + QStringLiteral("#,###.##") << QStringLiteral("#,###.##") + sign;
        return forms;
    }();
    return plain.contains(format);
}

// The part inside the brackets must itself be a plain format: "(#,###)" qualifies through "#,###".
bool isBracketed(const QString &format)
{
    return format.size() > 2 && format.startsWith(u'(') && format.endsWith(u')') &&
           isPlain(format.mid(1, format.size() - 2));
}

// Raises an error for a text that is not a number; callers deal with empty texts beforehand.
double numberOf(const QString &valueText)
{
    const std::optional<double> number = text::parseNumber(valueText);
    if (!number)
        throw db::Error(QStringLiteral("'%1' 不是有效的数值").arg(valueText));
    return *number;
}

} // namespace

// The order of the categories matters: isDateTimeFormat takes entry 4 and the format dialog takes
// entry 1, the amounts, by position.
std::vector<FormatCategory> formatCatalogue(const QString &currency)
{
    return {
        {QStringLiteral("数字"),
         {"#", "#.##", "#,###", "#,###.##", "(#)", "(#.##)", "(#,###)", "(#,###.##)"}},
        {QStringLiteral("金额"), currencyForms(currency) << capitalAmountFormat()},
        {QStringLiteral("百分比"), {"#%", "#.##%"}},
        {QStringLiteral("日期"),
         {"yyyy年mm月dd日 dddd", "yyyy年mm月dd日", "yyyy年mm月", "yyyy年", "mm月dd日", "yyyy-mm-dd", "yyyy-mm-d",
          "yyyy-mm", "yy-mm-dd", "yy-mm-d", "mm-dd", "mm-d"}},
        {QStringLiteral("日期时间"),
         {"yyyy年mm月dd日 dddd hh:mm:ss", "yyyy年mm月dd日 hh:mm:ss", "mm月dd日 hh:mm:ss", "mm月dd日 hh:mm",
          "mm月dd日 h:m", "yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd h:m:s", "yy-mm-dd hh:mm:ss", "yy-mm-dd h:m:s",
          "yy-mm-dd hh:mm", "yy-mm-d hh:mm:ss", "yy-mm-d h:m:s", "yy-mm-d h:m", "mm-dd hh:mm:ss", "mm-dd hh:mm",
          "mm-dd h:m", "mm-d hh:mm:ss", "mm-d hh:mm", "mm-d h:m"}},
        {QStringLiteral("时间"), {"hh:m", "hh:mm", "hh:mm:ss", "tt hh:m", "tt hh:mm", "tt hh:mm:ss"}},
        {QStringLiteral("页码"), {"0", "-0-", "第0页"}},
        {QStringLiteral("总页数"), {"0", "-0-", "第0页 共0页"}},
    };
}

// True only for the formats listed under 日期时间; those with a date alone or a time alone give false.
bool isDateTimeFormat(const QString &format)
{
    static const QStringList formats = formatCatalogue()[4].formats;
    return formats.contains(format);
}

QString capitalAmountFormat() { return QStringLiteral("大写金额：$$"); }

QString formattedValue(const QString &valueText, const QString &format)
{
    const bool blanks = format.endsWith(blankWhenZero);
    const QString pattern = blanks ? format.chopped(blankWhenZero.size()) : format;
    const bool plain = isPlain(pattern);
    const bool bracketed = isBracketed(pattern);
    if (plain || bracketed) {
        // Empty texts leave before numberOf, which would reject them. With ";;" a value text of
        // "0" also shows nothing.
        if (valueText.isEmpty() || (blanks && valueText == QStringLiteral("0")))
            return {};
        const double number = numberOf(valueText);
        if (plain)
            return text::formatNumber(number, pattern);
        // The brackets stand in for the minus sign. Under "(#,###.##)" 5 loses the brackets and
        // shows 5.00, while -5 is written as its absolute value with them, (5.00).
        return number >= 0 ? text::formatNumber(number, pattern.mid(1, pattern.size() - 2))
                           : text::formatNumber(std::fabs(number), pattern);
    }
    if (format == capitalAmountFormat())
        return valueText.isEmpty() ? QString() : MoneyToChinese(numberOf(valueText));
    // The sign is only appended and the value is not multiplied: "12" shows as 12%.
    if (format == QStringLiteral("#%") || format == QStringLiteral("#.##%"))
        return valueText + u'%';
    return valueText;
}

QString MoneyToChinese(double amount) { return text::capitalAmount(amount).value_or(QString()); }

} // namespace report
