// The users dialog's test folder; see UsersScene.h.
#include "tests/shell/users/UsersScene.h"

#include "platform/db/Connection.h"
#include "store/ProgramSettings.h"
#include "store/RightsStrings.h"
#include "store/SystemDatabase.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>

namespace {

// A long string of one repeated character reads "<length>x<c>"; any other
// as the positions of its '1's ("1@3,7/1000").
QString shortened(const QString &rights)
{
    // Emptiness is tested first because front() needs at least one character. A count equal to the
    // length means one repeated character: "000" gives "3x0".
    if (rights.isEmpty() || rights.count(rights.front()) == rights.size())
        return rights.isEmpty() ? QString() : QStringLiteral("%1x%2").arg(rights.size()).arg(rights.front());
    QStringList ones;
    // Positions are written from 1 while indexOf counts from 0, hence the + 1: "0010001000" gives
    // "1@3,7/10". A mixed string without a '1' gives an empty list, as in "1@/2" for "ab".
    for (qsizetype at = rights.indexOf(u'1'); at >= 0; at = rights.indexOf(u'1', at + 1))
        ones << QString::number(at + 1);
    return QStringLiteral("1@%1/%2").arg(ones.join(u','), QString::number(rights.size()));
}

} // namespace

// Builds the folder in an order that matters: the fixture is made current before the insert, which
// goes through the global connection string, and the second folder is created before a database is
// put into it.
UsersScene::UsersScene() : system(QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase())
{
    system.makeCurrent();
    // Sets the operator directly, without a login, so code that asks for the current operator
    // finds the administrator.
    Unit_Initialize::OperatorName = MainWindowFixture::administrator;
    const QString folder = programPath(QStringLiteral("renshi"));
    QDir().mkpath(folder);
    const QString password = ProgramSettings::defaultDatabasePassword();
    CreateSystemDatabase(folder, password);
    // Kept so that tests can reach the second system's own store; the password must be the one the
    // database was just created with.
    secondStore = TIM().BuildJetConnectionString(folder, QStringLiteral("Data.mdb"), password);
    // Registers the second system in the manager store under number 8, with its path written
    // relative to the program folder in which renshi was created.
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("insert into [System] (SystemNumber, SystemName, SystemPath, PathName, "
                                "SystemPosition) values (?, ?, ?, ?, ?)"),
                 {second, QStringLiteral("人事"), QStringLiteral("./renshi"), QStringLiteral("renshi"), 2});
}

// Joins the path without checking that it exists. QDir returns an absolute argument unchanged.
QString UsersScene::programPath(const QString &relative) const
{
    return QDir(system.programFolder()).filePath(relative);
}

// The password is stored just as given, so a caller who wants a working login must pass the
// digest. Empty rights are replaced by the string for no menu rights, so an empty rights text
// cannot be stored this way.
qint32 UsersScene::addUser(const QString &name, const QString &type, const QString &password,
                           const QString &rights) const
{
    db::Connection(Unit_Initialize::SysConnStr)
        .execute(QStringLiteral("insert into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                "values (?, ?, ?, ?)"),
                 {name, type, password, rights.isEmpty() ? RightsStrings::NoMenuRights() : rights});
    // The insert yields no id here, so it is looked up by name; with two users of the same name
    // the first row found decides.
    return idOf(name);
}

qint32 UsersScene::idOf(const QString &name) const
{
    const db::ResultSet rows = db::Connection(Unit_Initialize::SysConnStr)
                                   .query(QStringLiteral("select User_ID from SysUser where User_Name = ?"), {name});
    // 0 stands for an unknown name, so callers can test for a missing user without an exception.
    return rows.rows.empty() ? 0 : rows.rows.front().front().toInt();
}

// The store is a parameter because rights rows can be kept in more than one database, such as the
// second system's. The nine values must stay in the order of the column list; HasRight is not
// written.
void UsersScene::addRights(const QString &connection, qint32 userId, const Unit_DM::TSystemID &entry) const
{
    db::Connection(connection)
        .execute(QStringLiteral("insert into Operat (User_id, SystemNumber, OperatTable, OperatField, "
                                "OperatCollect, OperatReport, OperatHTable, OperatHCollect, OperatHReport) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {userId, entry.SystemNumber, entry.OperatTable, entry.OperatField, entry.OperatCollect,
                  entry.OperatReport, entry.OperatHTable, entry.OperatHCollect, entry.OperatHReport});
}

QStringList UsersScene::users() const
{
    QStringList rows;
    for (const auto &row : db::Connection(Unit_Initialize::SysConnStr)
                               .query(QStringLiteral("select User_Name, User_Type, User_Pass, OperatItem "
                                                     "from SysUser"))
                               .rows)
        rows << QStringList{row[0].toString(), row[1].toString(), row[2].toString(), shortened(row[3].toString())}
                    .join(u'|');
    return rows;
}

QStringList UsersScene::rights(const QString &connection)
{
    QStringList rows;
    for (const auto &row : db::Connection(connection)
                               .query(QStringLiteral("select User_id, SystemNumber, OperatTable, OperatField, "
                                                     "OperatCollect, OperatReport, OperatHTable, "
                                                     "OperatHCollect, OperatHReport from Operat"))
                               .rows) {
        QString flags;
        // Columns 6 to 8 are the three history flags in the order of the select, so table yes,
        // collect no, report yes reads "TFT". Changing the select list means changing these
        // numbers too.
        for (int column = 6; column < 9; ++column)
            flags += row[size_t(column)].toBool() ? u'T' : u'F';
        rows << QStringList{row[0].toString(),         row[1].toString(),         shortened(row[2].toString()),
                            shortened(row[3].toString()), shortened(row[4].toString()), shortened(row[5].toString()),
                            flags}
                    .join(u'|');
    }
    return rows;
}

// Starts from an entry without rights and sets one position in four strings of separate lengths,
// so the position has to fit the shortest of them.
Unit_DM::TSystemID entryWith(qint32 systemNumber, int position, bool historyFlags)
{
    Unit_DM::TSystemID entry = RightsStrings::EmptyEntry(systemNumber);
    entry.HasRight = true;
    RightsStrings::SetRight(entry.OperatTable, RightsStrings::TableLength, position, true);
    RightsStrings::SetRight(entry.OperatField, RightsStrings::FieldLength, position, true);
    RightsStrings::SetRight(entry.OperatCollect, RightsStrings::CollectLength, position, true);
    RightsStrings::SetRight(entry.OperatReport, RightsStrings::ReportLength, position, true);
    entry.OperatHTable = entry.OperatHCollect = entry.OperatHReport = historyFlags;
    return entry;
}
