// Finding a file the way the program's stored names expect.
//
// Names in stored texts and statements were written for a file system that
// ignores case ("data.mdb" for "Data.mdb"); on Linux the exact name wins, and
// otherwise an entry of the same folder whose name differs only in the case
// of its ASCII letters is taken.
#pragma once

#include <QString>

namespace db {

// The path of the existing file, or an empty text when there is none.
QString existingFileIgnoringCase(const QString &path);

} // namespace db
