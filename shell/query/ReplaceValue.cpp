// The conversion table of replacements; see ReplaceValue.h.
#include "shell/query/ReplaceValue.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"

#include <cmath>
#include <limits>

namespace ReplaceValue {

namespace {

// Converting a typed text starts with the field's kind: text and memo fields take the text
// unchanged, and readerOf() picks a reader function for the other kinds it knows. A blank text
// becomes null before a reader runs; otherwise the reader parses the text and answers with an
// outcome and a value. The readers share one signature, so they can be handed around as plain
// function pointers, and those that call the data layer turn its db::Error into an outcome.
// Nothing here keeps state between calls.
Conversion accepted(db::Value value) { return {Outcome::Accepted, std::move(value)}; }
Conversion notAValue(db::Value standIn = {}) { return {Outcome::NotAValue, std::move(standIn)}; }

// Parses in 64 bits first and then checks the range of Integer, so an overflow is refused instead
// of wrapped: 2147483648 is NotAValue for qint32 but accepted for qint64. A text such as 12.5 is
// no whole number and fails the parse.
template <typename Integer>
Conversion integer(const db::Field &, const QString &text)
{
    bool isInteger = false;
    const qint64 number = text.trimmed().toLongLong(&isInteger);
    if (!isInteger || number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
        return notAValue();
    return accepted(number);
}

// A number: true when not 0; otherwise the words the data layer reads.
Conversion truth(const db::Field &field, const QString &text)
{
    // The number test comes first, so 5 gives true and 0.0 gives false; only a text that is no
    // number reaches the data layer's parser.
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (isNumber)
        return accepted(number != 0);
    try {
        return accepted(db::parseFieldText(field.kind(), text, field.name()));
    } catch (const db::Error &) {
        return notAValue(false);
    }
}

Conversion number(const db::Field &field, const QString &text)
{
    db::Value value;
    try {
        value = db::parseFieldText(field.kind(), text, field.name());
    } catch (const db::Error &) {
        return notAValue();
    }
    if (field.precision() > 0) {
        // The whole part, sign included, must fit before the point and the decimals.
        const qint64 whole = std::llround(db::readAs<double>(value));
        // With precision 8 and scale 2, 8 - 2 - 1 leaves 5 characters. 12345.67 rounds to 12346
        // and fits; -12345.67 gives -12346, 6 characters with the sign, and is TooLarge. Rounding
        // counts too: 99999.6 becomes 100000 and is refused.
        if (QString::number(whole).size() > field.precision() - field.scale() - 1)
            return {Outcome::TooLarge, db::Value()};
    }
    return accepted(value);
}

Conversion parsed(const db::Field &field, const QString &text)
{
    try {
        return accepted(db::parseFieldText(field.kind(), text, field.name()));
    } catch (const db::Error &) {
        return notAValue();
    }
}

using Reader = Conversion (*)(const db::Field &, const QString &);

// A null result means the kind takes no replacement, so callers must test it before the call.
Reader readerOf(db::FieldKind kind)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return integer<qint32>;
    case FieldKind::LargeInt:
        return integer<qint64>;
    case FieldKind::Boolean:
        return truth;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return number;
    case FieldKind::Date:
    case FieldKind::DateTime:
        return parsed;
    default:
        return nullptr;
    }
}

} // namespace

Conversion convert(const db::Field &field, const QString &replacement)
{
    const db::FieldCategory category = db::categoryOf(field.kind());
    if (category == db::FieldCategory::Text || category == db::FieldCategory::Memo)
        return accepted(replacement);
    const Reader reader = readerOf(field.kind());
    // Tested before the blank text, so a kind without a reader answers NotWritten even when the
    // text is empty.
    if (!reader)
        return {};
    if (replacement.trimmed().isEmpty())
        return accepted(db::Value());
    return reader(field, replacement);
}

} // namespace ReplaceValue
