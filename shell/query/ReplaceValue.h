// How a replacement text becomes the value written into a field, by the
// field's kind: texts and memos as typed, numbers, truth values and dates
// as read. Kinds a replacement cannot be typed for (small integers, words,
// times, binary and picture fields) take nothing.
//
// Promises: convert() never raises and never writes; it tells whether the
// text is a value the field takes, is none, or is a number whose whole part
// the field's width cannot hold (a width and scale of its own; a field
// without one holds any number).
#pragma once

#include "platform/db/Field.h"

#include <QString>

namespace ReplaceValue {

enum class Outcome {
    Accepted,   // value holds what to write
    NotAValue,  // value holds the stand-in: null, false for a truth value
    TooLarge,   // value holds null
    NotWritten, // the field's kind takes no replacement
};

struct Conversion {
    Outcome outcome = Outcome::NotWritten;
    db::Value value;
};

// An empty text clears a field that is not a text.
Conversion convert(const db::Field &field, const QString &replacement);

} // namespace ReplaceValue
