// A user's rights on one system, read from the manager database (the user's
// type and menu rights) and the system's metadata store (its Operat row).
//
// Promises: only an administrator, or an ordinary user with an Operat row
// for the system, has the system right; a user who is not found, or whose
// type is neither administrator nor ordinary user, has none. Values enter
// the statements as bound parameters.
#pragma once

#include <QString>
#include <QtGlobal>

struct UserRights {
    bool userFound = false;
    QString menuRights;   // SysUser.OperatItem
    qint16 userType = -1; // 0 administrator, 1 ordinary user
    bool hasSystemRight = false;
    // The Operat row's strings and flags; empty and false for an
    // administrator, whose full rights never look at them.
    QString operatTable, operatField, operatCollect, operatReport;
    bool operatHTable = false, operatHCollect = false, operatHReport = false;
};

UserRights ReadUserRights(const QString &managerConnection, const QString &dataConnection, const QString &userName,
                          qint32 systemNumber);
