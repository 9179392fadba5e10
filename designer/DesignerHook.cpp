// Installs the factory through which TRCReport::Design reaches the designer.
#include "designer/DesignerHook.h"

#include "designer/LReportDesign.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCReport.h"

#include <QApplication>
#include <QScreen>

#include <memory>

namespace designer {

void installReportDesigner()
{
    TRCReport::setDesignerFactory([](TRCReport &report) {
        // The window goes with the command, however it closed or failed.
        const auto window = std::make_unique<TForm_LReportDesign>(QApplication::activeWindow());
        Form_LReportDesign = window.get();
        if (report.ReportControl && report.ReportControl->MasterDataSet)
            window->RCReportControl1->SetMasterDataSet(report.ReportControl->MasterDataSet);
        window->RCReportControl1->OwnerReport = &report;
        if (!report.FileName.isEmpty())
            window->OpenReport(report.FileName);
        // The screen's size also where no window manager maximises it.
        window->resize(window->screen()->availableSize());
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        ui::execModal(*window);
        // The window never sets a result of its own.
        return int(QDialog::Rejected);
    });
}

} // namespace designer
