// Quoting of names; see SqlName.h.
#include "platform/db/SqlName.h"

#include "platform/db/Error.h"

#include <algorithm>

namespace db {

// Checks the name, then wraps it unchanged: blanks around it stay inside the quotes, though blanks
// alone are refused. "a b" passes, a tab between the letters throws.
QString quotedName(const QString &name)
{
    const bool unsafe = std::any_of(name.begin(), name.end(),
                                    [](QChar c) { return c == u'`' || c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (name.trimmed().isEmpty() || unsafe)
        throw Error(QStringLiteral("名称“%1”不能用在SQL语句中。").arg(name));
    return u'`' + name + u'`';
}

} // namespace db
