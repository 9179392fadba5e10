// Table names that come from a file or a store rather than from the user's
// typing: the names of a system file, of a history copy's system file, of a
// field table's metadata row.
//
// Such a name may have been crafted or damaged. As a table name it becomes
// a file name in the system folder, so a name like "../x" or "/x" would
// reach a file outside it. A name is usable exactly when it passes the
// table-name check of TableNames.h; these helpers only say which names do
// and why the others do not, in the check's own words.
#pragma once

#include <QString>
#include <QStringList>

namespace usablenames {

// Why the name cannot be a table name, or an empty text when it can.
QString ProblemOf(const QString &name);

// Takes every unusable name out of the list, the others keeping their
// order; returns the problem of each name taken out, in list order.
QStringList TakeOutUnusable(QStringList &names);

} // namespace usablenames
