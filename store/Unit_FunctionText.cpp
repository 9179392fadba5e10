// Text routines shared by the stores and the formula functions; see
// Unit_FunctionText.h.
#include "store/Unit_FunctionText.h"

namespace Unit_Function {
namespace {

// Fills the remaining `missing` places of `chosen` from position `from`
// (0-based) on, in increasing position order.
void combine(const QString &characters, qsizetype missing, qsizetype from, QString &chosen, QString &output)
{
    if (missing == 0) {
        output += chosen;
        output += u',';
        return;
    }
    for (qsizetype position = from; position + missing <= characters.size(); ++position) {
        chosen += characters[position];
        combine(characters, missing - 1, position + 1, chosen, output);
        chosen.chop(1);
    }
}

} // namespace

QString ReplaceFirst(const QString &text, const QString &part, const QString &replacement)
{
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return replacement + text;
    QString result = text;
    return result.replace(at, part.size(), replacement);
}

void BuildCombinations(const QString &characters, int size, int depth, QString &output, int start)
{
    const qsizetype missing = qsizetype(size) - depth + 1;
    if (missing <= 0 || start < 1)
        return;
    QString chosen;
    combine(characters, missing, start - 1, chosen, output);
}

} // namespace Unit_Function
