// See ReportScene.h.
#include "tests/shell/reports/ReportScene.h"

#include "report/RCBands.h"
#include "report/RCReportCell.h"
#include "report/RCReportLine.h"
#include "tests/report/ReportFixture.h"

void ReportScene::writeReport(const QString &path, const QStringList &cells)
{
    reporttest::BuilderForm builder;
    TRCReportControl sheet(&builder);
    sheet.SetDefaultColumns(int(cells.size()));
    sheet.AddDetailGrid(1);
    for (const auto &line : sheet.Rows)
        if (line->BandKind == report::DetailBand)
            for (int i = 0; i < cells.size(); ++i)
                line->GetCell(i)->SetText(cells[i]);
    window().Main_ADOQuery->setName(QStringLiteral("Main_AdoQuery"));
    sheet.SetMasterDataSet(window().Main_ADOQuery.get());
    sheet.UpdateLayout();
    sheet.SaveToFile(path);
}
