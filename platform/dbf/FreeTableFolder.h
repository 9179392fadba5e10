// The free tables of one folder by name: the file a statement's table name
// stands for, and the file a new table of that name gets.
//
// Table names find their files without regard to ASCII case, and every name,
// of a new table or an existing one, must be a plain file name: nothing that
// could lead out of the folder or to a hidden file (TableFiles.h). So a name
// taken from a statement never reads or writes anything but a .dbf in the
// folder.
#pragma once

#include <QString>

namespace dbf {

// The table's file; db::Error "表“X”不存在。" when there is none, and the
// refusal of checkTableName (TableFiles.h) for a name that is no table name.
QString existingTablePath(const QString &folder, const QString &name);

// Where a new table of that name goes; db::Error when the name cannot be
// a file name.
QString newTablePath(const QString &folder, const QString &name);

} // namespace dbf
