// Table names read from files and stores; see UsableTableNames.h.
#include "store/UsableTableNames.h"

#include "platform/db/Error.h"
#include "store/TableNames.h"

namespace usablenames {

// Turns the throwing check into a returned text. Only db::Error counts as a refusal; any other
// exception passes through to the caller.
QString ProblemOf(const QString &name)
{
    try {
        tablenames::CheckTableName(name);
    } catch (const db::Error &refusal) {
        return refusal.message();
    }
    return {};
}

QStringList TakeOutUnusable(QStringList &names)
{
    QStringList problems;
    QStringList usable;
    // as_const keeps the loop from detaching the shared list.
    for (const QString &name : std::as_const(names)) {
        if (const QString problem = ProblemOf(name); problem.isEmpty())
            usable << name;
        else
            problems << problem;
    }
    // The caller's list is replaced only after the whole loop has run.
    names = std::move(usable);
    return problems;
}

} // namespace usablenames
