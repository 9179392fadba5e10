// The quoted literals of a statement text: a stretch from a double or a
// single quote to the next quote of the same kind. The summary statements
// keep the values a user typed between quotes, so whatever rewrites the
// rest of such a text (lower-casing it, cutting it into statements) leaves
// those stretches as they are. A quote that is never closed makes the rest
// of the text one literal.
#pragma once

#include <QList>
#include <QString>

namespace text {

struct TextPart {
    QString text;
    bool literal = false; // quotes included
};

// The text cut into its literals and the stretches between them, in order;
// joining the parts gives the text back.
QList<TextPart> splitAtLiterals(const QString &text);

} // namespace text
