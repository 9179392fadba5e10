// The manager database's systems and their folders; see StoredSystems.h.
#include "shell/system/StoredSystems.h"

#include "platform/db/Connection.h"
#include "platform/text/AsciiCase.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The path as the file system resolves it where it exists (links and ".."
// followed), else as written, made absolute and clean; Latin letters lowered.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // For a folder that does not exist, "/srv/App/../Data" becomes "/srv/data".
    return text::asciiLower(canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical);
}

// Both paths must come from comparablePath. The added slash keeps the match to whole folder names:
// "/app/sys" does not contain "/app/system". A root such as "/" already ends in a slash and gets
// no second one.
bool contains(const QString &outer, const QString &inner)
{
    return inner == outer || inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
}

} // namespace

QString StoredSystem::folder() const { return Unit_Initialize::ExpandSystemPath(storedPath); }

std::vector<StoredSystem> ReadStoredSystems(const QString &managerConnection)
{
    const db::ResultSet rows = db::Connection(managerConnection)
                                   .query(QStringLiteral("select SystemNumber, SystemName, SystemPath, PathName "
                                                         "from [System]"));
    std::vector<StoredSystem> systems;
    systems.reserve(rows.rows.size());
    // The column order of the query, the row indexes and the member order of StoredSystem must
    // stay in step, as the values are assigned by position.
    for (const std::vector<db::Value> &row : rows.rows)
        systems.push_back({row[0].toInt(), row[1].toString(), row[2].toString(), row[3].toString()});
    return systems;
}

bool FoldersOverlap(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QString a = comparablePath(first);
    const QString b = comparablePath(second);
    return contains(a, b) || contains(b, a);
}

// Looks in one direction only: a folder may lie inside the program folder and still be removable,
// but may not contain it. With the program in "/app", "/app/sales" passes, while "/app" and "/"
// are refused.
bool MayRemoveSystemFolder(const QString &folder, const std::vector<StoredSystem> &otherSystems)
{
    // A relative path would be taken against whatever the current folder is.
    const QString program = Unit_Initialize::AppPath;
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir() || !QDir::isAbsolutePath(program))
        return false;
    const QString own = comparablePath(folder);
    for (const QString &kept : {program, program + QStringLiteral("/System"), program + QStringLiteral("/History")})
        if (contains(own, comparablePath(kept)))
            return false;
    // The list must leave out the system being deleted, because its own folder would count as
    // contained and refuse the removal. Systems with an empty folder path are skipped.
    return std::none_of(otherSystems.begin(), otherSystems.end(), [&](const StoredSystem &other) {
        const QString otherFolder = other.folder();
        return !otherFolder.isEmpty() && contains(own, comparablePath(otherFolder));
    });
}
