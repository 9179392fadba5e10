// The users dialog's pending rows and their edits; see UserSetState.h.
#include "shell/users/UserSetState.h"

#include "store/PasswordDigest.h"
#include "store/RightsStrings.h"

#include <algorithm>

namespace {

// Edits the pending users, kept in parallel lists, without touching a store. Adding, deleting and
// renaming also leave a record for later: AddedUsers, DeletedUsers and NameChanges. A User_ID of 0
// marks a row not stored yet and decides which record an edit changes. AddUser and RenameUser
// refuse a name already in a row, so a current name is enough to find a rename's record.
template <typename List>
void eraseAt(List &list, int row)
{
    list.erase(list.begin() + row);
}

bool isBlank(const QString &name) { return name.trimmed().isEmpty(); }

} // namespace

int UserSetState::rowOf(const QString &name) const
{
    const auto found =
        std::find_if(Users.begin(), Users.end(), [&](const Unit_DM::TUser &user) { return user.UserName == name; });
    return found == Users.end() ? -1 : int(found - Users.begin());
}

int UserSetState::operatorRow() const
{
    // Added rows carry User_ID 0 as well, so a search for 0 could take a new user for the
    // operator.
    if (OperatorID == 0)
        return -1;
    const auto found = std::find(UserIDs.begin(), UserIDs.end(), OperatorID);
    return found == UserIDs.end() ? -1 : int(found - UserIDs.begin());
}

bool UserSetState::operatorIsSuper() const
{
    const int row = operatorRow();
    return row >= 0 && UserTypes.at(row) == QLatin1String("0");
}

bool UserSetState::AddUser(const QString &name)
{
    if (isBlank(name) || rowOf(name) >= 0)
        return false;
    AddedUsers << name;
    UserTypes << QStringLiteral("1");
    UserPasswords << QString();
    UserRights << RightsStrings::NoMenuRights();
    UserIDs.push_back(0);
    Unit_DM::TUser user{name, {}};
    std::vector<Unit_DM::TSystemID> stored;
    // The same empty entry also counts as the stored one, so Write has no rights to insert until
    // the entry is edited.
    for (const QString &number : SystemNumbers) {
        user.Systems.push_back(RightsStrings::EmptyEntry(number.toInt()));
        stored.push_back(user.Systems.back());
    }
    Users.push_back(std::move(user));
    storedEntries.push_back(std::move(stored));
    return true;
}

void UserSetState::DeleteUser(int row)
{
    const QString &name = nameOf(row);
    // name refers to the string inside Users, so removeRow has to come last.
    if (UserIDs.at(size_t(row)) == 0)
        AddedUsers.removeAll(name);
    else
        DeletedUsers.push_back(UserIDs.at(size_t(row)));
    std::erase_if(NameChanges, [&](const auto &change) { return change.second == name; });
    removeRow(row);
}

bool UserSetState::RenameUser(int row, const QString &newName)
{
    if (isBlank(newName) || rowOf(newName) >= 0)
        return false;
    Unit_DM::TUser &user = Users.at(size_t(row));
    if (UserIDs.at(size_t(row)) == 0) {
        AddedUsers.replace(AddedUsers.indexOf(user.UserName), newName);
    } else {
        // A record keeps the stored name and follows the latest one: renaming a to b and then to c
        // leaves (a, c), and going back to a removes the record.
        const auto change = std::find_if(NameChanges.begin(), NameChanges.end(),
                                         [&](const auto &pair) { return pair.second == user.UserName; });
        if (change == NameChanges.end())
            NameChanges.emplace_back(user.UserName, newName);
        else if (change->first == newName)
            NameChanges.erase(change); // back to the stored name: nothing to rename
        else
            change->second = newName;
    }
    user.UserName = newName;
    return true;
}

void UserSetState::SetPassword(int row, const QString &password) { UserPasswords[row] = passwordDigest(password); }

void UserSetState::removeRow(int row)
{
    // A list left out here would have its later rows shifted against the others.
    UserTypes.removeAt(row);
    UserPasswords.removeAt(row);
    UserRights.removeAt(row);
    eraseAt(Users, row);
    eraseAt(UserIDs, row);
    eraseAt(storedEntries, row);
}
