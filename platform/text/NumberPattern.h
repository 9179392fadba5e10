// Numbers written by a pattern, as report cells show them.
//
// "0" is a digit always written, "#" a digit written when significant, "."
// the decimal point, "," between the first digit placeholder and the point
// asks for thousands separators, ";" separates the sections for positive,
// negative and zero values (an empty or missing section falls back to the
// positive one; the negative section writes the magnitude, the positive one
// puts "-" in front of a negative value). Other characters before the first
// and after the last placeholder are copied around the number; those
// between placeholders are written after it.
//
// The last integer digit and every decimal always show: "#,###" writes 5
// as 5 and 1234.5 as 1,235, "#,###.##" writes 5 as 5.00, "0,000" 5 as 0,005.
// Values are rounded to the pattern's decimals, halves away from zero, on
// their 15-significant-digit form (the digits numberText writes), so 2.675
// with "0.00" is 2.68. A value that rounds to zero has no minus sign.
// A section without placeholders is written as it stands.
#pragma once

#include <QString>

namespace text {

QString formatNumber(double value, const QString &pattern);

} // namespace text
