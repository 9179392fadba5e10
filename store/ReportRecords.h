// The stored side of a report: its file <name>.rcf in the system folder and
// its ReportName row, whose position indexes the users' report rights.
//
// Promises:
// - A report name is a plain file name: not empty, no path separator, no
//   "..", no control character; anything else is refused before a byte is
//   written.
// - Recording writes the file first, through a temporary file renamed into
//   place, so a failed write leaves the old file and records no row; only
//   then the row is written, in one transaction.
// - Rows are found by system and name, in any case of the name's Latin
//   letters. A report recorded again keeps its row and its position (the
//   users' rights on it stay); a new one draws a free position from 1 to 999
//   (0 would share its rights character with 1); with none free nothing is
//   written.
// - Values enter every statement as bound parameters.
#pragma once

#include "platform/db/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace reportrecords {

inline const QString badName =
    QStringLiteral("报表文件名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
inline const QString full = QStringLiteral("报表数量已达上限，不能再建立新报表！");

// The message that refuses the name as a report's name, or an empty text.
QString ReportNameProblem(const QString &name);

struct ReportRow {
    int tableNumber = 0;
    db::Value collectId; // the summary's CTableID; null for a data table's report
    QString name;
    int position = 0;
};

// The system's row of the report, the name matched in any ASCII case.
std::optional<ReportRow> FindReportRow(const QString &connection, int systemNumber, const QString &name);

// A position no report of the system holds, from 1 to 999; none when all are used.
std::optional<int> DrawReportPosition(const QString &connection, int systemNumber);

// Replaces the file with the bytes only once they are all written;
// db::Error (the old file intact) when that fails.
void WriteReportFile(const QString &path, const QByteArray &bytes);

// Writes the report's file at `path`, then its row (table and summary of
// `row`; the stored name and position of an existing row stay). False, with
// nothing written, when a new report finds no free position.
bool RecordReport(const QString &connection, int systemNumber, const QString &path, const QByteArray &bytes,
                  const ReportRow &row);

} // namespace reportrecords
