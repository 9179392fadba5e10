// The bridge between a sheet's prepared pages and the workbook export: the
// export button of the preview runs ExportToFile for the preview's sheet.
//
// The exporter itself (the dialog and the mapping onto a workbook) is
// another part of the program and installs its factory here; installing it
// also enables the preview's export button, and without one the button is
// disabled. An export lives inside one ExportToFile call: the progress
// window and the exporter are made at its start and freed at its end, also
// after an error, and the sheet is stepped back to the page it showed.
#pragma once

#include "report/RCProgressForm.h"
#include "report/RCReportControl.h"

#include <QObject>

#include <functional>
#include <memory>

class TRCExportFile : public QObject {
    Q_OBJECT
public:
    explicit TRCExportFile(QObject *owner = nullptr);
    ~TRCExportFile() override;

    // One export: asks for what to export, fills and saves the workbook.
    class Exporter {
    public:
        virtual ~Exporter() = default;
        virtual void Execute(const QString &fileName) = 0;
    };
    using ExporterFactory = std::function<std::unique_ptr<Exporter>(TRCExportFile &bridge)>;
    static void setExporterFactory(ExporterFactory factory);

    void ExportToFile();
    // The template rows, the page count (0 without a sheet), and the rows of
    // page n once the sheet stands on it (a page outside 1..PageCount gives
    // the nearest one).
    const report::Rows &GetRows() const;
    int PageCount() const;
    const report::Rows &GotoPage(int n);

    TRCReportControl *ReportControl = nullptr;
    int SavedPage = 0;
    std::unique_ptr<TFromProgress> Progress;
};
