// The function names as the language reads them: which texts are function
// names, how many arguments the evaluable ones take, and the count check
// the evaluator runs before a function takes its arguments.
#include "formula/TDMF.h"
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"
#include "platform/text/AsciiCase.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace TransExpression {

namespace {

const QSet<QString> &functionNameSet()
{
    static const QSet<QString> names(Internal::lowerCaseFunctionNames().begin(),
                                     Internal::lowerCaseFunctionNames().end());
    return names;
}

const QHash<QString, int> &argumentCounts()
{
    static const QHash<QString, int> counts = [] {
        QHash<QString, int> made;
        const struct {
            int count;
            const char *names;
        } groups[] = {
            {0, "date pi time"},
            {1, "arccos arcsin arctan cnumber cos datetostr dayof degtorad exp fieldtablefor getbirthday getsex "
                "int length ln log10 lowercase monthof odd radtodeg round sin smalltobig sqr sqrt strtodate "
                "tablefor tan trim uppercase yearof"},
            {2, "arctan2 max min pos roundex"},
            {3, "cellintable2 copy iif"},
            {4, "cellinfieldtable2 cellintable totalformemotable"},
            {6, "cellinfieldtable"},
        };
        for (const auto &group : groups)
            for (const QString &name : QString::fromLatin1(group.names).split(u' '))
                made.insert(name, group.count);
        return made;
    }();
    return counts;
}

// Tokens are lower case already: fold only a text that needs it.
QString lowered(const QString &text)
{
    const bool hasCapital = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    return hasCapital ? text::asciiLower(text) : text;
}

} // namespace

const QStringList &Internal::lowerCaseFunctionNames()
{
    static const QStringList names = [] {
        QStringList lower;
        for (const QString &name : TDMF::GetFunctionNames(QStringLiteral("所有函数")))
            lower << text::asciiLower(name);
        return lower;
    }();
    return names;
}

bool IsFunctionName(const QString &text)
{
    // Every name starts with a Latin letter: references and numbers fail at once.
    if (text.isEmpty() || !((text.front() >= u'a' && text.front() <= u'z') || (text.front() >= u'A' && text.front() <= u'Z')))
        return false;
    return functionNameSet().contains(lowered(text));
}

std::optional<int> FunctionArgumentCount(const QString &name)
{
    const auto found = argumentCounts().constFind(lowered(name));
    if (found == argumentCounts().constEnd())
        return std::nullopt;
    return *found;
}

bool CheckArgumentCount(const TNewStack &valueStack, const QString &name)
{
    const QString lower = lowered(name);
    if (!IsFunctionName(lower) || lower == u"tablefor" || lower == u"fieldtablefor")
        return true;
    return Internal::argumentsFit(valueStack, FunctionArgumentCount(lower));
}

bool Internal::argumentsFit(const TNewStack &valueStack, std::optional<int> count)
{
    if (!count)
        return false;
    if (*count == 0)
        return true;
    // The arguments and the commas between them lie on top: value , value ...
    int commas = 0;
    for (int i = 0; i < 2 * *count - 1; ++i) {
        const int index = valueStack.Count() - i;
        if (index >= 1 && valueStack.Holds(index, u','))
            ++commas;
    }
    return commas == *count - 1;
}

} // namespace TransExpression
