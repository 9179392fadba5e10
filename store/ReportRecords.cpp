// See ReportRecords.h.
#include "store/ReportRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/db/Transaction.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/PlainName.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ReportRecords {

namespace {

// Keeps report files and their ReportName rows in step. A report's position is the place, counted
// from 1, of its character in the OperatReport rights strings, so deleting a report also clears
// that character. RecordReport writes the file before it replaces the row, RenameReport moves the
// file before it updates the row, and RemoveReportRows leaves the file alone. The in-memory name
// list follows only once the database has changed. A null position reads as 0, which stands for
// none.
int positionOf(const db::Value &value) { return db::isNull(value) ? 0 : value.toInt(); }

// A position no row of the database holds, from 1 to HighestPosition; 0 when none is free.
int drawFreePosition(const db::Connection &store)
{
    // The select has no system filter, so the systems of a database share one range of positions.
    return RowKeys::DrawFreePosition(store.query(QStringLiteral("select [ReportPosition] from [ReportName]")).rows)
        .value_or(0);
}

// Every rights string of the database gets '0' at the position: the
// report that held it is gone.
void clearPosition(const db::Connection &store, int position)
{
    // Position 0 has no character, and the index position - 1 would fall before the string.
    if (position <= 0)
        return;
    const auto rows =
        store.query(QStringLiteral("select distinct [User_id], [SystemNumber], [OperatReport] from [Operat]")).rows;
    for (const auto &row : rows) {
        QString rights = row.at(2).toString();
        // A string too short for the position has nothing to clear, and a '0' needs no update.
        // Position 3 turns 1111 into 1101 and leaves 11 as it is.
        if (position > rights.size() || rights[position - 1] == u'0')
            continue;
        rights[position - 1] = u'0';
        // The old string is part of the condition, so rows of the same user and system with other
        // rights are not overwritten by this one's result.
        store.execute(QStringLiteral("update [Operat] set [OperatReport] = ? where [User_id] = ? and "
                                     "[SystemNumber] = ? and [OperatReport] = ?"),
                      {rights, row.at(0), row.at(1), row.at(2)});
    }
}

void deleteRows(const db::Connection &store, qint32 systemNumber, const QString &name)
{
    // The positions must be read before the delete below, which removes the only record of which
    // characters to clear.
    const auto rows = store.query(QStringLiteral("select [ReportPosition] from [ReportName] where [SystemNumber] = ? "
                                                 "and [ReportName] = ?"),
                                  {systemNumber, name})
                          .rows;
    for (const auto &row : rows)
        clearPosition(store, positionOf(row.at(0)));
    store.execute(QStringLiteral("delete from [ReportName] where [SystemNumber] = ? and [ReportName] = ?"),
                  {systemNumber, name});
}

// Whether a report of the system other than `self` has the name in any ASCII case.
bool nameTaken(const db::Connection &store, qint32 systemNumber, const QString &name, const QString &self)
{
    const auto rows =
        store.query(QStringLiteral("select [ReportName] from [ReportName] where [SystemNumber] = ?"), {systemNumber})
            .rows;
    return std::any_of(rows.begin(), rows.end(), [&](const std::vector<db::Value> &row) {
        const QString other = row.at(0).toString();
        // The report itself is left out by exact comparison, so another row that differs from it
        // only in case still counts.
        return other != self && text::equalsIgnoringAsciiCase(other, name);
    });
}

void writeThroughTemporary(const QString &path, const std::function<void(const QString &)> &write)
{
    const QString temporary = path + QStringLiteral(".tmp");
    // A leftover would pass the existence check below even if the callback had written nothing.
    QFile::remove(temporary);
    try {
        // The callback writes beside the target, so the present report is untouched if it throws;
        // the partial file is removed and the exception goes on to the caller.
        write(temporary);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    if (!QFileInfo::exists(temporary))
        throw db::Error(QStringLiteral("报表文件“%1”无法写入！").arg(QFileInfo(path).fileName()));
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw db::Error(QStringLiteral("报表文件“%1”无法写入！").arg(QFileInfo(path).fileName()));
    }
}

} // namespace

QString ReportNameProblem(const QString &name)
{
    if (name.isEmpty() || text::leavesItsFolder(name))
        return QStringLiteral("报表文件名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    return {};
}

QString ReportFile(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".rcf"));
    // A file already there in another letter case is used under its own spelling, so saving
    // replaces it and does not add a second one.
    const QString existing = db::existingFileIgnoringCase(path);
    return existing.isEmpty() ? path : existing;
}

