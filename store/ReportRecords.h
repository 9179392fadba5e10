// The stored side of a system's reports: a report is the file
// <system folder>/<name>.rcf and one ReportName row of the system's metadata
// database, found by system and name. These routines keep the two and the
// users' report rights in step.
//
// Promises:
// - A report name is a plain file name (ReportNameProblem); nothing is
//   written under any other.
// - Recording writes the file first, through a temporary file renamed into
//   place, and only then the row, which replaces the system's rows of that
//   name in one transaction; a failed write records nothing. A new row's
//   position is drawn among the free ones from 1 to 999 (0 shares its
//   rights character with 1); with none free nothing is written.
// - Whenever a row goes, its position becomes '0' in every rights string of
//   the database, so a report drawing it later grants nobody a right.
// - A rename never replaces another report or file; the row follows the
//   file and a row that cannot follow takes the file back.
#pragma once

#include "platform/db/Value.h"
#include "store/RowKeys.h"

#include <QString>

#include <functional>
#include <optional>

namespace ReportRecords {

using RowKeys::HighestPosition;

// The message refusing the name as a report's, or empty when it may be used.
QString ReportNameProblem(const QString &name);

struct ReportRow {
    qint32 tableNumber = 0;
    db::Value collectId;  // null for a data table's report
    db::Value condition;  // null, or a stored condition in number form
    QString name;
    int position = 0;
};

// The system's row of that name.
std::optional<ReportRow> FindReport(const QString &connection, qint32 systemNumber, const QString &name);

// What a new report belongs to.
struct ReportOwner {
    qint32 tableNumber = 0;
    db::Value collectId;
    db::Value condition;
};

// Records the report `name` in `folder` and the store: `write` writes the
// file to the path it is given (null when the file is in place already,
// as a report saved there by the designer). A row of that name keeps its
// position when its file was there before; otherwise the row is new and its
// old position is cleared. The name joins Unit_Initialize::ReportList.
// Returns the message refusing the recording (nothing written), or empty.
QString RecordReport(const QString &connection, const QString &folder, qint32 systemNumber, const QString &name,
                     const ReportOwner &owner, const std::function<void(const QString &path)> &write);

// Renames report `from` to `to`. Returns the refusal, or empty; a name equal
// to the old one but for ASCII case, or a report whose file is missing,
// changes nothing. `renamed` tells whether anything changed; the list in
// Unit_Initialize::ReportList follows.
QString RenameReport(const QString &connection, const QString &folder, qint32 systemNumber, const QString &from,
                     const QString &to, bool &renamed);

// Deletes the system's rows of the name with their rights positions, in one
// transaction, and takes the name off Unit_Initialize::ReportList.
void RemoveReportRows(const QString &connection, qint32 systemNumber, const QString &name);

// The file of the report in the folder, found whatever the case of its name.
QString ReportFile(const QString &folder, const QString &name);

} // namespace ReportRecords
