// Capital Chinese numerals for amounts (SmallToBig) and plain numbers
// (CNumber). Every digit of the two-decimal form is written with the unit
// of its place; zeros are not merged, so the text has one numeral per digit.
#include "formula/Unit_Function.h"

#include "platform/db/Error.h"

#include <iterator>

namespace Unit_Function {

namespace {

const char16_t numerals[] = u"零壹贰叁肆伍陆柒捌玖";

// Units by place, the hundredths first (place -2 at index 0).
const char16_t *const units[] = {u"分", u"角", u"元", u"拾", u"佰", u"千", u"万",
                                 u"拾", u"佰", u"千", u"亿", u"拾", u"佰", u"千"};

QString capitalDigits(double value, bool moneyUnits)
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
        const int index = place + 2;
        if (index < int(std::size(units)) && (moneyUnits || place > 0))
            unit = QString::fromUtf16(units[index]);
        pieces.prepend(QChar(numerals[c.unicode() - u'0']) + unit);
        ++place;
    }
    return pieces;
}

} // namespace

QString SmallToBigText(double value) { return capitalDigits(value, true); }

QString CNumberText(double value) { return capitalDigits(value, false); }

} // namespace Unit_Function
