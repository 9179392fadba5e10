// The numbering of new rows; see AutoNumbers.h.
#include "shell/tables/AutoNumbers.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/FieldKind.h"

namespace AutoNumbers {

namespace {

// For 0 or fewer digits the result is 1. 10^18 is the largest power of ten a qint64 holds, so
// callers must keep digits at 18 or below.
qint64 powerOfTen(int digits)
{
    qint64 power = 1;
    for (int i = 0; i < digits; ++i)
        power *= 10;
    return power;
}

void writePlainNumber(db::Field &field, const QString &number)
{
    if (db::isTextKind(field.kind()) || field.kind() == db::FieldKind::SmallInt || field.kind() == db::FieldKind::Integer)
        field.setAsString(number);
}

} // namespace

qint64 LeadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, hence the extra ASCII test. " 12a3" gives 12,
    // while "-5" gives 0 because a sign is no digit.
    while (digits < trimmed.size() && trimmed.at(digits).isDigit() && trimmed.at(digits).unicode() < 128)
        ++digits;
    return digits == 0 ? 0 : trimmed.left(digits).toLongLong();
}

QString ZeroPadded(qint64 number, int width)
{
    // Beyond 18 digits the power no longer fits: pad the text instead.
    if (width > 18)
        return QString::number(number).rightJustified(width, u'0', true);
    // With width 4 and number 12, 10000 + 12 is "10012", and dropping the first character leaves
    // "0012".
    return QString::number(powerOfTen(width) + number).mid(1);
}

void WriteNextNumber(db::Field &field, const NumberRule &rule, const QString &previous, int width)
{
    const QString held = field.asString();
    if (!held.isEmpty() && held != QLatin1String("0"))
        return;
    if (rule.twoPart) {
        // For prefixLength 2 and width 5, "AB007" splits into "AB" and "007"; with step 1 and zero
        // padding the new number is "AB008".
        const int suffixLength = width - rule.prefixLength;
        const QString prefix = previous.left(rule.prefixLength);
        const QString suffix = previous.mid(rule.prefixLength, suffixLength);
        bool whole = false;
        qint64 counted = suffix.toLongLong(&whole);
        // An empty suffix lands here too, for example when there is no previous value: a strict
        // rule then throws, a lenient one counts from 0.
        if (!whole) {
            if (rule.strictSuffix)
                throw db::Error(QStringLiteral("“%1”不是有效的整数值").arg(suffix));
            counted = LeadingNumber(suffix);
        }
        const qint64 number = counted + rule.step;
        if (rule.insertZero)
            field.setAsString(prefix + ZeroPadded(number, suffixLength));
        else
            writePlainNumber(field, prefix + QString::number(number));
        return;
    }
    // One-part numbers advance by paddedStep when padded and by step when not, so the two settings
    // are not interchangeable.
    const qint64 last = LeadingNumber(previous);
    if (rule.insertZero)
        field.setAsString(ZeroPadded(last + rule.paddedStep, width));
    else
        writePlainNumber(field, QString::number(last + rule.step));
}

} // namespace AutoNumbers
