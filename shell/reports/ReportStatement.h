// The statement a stored report runs over: the browse statement of its data
// table, or all of its collect table, restricted by the report's stored
// condition (kept in number form) once that is turned into field names.
// The metadata read is the store the report's row was found in, so a
// history copy's report translates its condition with the copy's metadata.
#pragma once

#include "store/ReportRecords.h"

#include <QString>

// `tableName` names the data table of a data-table report.
QString ReportStatement(const QString &connectionString, const ReportRecords::ReportRow &row,
                        const QString &tableName);