std::optional<ReportRow> FindReport(const QString &connection, qint32 systemNumber, const QString &name)
{
    const auto rows = db::Connection(connection)
                          .query(QStringLiteral("select [TableNumber], [CTableID], [Condition], [ReportName], "
                                                "[ReportPosition] from [ReportName] where [SystemNumber] = ? and "
                                                "[ReportName] = ?"),
                                 {systemNumber, name})
                          .rows;
    if (rows.empty())
        return std::nullopt;
    const auto &row = rows.front();
    return ReportRow{row.at(0).toInt(), row.at(1), row.at(2), row.at(3).toString(), positionOf(row.at(4))};
}

// Refusals come back as a message and success as the empty text, while file errors are thrown.
// Without a callback only the row is recorded and the file is left as it is.
QString RecordReport(const QString &connection, const QString &folder, qint32 systemNumber, const QString &name,
                     const ReportOwner &owner, const std::function<void(const QString &path)> &write)
{
    if (QString problem = ReportNameProblem(name); !problem.isEmpty())
        return problem;
    const db::Connection store(connection);
    const QString path = ReportFile(folder, name);
    const std::optional<ReportRow> old = FindReport(connection, systemNumber, name);
    // The row stays the same report, rights and all, only while its file does.
    const bool keepsRow = old && (!write || QFileInfo::exists(path));
    // The draw comes before the old row is deleted, so the position that row still holds is not
    // handed out again.
    const int position = keepsRow ? old->position : drawFreePosition(store);
    if (!keepsRow && position == 0)
        return QStringLiteral("报表数量已达上限，不能再建立新报表！");
    // The file is written before the transaction begins, so a failed write leaves the rows
    // unchanged.
    if (write)
        writeThroughTemporary(path, write);

    db::Transaction scope(store);
    // A kept row is deleted directly, because deleteRows would clear the users' rights at the
    // position that the new row takes over.
    if (keepsRow)
        store.execute(QStringLiteral("delete from [ReportName] where [SystemNumber] = ? and [ReportName] = ?"),
                      {systemNumber, name});
    else
        deleteRows(store, systemNumber, name);
    store.execute(QStringLiteral("insert into [ReportName] ([SystemNumber], [TableNumber], [CTableID], [Condition], "
                                 "[ReportName], [ReportPosition]) values (?, ?, ?, ?, ?, ?)"),
                  {systemNumber, owner.tableNumber, owner.collectId, owner.condition, name, position});
    scope.commit();
    TIM().AddReportName(name);
    return {};
}

QString RenameReport(const QString &connection, const QString &folder, qint32 systemNumber, const QString &from,
                     const QString &to, bool &renamed)
{
    // An empty result with this flag still false means that nothing was done: the names differ at
    // most in ASCII case, or the source file does not exist.
    renamed = false;
    if (QString problem = ReportNameProblem(to); !problem.isEmpty())
        return problem;
    if (text::equalsIgnoringAsciiCase(from, to))
        return {};
    const db::Connection store(connection);
    const QString target = QDir(folder).filePath(to + QStringLiteral(".rcf"));
    // Either a row or a file is enough to block the name, so a stray file without a row is not
    // overwritten.
    if (nameTaken(store, systemNumber, to, from) || !db::existingFileIgnoringCase(target).isEmpty())
        return QStringLiteral("该报表名已经存在，请检查！");
    const QString source = db::existingFileIgnoringCase(QDir(folder).filePath(from + QStringLiteral(".rcf")));
    if (source.isEmpty())
        return {};
    if (!QFile::rename(source, target))
        throw db::Error(QStringLiteral("报表文件“%1”无法改名！").arg(QFileInfo(source).fileName()));
    try {
        store.execute(QStringLiteral("update [ReportName] set [ReportName] = ? where [SystemNumber] = ? and "
                                     "[ReportName] = ?"),
                      {to, systemNumber, from});
    } catch (...) {
        // Moving the file back keeps it under the name that the row still has.
        QFile::rename(target, source);
        throw;
    }
    // The list is compared without ASCII case, so an entry spelled differently from the row is
    // renamed too.
    for (QString &listed : Unit_Initialize::ReportList)
        if (text::equalsIgnoringAsciiCase(listed, from))
            listed = to;
    renamed = true;
    return {};
}

void RemoveReportRows(const QString &connection, qint32 systemNumber, const QString &name)
{
    const db::Connection store(connection);
    db::Transaction scope(store);
    deleteRows(store, systemNumber, name);
    // The list is changed only after the commit, so an exception before it leaves the names as
    // they were.
    scope.commit();
    Unit_Initialize::ReportList.removeIf(
        [&](const QString &listed) { return text::equalsIgnoringAsciiCase(listed, name); });
}

} // namespace ReportRecords
