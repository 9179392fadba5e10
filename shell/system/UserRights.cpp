// Reading a user's rights on a system; see UserRights.h.
#include "shell/system/UserRights.h"

#include "platform/db/Connection.h"

namespace {

// A null column reads as an empty text, so a caller cannot tell a right that was never stored from
// one stored empty.
QString textOf(const db::Value &value) { return db::isNull(value) ? QString() : value.toString(); }

// A null flag counts as no right, so a half-filled Operat row grants only what it states.
bool flagOf(const db::Value &value) { return !db::isNull(value) && value.toBool(); }

} // namespace

UserRights ReadUserRights(const QString &managerConnection, const QString &dataConnection, const QString &userName,
                          qint32 systemNumber)
{
    UserRights rights;
    const db::ResultSet users = db::Connection(managerConnection)
                                    .query(QStringLiteral("select User_ID, User_Type, OperatItem from SysUser "
                                                          "where User_Name = ?"),
                                           {userName});
    // Without a user row the defaults go back: userFound false, userType -1, no system right, and
    // the data store is not asked.
    if (users.rows.empty())
        return rights;
    const std::vector<db::Value> &user = users.rows.front();
    rights.userFound = true;
    rights.menuRights = textOf(user.at(2));
    // The type is parsed from its text, so "1 " still gives 1. An empty or non-numeric text
    // becomes -1, which matches neither branch below and leaves the user without the system right.
    bool isNumber = false;
    const int type = textOf(user.at(1)).trimmed().toInt(&isNumber);
    rights.userType = isNumber ? qint16(type) : qint16(-1);

    if (rights.userType == 0) {
        rights.hasSystemRight = rights.operatHTable = rights.operatHCollect = rights.operatHReport = true;
    } else if (rights.userType == 1) {
        // The User_ID found in the manager database is the key into the other store's Operat
        // table. The row is read by position below, so the column order here and the indexes 0 to
        // 6 must change together.
        const db::ResultSet operat =
            db::Connection(dataConnection)
                .query(QStringLiteral("select OperatTable, OperatField, OperatCollect, OperatReport, OperatHTable, "
                                      "OperatHCollect, OperatHReport from Operat where User_id = ? and "
                                      "SystemNumber = ?"),
                       {user.at(0), qint64(systemNumber)});
        if (!operat.rows.empty()) {
            const std::vector<db::Value> &row = operat.rows.front();
            rights.hasSystemRight = true;
            rights.operatTable = textOf(row.at(0));
            rights.operatField = textOf(row.at(1));
            rights.operatCollect = textOf(row.at(2));
            rights.operatReport = textOf(row.at(3));
            rights.operatHTable = flagOf(row.at(4));
            rights.operatHCollect = flagOf(row.at(5));
            rights.operatHReport = flagOf(row.at(6));
        }
    }
    return rights;
}
