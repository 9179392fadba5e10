// The checks a system name and a system folder name pass before a system is
// made or renamed. A system name becomes the name of its system file and a
// folder name a folder directly below the program folder, so neither may
// reach another folder or carry characters that no file name should hold;
// neither may be in use by another system, whatever the case of its Latin
// letters, since the stores the program exchanges files with ignore it.
//
// Each check gives the message that refuses the name, or an empty text when
// the name may be used; none of them changes anything.
#pragma once

#include "shell/system/StoredSystems.h"

#include <QString>
#include <vector>

// `renamedSystem` is the number of the system that takes the name (its own
// name does not count as used); 0 for a new system.
QString SystemNameProblem(const QString &name, const std::vector<StoredSystem> &systems, qint32 renamedSystem = 0);

// The folder of a new system below the program folder (Unit_Initialize's
// AppPath): besides the name, no ";", "=" or quote (the folder is a value of
// the system's connection strings), never a folder the program keeps for
// itself, one that another system uses (or lies in, or holds), nor one that
// already holds a metadata store or a system file.
QString SystemFolderProblem(const QString &folderName, const std::vector<StoredSystem> &systems);
