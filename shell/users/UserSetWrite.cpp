// 确定 of the users dialog: the pending state into SysUser and every
// system's Operat rows, one transaction per store; see UserSetState.h.
#include "shell/users/UserSetState.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "store/Unit_Initialize.h"

#include <QHash>

#include <algorithm>

namespace {

// Writes the pending state, first the users and then the rights, one system after another.
// writeUsers compares the rows with what SysUser holds now, issues the deletes, updates and
// inserts, and gives new users their User_ID. It returns which rows the store holds; writeRights
// needs both that and the new ids, so it has to run afterwards. After each commit the state is
// brought into line with the store just written, so a Write repeated after an error does not
// insert the same rows twice.
struct StoredUserRow {
    QString type, password, rights;
};

// A string still shared with the one loaded is equal without reading its
// 500,000 characters: only the entries an editor replaced are compared.
bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Two entries are the same row of Operat: both none, or equal throughout.
bool sameEntry(const Unit_DM::TSystemID &a, const Unit_DM::TSystemID &b)
{
    // Without a right the texts and flags carry no meaning, so differences in them are ignored.
    if (!a.HasRight && !b.HasRight)
        return true;
    return a.HasRight == b.HasRight && sameText(a.OperatTable, b.OperatTable) &&
           sameText(a.OperatField, b.OperatField) && sameText(a.OperatCollect, b.OperatCollect) &&
           sameText(a.OperatReport, b.OperatReport) && a.OperatHTable == b.OperatHTable &&
           a.OperatHCollect == b.OperatHCollect && a.OperatHReport == b.OperatHReport;
}

// The seven values of the row after what comes before them.
db::Parameters &addRights(db::Parameters &values, const Unit_DM::TSystemID &entry)
{
    // This order must match the column lists of both statements below: insertRights puts the two
    // ids in front, updateRights adds them behind.
    return values.add(entry.OperatTable)
        .add(entry.OperatField)
        .add(entry.OperatCollect)
        .add(entry.OperatReport)
        .add(entry.OperatHTable)
        .add(entry.OperatHCollect)
        .add(entry.OperatHReport);
}

void insertRights(const db::Connection &store, qint32 userId, const Unit_DM::TSystemID &entry)
{
    db::Parameters values{qint64(userId), qint64(entry.SystemNumber)};
    addRights(values, entry);
    store.execute(QStringLiteral("insert into Operat (User_id, SystemNumber, OperatTable, OperatField, "
                                 "OperatCollect, OperatReport, OperatHTable, OperatHCollect, OperatHReport) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
}

// Updates the row; a row gone meanwhile is made again.
void updateRights(const db::Connection &store, qint32 userId, const Unit_DM::TSystemID &entry)
{
    db::Parameters values;
    addRights(values, entry).add(qint64(userId)).add(qint64(entry.SystemNumber));
    const int changed =
        store.execute(QStringLiteral("update Operat set OperatTable = ?, OperatField = ?, OperatCollect = ?, "
                                     "OperatReport = ?, OperatHTable = ?, OperatHCollect = ?, OperatHReport = ? "
                                     "where User_id = ? and SystemNumber = ?"),
                      values);
    if (changed == 0)
        insertRights(store, userId, entry);
}

// The new user's row; returns the User_ID the store gave it.
qint32 insertUser(const QString &managerConnection, const QString &name, const QString &type,
                  const QString &password, const QString &rights)
{
    db::Query user(managerConnection);
    user.setSQL(QStringLiteral("select User_ID, User_Name, User_Type, User_Pass, OperatItem from SysUser "
                               "where User_ID = ?"));
    // 0 is the id that pending rows use for “not stored”. The query serves to supply the columns,
    // and append() the record to fill.
    user.parameters() = {qint64(0)};
    user.open();
    user.append();
    user.fieldByName(QStringLiteral("User_Name")).setValue(name);
    user.fieldByName(QStringLiteral("User_Type")).setValue(type);
    user.fieldByName(QStringLiteral("User_Pass")).setValue(password);
    user.fieldByName(QStringLiteral("OperatItem")).setValue(rights);
    user.post();
    // Read after post(), since no User_ID is set here and the store gives it.
    return user.fieldByName(QStringLiteral("User_ID")).value().toInt();
}

} // namespace

void UserSetState::Write(const QString &managerConnection)
{
    const std::vector<bool> stored = writeUsers(managerConnection);
    for (size_t system = 0; system < size_t(SystemConnStrs.size()); ++system)
        writeRights(system, stored);
    // Cleared after the last system: if one fails, the next Write still has to delete these users'
    // rights there. Repeating a delete where it already succeeded finds no rows.
    DeletedUsers.clear();
}

std::vector<bool> UserSetState::writeUsers(const QString &managerConnection)
{
    const db::Connection store(managerConnection);
    db::Transaction scope(store);
    QHash<qint32, StoredUserRow> stored;
    for (const std::vector<db::Value> &row :
         store.query(QStringLiteral("select User_ID, User_Type, User_Pass, OperatItem from SysUser")).rows)
        stored.insert(row[0].toInt(), {row[1].toString(), row[2].toString(), row[3].toString()});

    // remove() tells whether the id was still there, so a user already deleted, by an earlier
    // Write or elsewhere, gets no statement.
    for (const qint32 id : DeletedUsers)
        if (stored.remove(id))
            store.execute(QStringLiteral("delete from SysUser where User_ID = ?"), {qint64(id)});

    std::vector<bool> inStore(Users.size(), false);
    for (int row = 0; row < rowCount(); ++row) {
        // Rows with id 0 wait for the insert loop below. A stored user who has gone from SysUser
        // stays false in inStore, and writeRights then skips him.
        const auto found = stored.constFind(UserIDs[size_t(row)]);
        if (found == stored.cend())
            continue;
        inStore[size_t(row)] = true;
        QStringList columns;
        db::Parameters values;
        // Columns and values grow together, so placeholders and parameters keep the same order. A
        // new name and new menu rights give “User_Name = ?, OperatItem = ?” with the name, the
        // rights and, added last, the User_ID for the where clause.
        const auto change = [&](const char *column, const QString &value) {
            columns << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            values.add(value);
        };
        // The name is written when it was changed in this dialog; type, password and rights are
        // compared with the row read at the start of this method.
        if (std::any_of(NameChanges.begin(), NameChanges.end(),
                        [&](const auto &pair) { return pair.second == nameOf(row); }))
            change("User_Name", nameOf(row));
        if (found->type != UserTypes[row])
            change("User_Type", UserTypes[row]);
        if (found->password != UserPasswords[row])
            change("User_Pass", UserPasswords[row]);
        if (found->rights != UserRights[row])
            change("OperatItem", UserRights[row]);
        if (columns.isEmpty())
            continue;
        values.add(qint64(found.key()));
        store.execute(QStringLiteral("update SysUser set %1 where User_ID = ?").arg(columns.join(QStringLiteral(", "))),
                      values);
    }

    // New ids are gathered in a copy. If an insert or the commit raises, UserIDs still holds 0 for
    // these rows and the next Write inserts them again.
    std::vector<qint32> ids = UserIDs;
    for (int row = 0; row < rowCount(); ++row) {
        if (ids[size_t(row)] != 0)
            continue;
        ids[size_t(row)] =
            insertUser(managerConnection, nameOf(row), UserTypes[row], UserPasswords[row], UserRights[row]);
        inStore[size_t(row)] = true;
    }
    scope.commit();

    // The store now holds every row as it is pending.
    UserIDs = ids;
    AddedUsers.clear();
    NameChanges.clear();
    // The operator is found by User_ID, so a rename does not lose him. Without a row for him the
    // name stays as it is.
    if (const int row = operatorRow(); row >= 0)
        Unit_Initialize::OperatorName = nameOf(row);
    return inStore;
}

void UserSetState::writeRights(size_t system, const std::vector<bool> &storedRows)
{
    const db::Connection store(SystemConnStrs[qsizetype(system)]);
    db::Transaction scope(store);
    // There is no SystemNumber in the condition: a deleted user loses all his rows in this store.
    for (const qint32 id : DeletedUsers)
        store.execute(QStringLiteral("delete from Operat where User_id = ?"), {qint64(id)});

    std::vector<Unit_DM::TSystemID> written(Users.size());
    for (size_t row = 0; row < Users.size(); ++row) {
        const qint32 id = UserIDs[row];
        const Unit_DM::TSystemID &before = storedEntries[row][system];
        // A row skipped below keeps its earlier entry as the stored one.
        written[row] = before;
        if (!storedRows[row])
            continue;
        if (UserTypes[qsizetype(row)] == QLatin1String("0")) {
            // A super user holds every right without rows.
            store.execute(QStringLiteral("delete from Operat where User_id = ?"), {qint64(id)});
            // Recorded as none, so that if he is an ordinary user at a later Write, an entry with
            // rights is inserted rather than taken for unchanged.
            written[row].HasRight = false;
            continue;
        }
        const Unit_DM::TSystemID &wanted = Users[row].Systems[system];
        written[row] = wanted;
        if (sameEntry(wanted, before))
            continue;
        // The entries differ here, so at least one of them has a right. If the wanted one has
        // none, the row goes; if both have one, it is updated; otherwise it is new.
        if (!wanted.HasRight)
            store.execute(QStringLiteral("delete from Operat where User_id = ? and SystemNumber = ?"),
                          {qint64(id), qint64(wanted.SystemNumber)});
        else if (before.HasRight)
            updateRights(store, id, wanted);
        else
            insertRights(store, id, wanted);
    }
    scope.commit();
    // Done after the commit, so a failed transaction leaves the old entries to compare with. If
    // the first of two systems commits and the second fails, the next Write finds the first one's
    // entries equal and sends no insert or update for them.
    for (size_t row = 0; row < Users.size(); ++row)
        storedEntries[row][system] = written[row];
}
