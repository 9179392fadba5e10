// The string functions. Lengths and positions count GBK bytes, so a
// Chinese character counts 2; only the letters A-Z and a-z change case.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace TransExpression::Internal {

namespace {

int integerArgument(const FunctionArguments &arguments, int k)
{
    int code = 0;
    return static_cast<int>(NumericArgument(arguments, k, true, code));
}

// The citizen identity number's sex digit: the 15th of a 15-place number,
// the 17th of an 18-place one; even is female. Any other number, or a
// place that holds no digit, has no sex to tell.
QString sexOf(const QString &identity)
{
    const qsizetype place = identity.size() == 15 ? 15 : (identity.size() == 18 ? 17 : 0);
    const QChar digit = place > 0 ? identity[place - 1] : QChar();
    if (digit < u'0' || digit > u'9')
        return {};
    return (digit.unicode() - u'0') % 2 == 0 ? QStringLiteral("女") : QStringLiteral("男");
}

} // namespace

bool textFunction(const QString &name, const FunctionArguments &arguments, QString &result)
{
    const QString first = arguments.value(0);
    if (name == u"length")
        result = QString::number(text::byteLength(ResolvedText(first)));
    else if (name == u"lowercase")
        result = text::asciiLower(ResolvedText(first));
    else if (name == u"uppercase")
        result = text::asciiUpper(ResolvedText(first));
    else if (name == u"trim")
        result = trimBlanks(ResolvedText(first));
    else if (name == u"pos")
        result = QString::number(text::bytePos(ResolvedText(first), ResolvedText(arguments.value(1))));
    else if (name == u"copy")
        result = text::byteCopy(ResolvedText(first), integerArgument(arguments, 1), integerArgument(arguments, 2));
    else if (name == u"getsex")
        result = sexOf(ResolvedText(first));
    else
        return false;
    return true;
}

} // namespace TransExpression::Internal
