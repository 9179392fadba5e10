// The string functions. Lengths and positions count GBK bytes, so a
// Chinese character counts 2; only the letters A-Z and a-z change case.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace TransExpression::Internal {

namespace {

int integerArgument(const QStringList &arguments, int k)
{
    int code = 0;
    const double number = NumericArgument(arguments, k, true, code);
    if (code != 0)
        throw db::Error(QStringLiteral("'%1' is not a valid integer value").arg(ResolvedText(arguments.value(k))));
    return static_cast<int>(number);
}

// The citizen identity number's sex digit: the 15th of a 15-digit number,
// else the 17th; even is female. A missing or non-digit place counts as 0.
QString sexOf(const QString &identity)
{
    const QString digit = text::byteCopy(identity, text::byteLength(identity) == 15 ? 15 : 17, 1);
    const int value = digit.size() == 1 && digit[0].isDigit() ? digit[0].digitValue() : 0;
    return value % 2 == 0 ? QStringLiteral("女") : QStringLiteral("男");
}

} // namespace

bool textFunction(const QString &name, const QStringList &arguments, QString &result)
{
    const QString first = arguments.value(0);
    if (name == u"length")
        result = QString::number(text::byteLength(ResolvedText(first)));
    else if (name == u"lowercase")
        result = text::asciiLower(ResolvedText(first));
    else if (name == u"uppercase")
        result = text::asciiUpper(ResolvedText(first));
    else if (name == u"trim")
        result = trimBlanks(ResolvedText(QuotesToApostrophes(first)));
    else if (name == u"pos")
        result = QString::number(text::bytePos(ResolvedText(QuotesToApostrophes(first)), ResolvedText(arguments.value(1))));
    else if (name == u"copy")
        result = text::byteCopy(ResolvedText(QuotesToApostrophes(first)), integerArgument(arguments, 1),
                                integerArgument(arguments, 2));
    else if (name == u"getsex")
        result = sexOf(literalText(ResolvedText(first)));
    else
        return false;
    return true;
}

} // namespace TransExpression::Internal
