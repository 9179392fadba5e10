// Renewing the report commands' data set: a dialog that used Main_ADOQuery
// leaves a fresh one behind, so no command finds it open on another table.
// Every sheet of the window lets go of the old one first, so none keeps a
// data set that no longer exists.
#include "shell/UNIT_Tablinum.h"

void TForm_Tablinum::RenewReportQuery()
{
    const db::DataSet *old = Main_ADOQuery.get();
    for (TRCReportControl *sheet : findChildren<TRCReportControl *>()) {
        if (sheet->MasterDataSet == old)
            sheet->SetMasterDataSet(nullptr);
        if (sheet->DetailDataSet == old)
            sheet->SetDetailDataSet(nullptr);
    }
    Main_ADOQuery = std::make_unique<db::Query>();
    Main_ADOQuery->setName(QStringLiteral("Main_ADOQuery"));
}
