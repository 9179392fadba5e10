// What the users dialog holds between its opening and its 确定: every user
// with his pending type, password digest, menu rights and rights entries,
// the users added, deleted and renamed meanwhile, and the systems whose
// rights it edits. Plain values: tests drive it without a screen, and the
// dialog only binds its list and buttons to it.
//
// Promises:
// - The lists UserTypes, UserPasswords, UserRights, Users and UserIDs are
//   parallel to the rows (same index); Users[i].Systems[k] is the entry of
//   SystemNumbers[k], whose store is SystemConnStrs[k].
// - Every write to a stored user goes by the User_ID read when the dialog
//   opened, never by name: deletions first, then renames and updates, then
//   inserts, so a name deleted and given again, or two users trading names,
//   touch only their own rows.
// - Each store is written inside one transaction: a failed statement leaves
//   that store's rows as they were. Write() may run again after an error and
//   doubles nothing: a user once inserted keeps his new User_ID, and a
//   system whose rights were written counts them as stored.
// - An entry that equals what its store holds is not written.
// - A system whose store cannot be read while loading is left out of the
//   lists altogether, so nothing is ever written into it.
#pragma once

#include "store/Unit_DM.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>
#include <vector>

class UserSetState {
public:
    QStringList UserTypes;     // "0" a super user, "1" an ordinary user
    QStringList UserPasswords; // digests; empty for a user who has none yet
    QStringList UserRights;    // menu-rights strings
    std::vector<Unit_DM::TUser> Users;
    // The User_ID of each row as stored; 0 for a user not stored yet.
    std::vector<qint32> UserIDs;

    QStringList AddedUsers;                               // names of the users not stored yet
    std::vector<qint32> DeletedUsers;                     // User_IDs of stored users deleted
    std::vector<std::pair<QString, QString>> NameChanges; // (stored name, current name)

    QStringList SystemNumbers; // decimal text, in the store's order
    QStringList SystemConnStrs;

    // The User_ID of the logged-in user when the dialog opened; 0 when no
    // stored user bore his name.
    qint32 OperatorID = 0;

    // Reads the users of the manager store and every system's rights; the
    // operator is Unit_Initialize::OperatorName. Returns the names of the
    // systems whose Data.mdb could not be read: they are left out. An error
    // of the manager store raises db::Error.
    QStringList Load(const QString &managerConnection, const QString &databasePassword);

    int rowCount() const { return int(Users.size()); }
    // The row bearing the name, -1 when none does.
    int rowOf(const QString &name) const;
    const QString &nameOf(int row) const { return Users.at(size_t(row)).UserName; }
    // The operator's row, -1 when he has none.
    int operatorRow() const;
    bool isOperator(int row) const { return row >= 0 && row == operatorRow(); }
    // A super user by his pending type; an operator in no row is none.
    bool operatorIsSuper() const;

    // A new row of an ordinary user with no rights and no password. False,
    // and nothing added, when the name is blank or already a row's.
    bool AddUser(const QString &name);
    void DeleteUser(int row);
    // False, and nothing changed, for a blank name or one a row bears.
    bool RenameUser(int row, const QString &newName);
    void SetPassword(int row, const QString &password);

    // 确定: stores every pending change (see the promises above). After the
    // manager store is written, Unit_Initialize::OperatorName follows a
    // rename of the operator. A store's error raises db::Error.
    void Write(const QString &managerConnection);

private:
    // Writes SysUser; returns for each row whether the store holds it now
    // (a user deleted elsewhere meanwhile is skipped).
    std::vector<bool> writeUsers(const QString &managerConnection);
    void writeRights(size_t system, const std::vector<bool> &storedRows);
    void removeRow(int row);

    // Each row's entries as their stores hold them.
    std::vector<std::vector<Unit_DM::TSystemID>> storedEntries;
};
