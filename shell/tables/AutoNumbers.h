// Automatic numbers of new rows: the number that follows a previous value,
// written into the numbered field. Data-table rows (their TableInput rules)
// and field-table rows (their MemoTableInput rules) are numbered here alike.
//
// Promises:
// - A field that already holds a text other than "0" (a default gave it
//   one) keeps it.
// - A two-part number keeps the previous value's prefix and counts on its
//   suffix; a one-part number counts on the previous value's leading digits
//   (0 when it has none). Zero padding is done on 64-bit numbers as text,
//   so it works for any width.
// - A number without padding goes into text and whole-number fields only;
//   a padded one is written as text whatever the field's kind.
#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Field;
}

namespace AutoNumbers {

struct NumberRule {
    qint64 step = 1;
    // What a zero-padded one-part number adds to the previous one.
    qint64 paddedStep = 1;
    bool twoPart = false;
    int prefixLength = 0;
    bool insertZero = false;
    // A suffix that is not a whole number is an error (db::Error naming it)
    // when strict, else it counts as its leading digits.
    bool strictSuffix = true;
};

// The leading digits of the trimmed text as a number; 0 when it has none.
qint64 LeadingNumber(const QString &text);

// The number written with leading zeros to the width: 10^width + number
// without its first digit, which is that while 0 <= number < 10^width.
QString ZeroPadded(qint64 number, int width);

// Numbers the field (of width `width`) after the previous value.
void WriteNextNumber(db::Field &field, const NumberRule &rule, const QString &previous, int width);

} // namespace AutoNumbers
