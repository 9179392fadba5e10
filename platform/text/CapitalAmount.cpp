// Capital amounts; see CapitalAmount.h. The amount is worked on as whole
// cents taken from its decimal digits, never as a double, so no place can
// be off by the binary fraction of the value.
#include "platform/text/CapitalAmount.h"

#include "platform/text/NumberText.h"

#include <cmath>
#include <utility>

namespace text {
namespace {

constexpr int largestExponent = 15;

QChar numeral(quint64 digit) { return QChar(u"零壹贰叁肆伍陆柒捌玖"[digit]); }

// Cents of the magnitude: the digits down to the hundredths, one more when
// the thousandths digit is 5 or above.
quint64 centsOf(const SignificantDigits &significant)
{
    const auto digitAt = [&](int place) -> quint64 {
        const int index = significant.exponent - place;
        return index >= 0 && index < int(significant.digits.size()) ? quint64(significant.digits[size_t(index)] - '0')
                                                                     : 0;
    };
    quint64 cents = 0;
    for (int place = significant.exponent; place >= -2; --place)
        cents = cents * 10 + digitAt(place);
    return cents + (digitAt(-3) >= 5 ? 1 : 0);
}

// 1 to 9999: zeros between digits as one 零, none after the last digit.
QString groupText(quint64 number)
{
    static const char16_t *const units[] = {u"", u"拾", u"佰", u"仟"};
    QString text;
    bool zeroPending = false;
    quint64 power = 1000;
    for (int place = 3; place >= 0; --place, power /= 10) {
        const quint64 digit = number / power % 10;
        if (digit == 0) {
            zeroPending = !text.isEmpty();
            continue;
        }
        if (zeroPending)
            text += u'零';
        zeroPending = false;
        text += numeral(digit) + QString::fromUtf16(units[place]);
    }
    return text;
}

// A positive whole number: what stands above 亿 (or 万) is itself a number,
// and a remainder that does not fill the places below starts with 零.
QString integerText(quint64 number)
{
    static const std::pair<quint64, QChar> groups[] = {{100000000, u'亿'}, {10000, u'万'}};
    for (const auto &[size, unit] : groups) {
        if (number < size)
            continue;
        const quint64 rest = number % size;
        QString text = integerText(number / size) + unit;
        if (rest == 0)
            return text;
        if (rest < size / 10)
            text += u'零';
        return text + integerText(rest);
    }
    return groupText(number);
}

} // namespace

std::optional<QString> capitalAmount(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const SignificantDigits significant = significantDigitsOf(value);
    if (significant.exponent > largestExponent)
        return std::nullopt;
    const quint64 cents = centsOf(significant);
    const quint64 yuan = cents / 100;
    const quint64 jiao = cents / 10 % 10;
    const quint64 fen = cents % 10;
    QString text;
    if (value < 0 && cents > 0)
        text += u'负';
    if (yuan > 0)
        text += integerText(yuan) + u'元';
    if (jiao > 0)
        text += numeral(jiao) + u'角';
    else if (yuan > 0 && fen > 0)
        text += u'零';
    if (fen > 0)
        text += numeral(fen) + u'分';
    else
        text += cents == 0 ? QStringLiteral("零元整") : QStringLiteral("整");
    return text;
}

} // namespace text
