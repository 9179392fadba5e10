// Recording reports in their system; see ReportRecords.h.
#include "store/ReportRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "store/RightsStrings.h"

#include <algorithm>
#include <set>

namespace ReportRecords {

namespace {

db::Value optionalNumber(const std::optional<qint32> &number)
{
    return number ? db::Value(qint64(*number)) : db::Value();
}

db::Value conditionValue(const QString &condition) { return condition.isEmpty() ? db::Value() : db::Value(condition); }

// The rights characters of a position that is given up become "0".
void revokePosition(const db::Connection &store, qint32 systemNumber, int position)
{
    const db::ResultSet users = store.query(
        QStringLiteral("select User_id, OperatReport from Operat where SystemNumber = ?"), {qint64(systemNumber)});
    for (const std::vector<db::Value> &user : users.rows) {
        QString rights = db::isNull(user.at(1)) ? QString() : user.at(1).toString();
        if (position >= rights.size() || rights[position] == u'0')
            continue;
        rights[position] = u'0';
        store.execute(QStringLiteral("update Operat set OperatReport = ? where SystemNumber = ? and User_id = ?"),
                      {rights, qint64(systemNumber), user.at(0)});
    }
}

} // namespace

QString reportNameProblem(const QString &name)
{
    const bool unsafe = name == QStringLiteral(".") || name.contains(QStringLiteral("..")) || name.contains(u'/') ||
                        name.contains(u'\\') ||
                        std::any_of(name.begin(), name.end(),
                                    [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.trimmed().isEmpty())
        return QStringLiteral("文件名不可为空，请检查！");
    if (unsafe)
        return QStringLiteral("报表文件名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    return {};
}

std::optional<int> positionOf(const QString &dataConnection, qint32 systemNumber, const QString &name)
{
    const db::ResultSet rows = db::Connection(dataConnection)
                                   .query(QStringLiteral("select ReportPosition from ReportName where "
                                                         "SystemNumber = ? and ReportName = ?"),
                                          {qint64(systemNumber), name});
    if (rows.rows.empty())
        return std::nullopt;
    return rows.rows.front().at(0).toInt();
}

int insertReport(const QString &dataConnection, const ReportRow &row, const std::function<int(int)> &randomBelow)
{
    const db::Connection store(dataConnection);
    db::Transaction replacement(store);
    const db::ResultSet old = store.query(
        QStringLiteral("select ReportPosition from ReportName where SystemNumber = ? and ReportName = ?"),
        {qint64(row.systemNumber), row.name});
    for (const std::vector<db::Value> &position : old.rows)
        revokePosition(store, row.systemNumber, position.at(0).toInt());
    store.execute(QStringLiteral("delete * from ReportName where SystemNumber = ? and ReportName = ?"),
                  {qint64(row.systemNumber), row.name});
    std::set<int> taken;
    for (const std::vector<db::Value> &position :
         store.query(QStringLiteral("select ReportPosition from ReportName")).rows)
        taken.insert(position.at(0).toInt());
    std::vector<int> free;
    for (int position = 1; position < RightsStrings::ReportLength; ++position)
        if (!taken.count(position))
            free.push_back(position);
    if (free.empty())
        throw db::Error(QStringLiteral("报表数量已达上限，不能再建立新报表！"));
    const int position = free[std::size_t(randomBelow(int(free.size())))];
    store.execute(QStringLiteral("insert into ReportName (SystemNumber, TableNumber, CTableID, Condition, "
                                 "ReportName, ReportPosition) values (?, ?, ?, ?, ?, ?)"),
                  {qint64(row.systemNumber), optionalNumber(row.tableNumber), optionalNumber(row.collectTableID),
                   conditionValue(row.condition), row.name, qint64(position)});
    replacement.commit();
    return position;
}

void updateReport(const QString &dataConnection, const ReportRow &row)
{
    db::Connection(dataConnection)
        .execute(QStringLiteral("update ReportName set TableNumber = ?, CTableID = ?, Condition = ? where "
                                "SystemNumber = ? and ReportName = ?"),
                 {optionalNumber(row.tableNumber), optionalNumber(row.collectTableID), conditionValue(row.condition),
                  qint64(row.systemNumber), row.name});
}

} // namespace ReportRecords
