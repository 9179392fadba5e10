// Number texts built on std::to_chars and std::from_chars, which ignore the
// C locale that Qt sets from the environment (a German desktop must not turn
// "1.5" into "1,5" or refuse to read it).
#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace text {
namespace {

constexpr int significantDigits = 15;
constexpr int smallestFixedExponent = -5;

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether text (already trimmed) is a number in the accepted syntax.
bool hasNumberSyntax(QStringView text)
{
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissaDigits = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

} // namespace

SignificantDigits significantDigitsOf(double value)
{
    if (value == 0)
        return {"0", 0};
    // "d.dddddddddddddde±x": the digits rounded to 15, and the exponent of
    // the rounded value, which decides the form.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, significantDigits - 1);
    const std::string scientific(buffer, written.ptr);
    const auto ePosition = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePosition - 2);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, std::stoi(scientific.substr(ePosition + 1))};
}

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0"); // negative zero included

    const auto [digits, exponent] = significantDigitsOf(value);
    std::string result = value < 0 ? "-" : "";
    if (exponent >= significantDigits || exponent < smallestFixedExponent) {
        result += digits.substr(0, 1);
        if (digits.size() > 1)
            result.append(".").append(digits, 1);
        result.append("E").append(std::to_string(exponent));
    } else if (exponent < 0) {
        result += "0." + std::string(-exponent - 1, '0') + digits;
    } else if (digits.size() <= std::size_t(exponent) + 1) {
        result += digits + std::string(exponent + 1 - digits.size(), '0');
    } else {
        result += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    return QString::fromLatin1(result);
}

std::optional<double> parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!hasNumberSyntax(trimmed))
        return std::nullopt;
    // from_chars takes no "+" sign; the syntax check has vouched for the rest.
    QByteArray latin = trimmed.toLatin1();
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (error != std::errc() || end != latin.constData() + latin.size())
        return std::nullopt;
    return value;
}

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, -decimals);
    // Places beyond the range of doubles: below every digit a value can have
    // nothing changes; above all of them everything rounds to zero.
    if (scale == 0)
        return value;
    if (std::isinf(scale))
        return 0;
    const double scaled = value / scale;
    if (std::isinf(scaled))
        return value;
    // nearbyint rounds halves to even in the default rounding mode, which
    // the program never changes.
    return std::nearbyint(scaled) * scale;
}

} // namespace text
