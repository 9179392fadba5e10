// Deleting a data table of a system: the checks that keep a table in use,
// and the removal of everything the table consists of and everything of
// the other tables that names it, so that no other table fails to open
// for want of it.
//
// Removed: the table's files in the system folder (.dbf, .cdx, .tbk, .fpt,
// .bak), its position in the ordinary users' table rights, its TableName
// row and every row of the metadata tables that carry its TableNumber, the
// files of its field tables, the relations and cascade rules that name it
// as master or detail table; and in the other tables' input conditions the
// enumerations, fills, matches and automatic inputs that take their values
// from it are switched off, their value columns emptied as the
// input-condition dialog empties a switched-off condition. Their other
// conditions stay as they were.
//
// A file that is missing or cannot be deleted is passed over; an error of
// a store ends the removal with db::Error (the steps made before stay).
//
// A table whose name is no table name (a path, a control character: a
// crafted system file or store can list one) is refused before anything
// is asked or removed; a field table of such a name keeps whatever files
// its name would reach, its rows are removed all the same.
#pragma once

#include <QString>

namespace TableDeletion {

// Why the table may not be deleted now (its name is no table name, or a
// summary or a report is made from it; the summary is named first), or an
// empty text when it may.
QString DeletionRefusal(const QString &dataConnection, int systemNumber, int tableNumber, const QString &tableName);

struct SystemStores {
    QString systemFolder;
    QString dataConnection;    // the system's Data.mdb
    QString managerConnection; // System.mdb, for the list of users
    int systemNumber = 0;
};

// Position p (1-based) of every ordinary user's rights string in the column
// (OperatTable, OperatCollect, ...) of the system becomes '0'; a user
// without rights on the system, or whose string is shorter, has no right
// there to take away. The administrator's rights are no string.
void RevokeRightsPosition(const SystemStores &system, const QString &rightsColumn, int position);

// Deletes the table's files of the folder (.dbf, .cdx, .tbk, .fpt, .bak,
// each found without regard to the case of its extension); a file that is
// missing or cannot be deleted is passed over. The name must have passed
// the table-name check: it is a file name of the folder then.
void DeleteTableFiles(const QString &folder, const QString &tableName);

// Removes the table as told above; a name that is no table name raises
// db::Error before anything is removed. The caller has closed every data
// set on its files and takes its name out of the name list and the system
// file.
void RemoveTable(const SystemStores &system, int tableNumber, const QString &tableName);

} // namespace TableDeletion
