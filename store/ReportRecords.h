// How a report enters its system: its file in the system folder and its
// ReportName row (system, table, collect table, condition, name, position).
//
// The file is written first (the sheet saves through a temporary file
// renamed into place), so a failed write records nothing; the row is then
// replaced by system and name in one transaction. A new row
// draws its position among the free ones from 1 to 999 (position 0 shares
// the first rights character with 1); a row that goes takes its position
// out of every user's report rights, so a later report drawing it grants
// nobody a right.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace ReportRecords {

// The refusal of a report name that cannot be a file name of the system
// folder; empty when it can.
QString reportNameProblem(const QString &name);

struct ReportRow {
    qint32 systemNumber = 0;
    std::optional<qint32> tableNumber;
    std::optional<qint32> collectTableID;
    QString condition; // empty is stored as null
    QString name;
};

// The position of the system's row of that name; none without one.
std::optional<int> positionOf(const QString &dataConnection, qint32 systemNumber, const QString &name);

// Replaces the system's rows of that name by one at a newly drawn
// position (`randomBelow(n)` gives 0..n-1) and returns the position.
// Raises db::Error "报表数量已达上限，不能再建立新报表！" when none is free.
int insertReport(const QString &dataConnection, const ReportRow &row, const std::function<int(int)> &randomBelow);

// Changes table, collect table and condition of the system's row of that
// name; its position stays.
void updateReport(const QString &dataConnection, const ReportRow &row);

} // namespace ReportRecords
