// Reading the users dialog's state when it opens: the users of the manager
// store and each system's Operat rows, one select per system; see
// UserSetState.h.
#include "shell/users/UserSetState.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "shell/system/StoredSystems.h"
#include "store/RightsStrings.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QHash>

namespace {

// Fills the pending state from the manager store and then from the stores of the systems. Load
// first reads the users, which fixes the row order, and then queries each system once, indexing
// its rows by User_id so that no user needs a query of his own. textOf and flagOf turn null
// columns into an empty string and false. Finally the entries are copied to storedEntries, the
// copy that writeRights later compares with.
QString textOf(const db::Value &value) { return db::isNull(value) ? QString() : value.toString(); }

bool flagOf(const db::Value &value) { return !db::isNull(value) && value.toBool(); }

// The first Operat row of each user in the system, by User_id.
QHash<qint64, const std::vector<db::Value> *> rowsByUser(const db::ResultSet &rows)
{
    QHash<qint64, const std::vector<db::Value> *> byUser;
    // A user with two rows keeps the first. The map holds pointers into the result set, which
    // therefore must outlive it and stay unchanged.
    for (const std::vector<db::Value> &row : rows.rows)
        if (!db::isNull(row[0]) && !byUser.contains(row[0].toLongLong()))
            byUser.insert(row[0].toLongLong(), &row);
    return byUser;
}

Unit_DM::TSystemID entryOf(qint32 systemNumber, const std::vector<db::Value> &row)
{
    Unit_DM::TSystemID entry;
    entry.SystemNumber = systemNumber;
    entry.HasRight = true;
    // The indexes follow the column order of the select in Load, where row[0] is the User_id.
    entry.OperatTable = textOf(row[1]);
    entry.OperatField = textOf(row[2]);
    entry.OperatCollect = textOf(row[3]);
    entry.OperatReport = textOf(row[4]);
    entry.OperatHTable = flagOf(row[5]);
    entry.OperatHCollect = flagOf(row[6]);
    entry.OperatHReport = flagOf(row[7]);
    return entry;
}

} // namespace

QStringList UserSetState::Load(const QString &managerConnection, const QString &databasePassword)
{
    *this = UserSetState();
    // An error from this query leaves the state empty: it was reset just before and no row has
    // been added yet.
    const db::ResultSet users =
        db::Connection(managerConnection)
            .query(QStringLiteral("select User_ID, User_Name, User_Type, User_Pass, OperatItem from SysUser"));
    for (const std::vector<db::Value> &user : users.rows) {
        const qint32 id = user[0].toInt();
        const QString name = textOf(user[1]);
        if (OperatorID == 0 && name == Unit_Initialize::OperatorName)
            OperatorID = id;
        UserIDs.push_back(id);
        Users.push_back({name, {}});
        UserTypes << textOf(user[2]);
        UserPasswords << textOf(user[3]);
        UserRights << textOf(user[4]);
    }

    QStringList leftOut;
    for (const StoredSystem &system : ReadStoredSystems(managerConnection)) {
        const QString connection =
            TIM().BuildJetConnectionString(system.folder(), QStringLiteral("data.mdb"), databasePassword);
        db::ResultSet rights;
        try {
            rights = db::Connection(connection)
                         .query(QStringLiteral("select User_id, OperatTable, OperatField, OperatCollect, "
                                               "OperatReport, OperatHTable, OperatHCollect, OperatHReport "
                                               "from Operat where SystemNumber = ?"),
                                {qint64(system.number)});
        } catch (const db::Error &) {
            leftOut << system.name;
            continue;
        }
        // These two lists and the users' Systems grow only after the query has succeeded, so one
        // index means the same system in all three.
        SystemNumbers << QString::number(system.number);
        SystemConnStrs << connection;
        const auto byUser = rowsByUser(rights);
        const Unit_DM::TSystemID none = RightsStrings::EmptyEntry(system.number);
        for (size_t row = 0; row < Users.size(); ++row) {
            const auto found = byUser.find(UserIDs[row]);
            Users[row].Systems.push_back(found == byUser.end() ? none : entryOf(system.number, **found));
        }
    }
    // Copied strings share their data, which lets sameText recognise an untouched one by its
    // pointer.
    for (const Unit_DM::TUser &user : Users)
        storedEntries.push_back(user.Systems);
    return leftOut;
}
