// Capital Chinese numerals: amounts of money (SmallToBig) in the voucher
// form that platform/text writes for the whole program, and plain numbers
// (CNumber), whose every digit of the two-decimal form is written with the
// unit of its place, zeros not merged.
#include "formula/Unit_Function.h"

#include "platform/db/Error.h"
#include "platform/text/CapitalAmount.h"
#include "platform/text/NumberText.h"

#include <iterator>

namespace Unit_Function {

namespace {

const char16_t numerals[] = u"零壹贰叁肆伍陆柒捌玖";

// Units by place of the digits left of the units digit (place 1 at index 0).
const char16_t *const units[] = {u"拾", u"佰", u"千", u"万", u"拾", u"佰", u"千", u"亿", u"拾", u"佰", u"千"};

} // namespace

QString SmallToBigText(double value)
{
    if (const std::optional<QString> amount = text::capitalAmount(value))
        return *amount;
    throw db::Error(QStringLiteral("金额%1没有大写形式").arg(text::numberText(value)));
}

QString CNumberText(double value)
{
    const QString digits = QString::number(value, 'f', 2);
    QString pieces;
    int place = -2;
    // From the last digit to the first, so that each knows its place.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits[i];
        if (c == u'.')
            continue;
        if (c < u'0' || c > u'9')
            throw db::Error(QStringLiteral("'%1' is not a valid integer value").arg(c));
        QString unit;
        if (place > 0 && place <= int(std::size(units)))
            unit = QString::fromUtf16(units[place - 1]);
        pieces.prepend(QChar(numerals[c.unicode() - u'0']) + unit);
        ++place;
    }
    return pieces;
}

} // namespace Unit_Function
