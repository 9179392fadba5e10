// Report files and rows; see ReportRecords.h.
#include "store/ReportRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Transaction.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/PlainFileName.h"
#include "store/RowKeys.h"

#include <QSaveFile>

namespace reportrecords {

QString ReportNameProblem(const QString &name)
{
    return name.isEmpty() || text::leavesItsFolder(name) ? badName : QString();
}

std::optional<ReportRow> FindReportRow(const QString &connection, int systemNumber, const QString &name)
{
    const db::ResultSet rows = db::Connection(connection).query(
        QStringLiteral("select TableNumber, CTableID, ReportName, ReportPosition from ReportName where SystemNumber = ?"),
        {systemNumber});
    for (const auto &row : rows.rows)
        if (text::equalsIgnoringAsciiCase(db::valueText(row.at(2)), name))
            return ReportRow{row.at(0).toInt(), row.at(1), db::valueText(row.at(2)), row.at(3).toInt()};
    return std::nullopt;
}

std::optional<int> DrawReportPosition(const QString &connection, int systemNumber)
{
    return RowKeys::DrawFreePosition(
        db::Connection(connection)
            .query(QStringLiteral("select ReportPosition from ReportName where SystemNumber = ?"), {systemNumber})
            .rows);
}

void WriteReportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw db::Error(QStringLiteral("无法写入报表文件：") + path);
}

bool RecordReport(const QString &connection, int systemNumber, const QString &path, const QByteArray &bytes,
                  const ReportRow &row)
{
    const std::optional<ReportRow> existing = FindReportRow(connection, systemNumber, row.name);
    std::optional<int> position;
    if (!existing) {
        position = DrawReportPosition(connection, systemNumber);
        if (!position)
            return false;
    }
    WriteReportFile(path, bytes);
    const db::Connection store(connection);
    db::Transaction writing(store);
    if (existing)
        store.execute(QStringLiteral("update ReportName set TableNumber = ?, CTableID = ? where SystemNumber = ? and "
                                     "ReportName = ?"),
                      {row.tableNumber, row.collectId, systemNumber, existing->name});
    else
        store.execute(QStringLiteral("insert into ReportName (SystemNumber, TableNumber, CTableID, ReportName, "
                                     "ReportPosition) values (?, ?, ?, ?, ?)"),
                      {systemNumber, row.tableNumber, row.collectId, row.name, *position});
    writing.commit();
    return true;
}

} // namespace reportrecords
