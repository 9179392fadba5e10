// ASCII-only case folding; see AsciiCase.h for why nothing else is touched.
#include "platform/text/AsciiCase.h"

namespace text {
namespace {

// The two cases lie 32 apart: 'A' is 65, 'a' is 97. Units outside the range, halves of surrogate
// pairs among them, come back as they are.
char16_t lowerUnit(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit; }
char16_t upperUnit(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; }

template <typename Fold>
QString folded(const QString &text, Fold fold)
{
    QString result = text;
    // The non-const loop detaches result from text, so the caller's string keeps its case.
    for (QChar &character : result)
        character = QChar(fold(character.unicode()));
    return result;
}

} // namespace

QString asciiLower(const QString &text) { return folded(text, lowerUnit); }
QString asciiUpper(const QString &text) { return folded(text, upperUnit); }

bool equalsIgnoringAsciiCase(const QString &a, const QString &b)
{
    // Folding maps one unit to one unit, so the lengths must agree; this also keeps b[i] in range.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lowerUnit(a[i].unicode()) != lowerUnit(b[i].unicode()))
            return false;
    }
    return true;
}

} // namespace text
