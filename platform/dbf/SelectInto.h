// "select ... into table": the rows of a query written into a free table of
// their own, which replaces a table of that name.
//
// Each result column becomes a column of the new table. A plain column of a
// table keeps its column's type, widened for texts that another select of a
// union made longer; a computed one gets the column inferredColumn() gives
// it (FreeTableResults.h). Names are made valid free-table names: characters
// other than letters, digits and "_" become "_", at most 10 GBK bytes, and a
// repeated name gets a suffix "_2", "_3", ...
//
// The table is written completely under a hidden name in the folder first
// and then put in place of the old one in one replacement (TableReplacement.h),
// so a failure leaves the old table as it was and never half a new one.
#pragma once

#include "platform/dbf/FreeTableResults.h"

namespace dbf {

// Returns the number of rows written.
qint64 writeIntoTable(const QString &folder, const QString &name, const FetchedRows &fetched);

} // namespace dbf
