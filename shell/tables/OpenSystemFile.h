// Rewriting the system file of the open system from the working state's
// name lists, after a command changed one of them (a table made, deleted or
// renamed).
//
// Promises: the file written is the one the system already has, found
// without regard to the letter case of its name, so no second system file
// appears beside it; the file is replaced only once the new one is
// complete, and a failure raises db::Error with the old file intact.
#pragma once

#include <QString>

// Writes CurSystemName + ".dbs" in CurSystemPath from TableList,
// CollectList and ReportList, stamped with the program's version text.
void RewriteOpenSystemFile(const QString &programVersion);
