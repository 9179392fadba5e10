// The systems listed in the manager database and the folders they own.
//
// A system's folder is stored as "./" and its name for a folder below the
// program folder, otherwise as a full path. Folders are compared as the
// real, cleaned paths with the case of Latin letters ignored, so that a
// folder is never taken for a second system, nor removed while it still
// holds the program, the manager database, the history store or another
// system, whichever way its path was written.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

struct StoredSystem {
    qint32 number = 0;
    QString name;
    QString storedPath;
    QString pathName;

    // The full path of the folder (a stored "./" stands for the program folder).
    QString folder() const;
};

// All System rows, in the order the store returns them.
std::vector<StoredSystem> ReadStoredSystems(const QString &managerConnection);

// Whether the two folders are the same or one lies inside the other.
bool FoldersOverlap(const QString &first, const QString &second);

// Whether deleting a system may remove its folder: an absolute path of an
// existing folder that holds neither the program folder, its "System" or
// "History" folder, nor the folder of any of the other systems.
bool MayRemoveSystemFolder(const QString &folder, const std::vector<StoredSystem> &otherSystems);
