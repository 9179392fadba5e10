// Quoted literals of statement texts; see QuotedLiterals.h.
#include "platform/text/QuotedLiterals.h"

namespace text {

// Scans from left to right, taking plain stretches and literals in turn; "from" marks where the
// next part starts, so the parts neither overlap nor leave gaps.
QList<TextPart> splitAtLiterals(const QString &text)
{
    QList<TextPart> parts;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype quote = from;
        while (quote < text.size() && text[quote] != u'"' && text[quote] != u'\'')
            ++quote;
        if (quote > from)
            parts.append({text.mid(from, quote - from), false});
        if (quote == text.size())
            break;
        // Only the same kind of quote closes a literal: "b'c" in double quotes stays one part.
        const qsizetype close = text.indexOf(text[quote], quote + 1);
        const qsizetype end = close < 0 ? text.size() : close + 1;
        parts.append({text.mid(quote, end - quote), true});
        from = end;
    }
    return parts;
}

} // namespace text
