// A program folder for the users dialog's tests: the delivered manager
// store (with 管理员) made current, the system 工资 (number 7) and a second
// system 人事 (number 8), and helpers that store users and rights rows and
// read them back as short texts.
#pragma once

#include "tests/shell/MainWindowFixture.h"
#include "tests/support/SystemFixture.h"

#include "store/Unit_DM.h"

#include <QString>
#include <QStringList>

class UsersScene {
public:
    static constexpr qint32 second = 8;

    UsersScene();

    QString programPath(const QString &relative) const;
    QString secondConnection() const { return secondStore; }

    // A SysUser row; returns its User_ID.
    qint32 addUser(const QString &name, const QString &type, const QString &password = {},
                   const QString &rights = {}) const;
    qint32 idOf(const QString &name) const;
    void addRights(const QString &connection, qint32 userId, const Unit_DM::TSystemID &entry) const;

    // SysUser as "name|type|digest|menu rights", in store order; menu
    // rights of 255 equal characters read "255x<c>".
    QStringList users() const;
    // The store's Operat rows as "User_id|SystemNumber|table|field|collect|
    // report|flags", the long strings shortened like the menu rights.
    static QStringList rights(const QString &connection);

    SystemFixture system;

private:
    QString secondStore;
};

// A rights entry whose strings carry a '1' at `position` (the table, field,
// collect and report positions alike) and the given history flags.
Unit_DM::TSystemID entryWith(qint32 systemNumber, int position, bool historyFlags = false);
