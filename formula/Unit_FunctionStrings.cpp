// The plain text helpers of Unit_Function.
#include "formula/Unit_Function.h"

namespace Unit_Function {

// Builds changed copies of a text; with 1-based positions, replacing 2 in "abc" by "X" gives
// "aXc".
QString ReplaceCharAt(const QString &text, const QString &replacement, int position)
{
    if (position <= 0)
        return text;
    // Any positive position replaces a text of one character or none whole.
    if (text.size() < 2)
        return replacement;
    if (position > text.size())
        return text + replacement;
    return text.left(position - 1) + replacement + text.mid(position);
}

QString Replicate(const QString &text, int count) { return count <= 0 ? QString() : text.repeated(count); }

} // namespace Unit_Function
