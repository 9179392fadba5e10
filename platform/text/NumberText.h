// The text form of numbers shared by the formula language and the data layer.
//
// numberText writes at most 15 significant digits with "." as the decimal
// point, whatever the user's locale: no trailing zeros, no point for integral
// values, "-" for negatives, and negative zero as "0". Magnitudes of 1E15 and
// above or below 1E-5 are written with an exponent: mantissa, "E", the
// exponent without "+" or leading zeros ("1.5E-7", "1E15"). Not-a-number and
// the infinities are "NAN", "INF" and "-INF".
//
// parseNumber reads what users type and what stored texts hold: blanks
// around, an optional sign, digits with an optional "." (either side may be
// empty, not both), an optional exponent "e"/"E" with optional sign and
// digits. Anything else, and values beyond the double range, give nullopt.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace text {

QString numberText(double value);

// The digits numberText writes for a finite value, without sign, point or
// trailing zeros, and the power of ten of the first one: 1250 is {"125",
// 3}, -0.05 is {"5", -2}, 0 is {"0", 0}.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};
SignificantDigits significantDigitsOf(double value);
std::optional<double> parseNumber(const QString &text);

// value divided by 10 to the power -decimals, rounded to the nearest integer
// with halves going to the even neighbour, times 10 to the power -decimals:
// roundTo(2.5, 0) is 2, roundTo(3.5, 0) is 4, roundTo(35, -1) is 40.
double roundTo(double value, int decimals);

} // namespace text
