// What the quick report needs of the main window, handed over by the shell
// (the designer never reaches into the shell): the grid's data set, the
// report query, report component and hidden sheet, the selected table, and
// the two services only the window offers.
#pragma once

#include <QString>

#include <functional>

class TRCReport;
class TRCReportControl;

namespace db {
class DataSet;
class Query;
} // namespace db

namespace quickreport {

enum class SourceKind { DataTable, CollectTable };

struct QuickReportContext {
    db::DataSet *gridQuery = nullptr;  // the rows the grid holds
    db::Query *reportQuery = nullptr;  // Main_ADOQuery
    TRCReport *report = nullptr;       // RCReport1
    TRCReportControl *sheet = nullptr; // RCReportControl1
    SourceKind source = SourceKind::DataTable;
    QString sourceName;      // the table's or the collect table's name
    int sourceID = 0;        // TableNumber, or CTableID of the collect table
    int tableNumber = 0;     // the data table, or the collect table's source
    std::function<void()> writeSystemFile;
};

} // namespace quickreport
