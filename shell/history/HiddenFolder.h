// The hidden work folders of the history commands: a copy under
// construction, a copy being replaced, files staged for a restore or moved
// aside by it.
//
// Promises: the folder lies directly in the given folder (so moving out of
// it is a rename on one file system), its name begins with "." (so no
// listing of copies, tables or system files ever takes it for one of
// theirs), and it goes with everything in it when the object goes.
#pragma once

#include <QString>
#include <QTemporaryDir>

// A new hidden folder named after its purpose; db::Error when none can be made.
QTemporaryDir HiddenFolderIn(const QString &folder, const QString &purpose);
