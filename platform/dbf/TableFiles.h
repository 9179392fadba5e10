// Where the files of a table are: the table found by name in a folder, and
// its companions (.fpt, .dbt, .cdx) beside it.
//
// Names follow FoxPro on a case-sensitive file system: a table name matches
// without regard to ASCII case, and so does every extension, so "工资" finds
// "工资.DBF" and that table's memo is "工资.FPT" or "工资.fpt". An exact match
// wins over others. New companions take the case of the table's extension.
//
// A table name is a plain file name, or it finds nothing: no "/" or "\\", no
// control character, no leading "." and no blank at either end. So no name
// taken from a statement or a stored file reaches outside the folder or a
// hidden file in it, whether the table is new or not.
#pragma once

#include <QString>

namespace dbf {

// Raises db::Error "“X”不能用作表名。" unless name is a table name as above.
void checkTableName(const QString &name);

// The path of the table file of that name in folder; empty when none.
// Raises checkTableName's error for a name that is none.
QString findTable(const QString &folder, const QString &name);

// The existing companion with that extension ("fpt", "cdx"); empty when none.
QString companionPath(const QString &tablePath, const QString &extension);

// The name a new companion gets.
QString newCompanionPath(const QString &tablePath, const QString &extension);

} // namespace dbf
