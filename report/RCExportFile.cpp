// The export bridge and the preview's export button.
#include "report/RCExportFile.h"

#include "report/RCPreview.h"

namespace {

// Connects the preview's export button to an exporter made by an installed factory. The factory is
// a single static shared by all bridges. The button's handler makes a short-lived bridge for the
// sheet, and ExportToFile hands that bridge to a new exporter. GotoPage then steps the sheet to
// each page asked for and loads its rows.
TRCExportFile::ExporterFactory &exporterFactory()
{
    static TRCExportFile::ExporterFactory factory;
    return factory;
}

// Steps the sheet one page at a time towards `page` until it is there or a
// step leaves it where it was.
void stepTo(TRCReportControl &sheet, int page)
{
    while (sheet.CurrentPage != page) {
        const int before = sheet.CurrentPage;
        if (before < page)
            sheet.NextPage();
        else
            sheet.PriorPage();
        if (sheet.CurrentPage == before)
            break;
    }
}

} // namespace

TRCExportFile::TRCExportFile(QObject *owner) : QObject(owner) {}

TRCExportFile::~TRCExportFile() = default;

void TRCExportFile::setExporterFactory(ExporterFactory factory)
{
    exporterFactory() = std::move(factory);
    if (!exporterFactory()) {
        TForm_Preview::setExportHandler({});
        return;
    }
    TForm_Preview::setExportHandler([](TRCReportControl &sheet) {
        TRCExportFile bridge;
        bridge.ReportControl = &sheet;
        bridge.ExportToFile();
    });
}

void TRCExportFile::ExportToFile()
{
    if (!exporterFactory() || !ReportControl)
        return;
    Progress = std::make_unique<TFromProgress>();
    SavedPage = ReportControl->CurrentPage;
    // The destructor runs on a normal return and on an exception alike. The exporter is a
    // temporary of the last statement, so it is gone before the progress window is freed.
    struct Cleanup {
        TRCExportFile &bridge;
        ~Cleanup()
        {
            bridge.Progress->FinishProgress();
            bridge.Progress.reset();
            stepTo(*bridge.ReportControl, bridge.SavedPage);
        }
    } cleanup{*this};
    exporterFactory()(*this)->Execute(QString());
}

const report::Rows &TRCExportFile::GetRows() const { return ReportControl->Rows; }

int TRCExportFile::PageCount() const { return ReportControl ? ReportControl->PageCount() : 0; }

const report::Rows &TRCExportFile::GotoPage(int n)
{
    // stepTo may stop short of n, so the page loaded is the one the sheet really reached. The
    // result refers to the sheet's own rows, not to a copy.
    stepTo(*ReportControl, n);
    ReportControl->LoadPageForOutput(ReportControl->CurrentPage);
    return ReportControl->PageRows;
}
