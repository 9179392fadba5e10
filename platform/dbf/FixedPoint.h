// The text that N and F fields store for a number: fixed-point with the
// field's decimals, right-aligned behind blanks.
//
// Promises:
// - The number is rounded half away from zero on its 15 significant digits
//   (all that a double holds reliably), as FoxPro rounds: 2.675, whose double
//   lies just below it, stores as "2.68", and 0.125 with two decimals as "0.13".
// - A negative number that rounds to zero stores as zero, without "-".
// - Digits past the 15th are zeros: 1e17 stores as "100000000000000000".
// - Nothing is allocated: this sits in the loop of every insert.
#pragma once

namespace dbf {

// Writes the finite number with `decimals` decimals into the `width` bytes
// at field; false, writing nothing, when the text needs more than width bytes.
bool writeFixedPoint(double number, int decimals, int width, char *field);

} // namespace dbf
