// Renaming the open system: its system file, its System row and the system
// files of its history copies take the new name, and so does the working
// state at once, so that every later write of the system file goes to the
// new name and no second system file appears.
//
// Promises: no file is ever replaced (a file of the new name already there
// fails the step). When a step fails, every step made before it is taken
// back, newest first, and db::Error tells why; the working state keeps the
// old name then. The history copies' metadata stores are not touched.
#pragma once

#include <QString>

// The open system of the working state (CurSystemName, CurSystemNumber,
// CurSystemPath, CurPathName) takes the name, which has passed the name
// checks. Renaming to the current name changes nothing.
void RenameOpenSystem(const QString &newName);
