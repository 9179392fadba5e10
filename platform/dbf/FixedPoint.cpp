// Fixed-point texts of numbers; see FixedPoint.h.
//
// A number is first cut to at most 15 significant digits, then rounded at
// the field's decimals. Most stored numbers are short decimals (amounts,
// rates, counts) whose double lies nearest to a whole number of the field's
// smallest unit: their digits are that whole number's, found with one
// multiplication. All others take the correctly rounded 15 digits of
// std::to_chars, which rounds a number lying exactly halfway to even where
// FoxPro rounds away from zero; those halfway numbers are recognised exactly
// and rounded up here.
#include "platform/dbf/FixedPoint.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dbf {
namespace {

constexpr int significant = 15;

// Digits stand for 0.digits times 10 to the power point: at most 15 of them,
// kept from start on, with room before them for the new first digit that
// rounding up 9s brings.
struct Digits {
    char storage[significant + 1];
    int start = 1;
    int count = 0;
    int point = 1;

    char *digits() { return storage + start; }
};

constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
constexpr int maxScale = int(std::size(powersOfTen)) - 1;

// The digits of a positive magnitude when it is the double nearest to a
// decimal of at most 15 digits with at most `decimals` decimals. Such a
// decimal is what the magnitude's 15 significant digits give back (15
// digits survive the trip through a double), and rounding it at its own
// decimals changes nothing.
bool shortDecimal(double magnitude, int decimals, Digits &result)
{
    constexpr qint64 digitLimit = 1000000000000000; // 10^significant
    if (decimals > maxScale)
        return false;
    const double scale = powersOfTen[decimals];
    const double product = magnitude * scale;
    if (!(product < double(digitLimit)))
        return false;
    // Any whole number near the product will do: the check below accepts only the right one.
    const qint64 scaled = qint64(product + 0.5);
    if (scaled == 0 || scaled >= digitLimit || double(scaled) / scale != magnitude)
        return false;
    char *end = result.storage + sizeof result.storage;
    char *first = end;
    for (quint64 rest = quint64(scaled); rest > 0; rest /= 10)
        *--first = char('0' + rest % 10);
    result.start = int(first - result.storage);
    result.count = int(end - first);
    result.point = result.count - decimals;
    return true;
}

// True when magnitude times 10^shift lies exactly halfway between two whole
// numbers: with magnitude = odd * 2^exponent, that product is odd * 5^shift
// * 2^(exponent + shift), or odd / 5^-shift * 2^(exponent + shift) for a
// negative shift.
bool isHalfway(double magnitude, int shift)
{
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent); // in [0.5, 1): 53 bits at most
    quint64 odd = quint64(std::ldexp(fraction, 53));
    exponent -= 53;
    const int zeros = std::countr_zero(odd);
    odd >>= zeros;
    exponent += zeros;
    if (exponent + shift != -1)
        return false;
    if (shift >= 0)
        return true;
    quint64 power = 1;
    for (int i = 0; i < -shift; ++i) {
        if (power > odd / 5)
            return false; // 5^-shift exceeds odd, so cannot divide it
        power *= 5;
    }
    return odd % power == 0;
}

// Adds one unit at the last of the count digits; a carry out of the first
// digit makes a new first digit, and the last digit, then a zero, is dropped
// when the digits would be more than 15.
void roundUp(Digits &result)
{
    char *digits = result.digits();
    int i = result.count - 1;
    for (; i >= 0 && digits[i] == '9'; --i)
        digits[i] = '0';
    if (i >= 0) {
        ++digits[i];
        return;
    }
    --result.start;
    result.digits()[0] = '1';
    result.count = qMin(result.count + 1, significant);
    ++result.point;
}

// The 15 significant digits of a positive magnitude, rounded half away from zero.
Digits significantDigits(double magnitude)
{
    // "d.ddddddddddddddde+XX": one digit before the point, 15 after at most.
    char text[40];
    Digits result;
    const auto scientific = [&](int precision) {
        const char *end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, precision).ptr;
        const char *const e = static_cast<const char *>(std::memchr(text, 'e', size_t(end - text)));
        int exponent = 0;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
        result.digits()[0] = text[0];
        std::memcpy(result.digits() + 1, text + 2, significant - 1);
        return exponent;
    };
    const int exponent = scientific(significant - 1);
    result.point = exponent + 1;
    result.count = significant;
    if (isHalfway(magnitude, significant - 1 - exponent)) {
        // A halfway number has exactly 16 digits, the last a 5.
        scientific(significant);
        roundUp(result);
    }
    return result;
}

// Keeps the digits down to the decimals' place, rounding half away from zero.
void roundAt(Digits &result, int decimals)
{
    const int keep = result.point + decimals;
    if (keep >= result.count)
        return;
    if (keep < 0) {
        result.count = 0;
        return;
    }
    const bool up = result.digits()[keep] >= '5';
    result.count = keep;
    if (up)
        roundUp(result);
}

} // namespace

bool writeFixedPoint(double number, int decimals, int width, char *field)
{
    const double magnitude = std::fabs(number);
    Digits digits;
    if (magnitude != 0 && !shortDecimal(magnitude, decimals, digits)) {
        digits = significantDigits(magnitude);
        roundAt(digits, decimals);
    }
    // The digits now end at the decimals' place or before it.
    const char *const kept = digits.digits();
    const bool minus = number < 0 && std::any_of(kept, kept + digits.count, [](char c) { return c != '0'; });
    const int whole = digits.point > 0 ? digits.point : 1;
    const qint64 length = qint64(minus) + whole + (decimals > 0 ? decimals + 1 : 0);
    if (length > width)
        return false;
    const auto digitAt = [&](int index) { return index >= 0 && index < digits.count ? kept[index] : '0'; };
    // From the right: the decimals, the point, the whole digits, the sign, blanks.
    char *at = field + width;
    for (int i = decimals - 1; i >= 0; --i)
        *--at = digitAt(digits.point + i);
    if (decimals > 0)
        *--at = '.';
    for (int i = whole - 1; i >= 0; --i)
        *--at = digitAt(digits.point > 0 ? i : -1);
    if (minus)
        *--at = '-';
    while (at > field)
        *--at = ' ';
    return true;
}

} // namespace dbf
