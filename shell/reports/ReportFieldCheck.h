// Whether a report still fits its data: every field cell of the sheet
// ("#" + name + "#") names a field of the data set, without regard to ASCII
// case. A cell that begins and ends with "#" counts as a field cell, the
// text "#" alone too; variables, aggregates and plain texts do not.
#pragma once

class TRCReport;

namespace db {
class DataSet;
}

bool CheckReportFields(const TRCReport &report, const db::DataSet &dataSet);
