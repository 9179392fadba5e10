// The plain-name check; see PlainFileName.h.
#include "platform/text/PlainFileName.h"

#include <algorithm>

namespace text {

// Refuses a name by returning true, first for path parts, then for control characters such as a
// tab.
bool leavesItsFolder(const QString &name)
{
    // Any ".." counts, so "a..b" is refused too.
    if (name == QStringLiteral(".") || name.contains(QStringLiteral("..")) || name.contains(u'/') ||
        name.contains(u'\\'))
        return true;
    return std::any_of(name.begin(), name.end(), [](QChar character) {
        return character.category() == QChar::Other_Control;
    });
}

} // namespace text
