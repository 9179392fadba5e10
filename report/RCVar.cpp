// Storage of the shared report variables.
#include "report/RCVar.h"

#include "report/RCReport.h"
#include "report/RCReportControl.h"

namespace RCVar {

// Defines the one instance of each shared variable; at program start the references and data sets
// are null, the names empty, the paper tables all zero and undo recording off.
QPointer<TRCReport> ActiveReport;
QPointer<TRCReportControl> ActiveReportControl;
db::DataSet *MasterDataSet = nullptr;
db::DataSet *DetailDataSet = nullptr;
QString MasterDataSetName;
QString DetailDataSetName;
QString InsertFieldText;
std::array<std::uint16_t, PaperTableSize> PaperCodes{};
std::array<QPoint, PaperTableSize> PaperSizes{};
bool UndoRecording = false;

} // namespace RCVar
